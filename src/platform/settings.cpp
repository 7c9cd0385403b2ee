/*
 * Keeps the editor's settings as keys of one section in a profile file under the XDG config folder
 * or the home folder. Each reader loads the file afresh and turns a value into a rectangle, a
 * number, a path or a numbered list such as "MRUFile 0", "MRUFile 1". A numbered list ends at its
 * first missing or empty entry. saveSettings instead loads once, applies every change to the text
 * in memory through the put helpers, and rewrites the file once, and only when something changed.
 */
#include "platform/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace qdx {
namespace {

// parseFour reads only this many characters of a value; numbers beyond them count as missing.
constexpr size_t kMaxRectText = 39;
// readPreference counts any nonzero whole number as checked, so 8 reads back as true.
constexpr int32_t kChecked = 8;  // a checked menu item's state bit, as the file has always held it

std::string numbered(std::string_view key, size_t n) {
    return std::string(key) + " " + std::to_string(n);
}

std::string str(std::string_view s) {
    return std::string(s);
}

// Four numbers separated by blanks: true with them in order, or false as soon as one is missing.
bool parseFour(std::string_view value, int32_t (&out)[4]) {
    value = value.substr(0, kMaxRectText);
    constexpr std::string_view kSeparators = " \t\r\n";
    size_t pos = 0;
    for (int32_t& n : out) {
        pos = value.find_first_not_of(kSeparators, pos);
        if (pos == std::string_view::npos) return false;
        size_t end = value.find_first_of(kSeparators, pos);
        if (end == std::string_view::npos) end = value.size();
        n = leadingDecimal(value.substr(pos, end - pos));
        pos = end;
    }
    return true;
}

std::string formatFour(int32_t a, int32_t b, int32_t c, int32_t d) {
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
}

std::optional<SettingsRect> rectOf(const std::optional<std::string>& value) {
    int32_t n[4];
    if (!value || !parseFour(*value, n)) return std::nullopt;
    SettingsRect r;
    r.top = n[0];
    r.left = n[1];
    r.bottom = n[2];
    r.right = n[3];
    return r;
}

std::string formatRect(const SettingsRect& r) {
    return formatFour(r.top, r.left, r.bottom, r.right);
}

// A line number is stored as its low and high 16 bits, each as a signed number.
std::string formatCoords(uint32_t caretLine, uint32_t topLine) {
    auto half = [](uint32_t v) { return static_cast<int32_t>(static_cast<int16_t>(v & 0xFFFF)); };
    return formatFour(half(caretLine), half(caretLine >> 16), half(topLine), half(topLine >> 16));
}

uint32_t joinHalves(int32_t low, int32_t high) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low);
}

// A path that would not read back as itself: too long, or with a line break or blanks at an end.
bool storablePath(std::string_view p) {
    if (p.empty() || p.size() > Settings::kMaxPath) return false;
    if (p.find_first_of("\r\n") != std::string_view::npos) return false;
    constexpr std::string_view kBlanks = " \t\v\f";
    return kBlanks.find(p.front()) == std::string_view::npos &&
           kBlanks.find(p.back()) == std::string_view::npos;
}

// A value that is a whole number and nothing else (an optional sign, then digits) within 32 bits.
std::optional<int32_t> wholeNumber(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    const std::string& v = *value;
    size_t i = !v.empty() && (v[0] == '-' || v[0] == '+') ? 1 : 0;
    if (i == v.size() || v.size() - i > 10) return std::nullopt;
    int64_t n = 0;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9') return std::nullopt;
        n = n * 10 + (v[i] - '0');
    }
    if (v[0] == '-') n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(n);
}

// An overlong value reads as empty, which ends any numbered list that uses it.
std::string pathOf(const std::optional<std::string>& value) {
    return value && value->size() <= Settings::kMaxPath ? *value : std::string();
}

// Writers over a text, so that shutdown changes everything in memory and rewrites the file once.
void putInt(ProfileText& t, std::string_view key, int32_t v) {
    t.set(Settings::kSection, key, std::to_string(v));
}

void putPreference(ProfileText& t, std::string_view key, bool checked) {
    putInt(t, key, checked ? kChecked : 0);
}

void putRect(ProfileText& t, std::string_view key, const SettingsRect& r) {
    t.set(Settings::kSection, key, formatRect(r));
}

// Old groups are removed from "Window 0" upward, all four keys of each, until the first missing or
// empty window path. The new groups are then numbered from 0, and no Rect key is written for a
// window without a rect.
void saveWindowLayout(ProfileText& t, const std::vector<LayoutWindow>& windows) {
    constexpr std::string_view kGroup[] = {"Window", "Coords", "Rect", "State"};
    for (size_t n = 0;; ++n) {
        auto path = t.value(Settings::kSection, numbered("Window", n));
        if (!path || path->empty()) break;
        for (auto key : kGroup)
            t.remove(Settings::kSection, numbered(key, n));
    }
    size_t k = 0;
    for (const auto& w : windows) {
        // Untitled windows have nothing to reopen; a path that cannot be stored is left out likewise,
        // so that the groups stay numbered without gaps.
        if (!storablePath(w.path)) continue;
        t.set(Settings::kSection, numbered("Window", k), w.path);
        t.set(Settings::kSection, numbered("Coords", k), formatCoords(w.caretLine, w.topLine));
        putInt(t, numbered("State", k), w.state);
        if (w.rect) putRect(t, numbered("Rect", k), *w.rect);
        ++k;
    }
}

// HOME counts only when it is absolute. Otherwise the password entry of the real user is used,
// with a 16384-byte buffer when sysconf gives no size. The result is empty when neither yields an
// absolute folder.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

}  // namespace

// Example: an XDG_CONFIG_HOME of "/x/cfg//" is cut to "/x/cfg" before the file name is added. With
// it unset and HOME at "/home/u", the base is "/home/u/.config". No home folder gives an empty
// path, which makes a profile that reads as empty and cannot be written.
std::string defaultSettingsPath() {
    // Relative values of the variable are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home = homeFolder();
        if (home.empty()) return std::string();
        base = home + "/.config";
    }
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/quendrix/qndrix.ini";
}

Settings::Settings() : Settings(defaultSettingsPath()) {}

Settings::Settings(std::string path) : profile_(std::move(path)) {}

// On failure rect is left as it was, and readSearchDialogRect relies on that to keep its fallback.
bool Settings::readRectSetting(std::string_view key, SettingsRect& rect) const {
    auto text = profile_.load();
    auto r = rectOf(text ? text->value(kSection, key) : std::nullopt);
    if (!r) return false;
    rect = *r;
    return true;
}

// A failed write is not reported, and the old file stays as it was.
void Settings::writeRectSetting(std::string_view key, const SettingsRect& rect) {
    profile_.writeString(kSection, key, formatRect(rect));
}

void Settings::writeIntSetting(std::string_view key, int32_t value) {
    profile_.writeString(kSection, key, std::to_string(value));
}

int32_t Settings::readInt(std::string_view key, int32_t def) const {
    return profile_.readInt(kSection, key, def);
}

std::string Settings::readString(std::string_view key, std::string_view def) const {
    return profile_.readString(kSection, key, def);
}

std::string Settings::readPath(std::string_view key) const {
    auto text = profile_.load();
    return pathOf(text ? text->value(kSection, key) : std::nullopt);
}

std::optional<SettingsRect> Settings::readFramePosition() const {
    SettingsRect r;
    if (!readRectSetting("Position", r)) return std::nullopt;
    return r;
}

// The value goes through leadingDecimal, so "1abc" counts as maximized and a non-numeric value as
// not.
bool Settings::readMaximized() const {
    return readInt("Maximized", 0) != 0;
}

SettingsRect Settings::readSearchDialogRect(const SettingsRect& fallback) const {
    SettingsRect r = fallback;
    readRectSetting("RegExpDlgPos", r);
    return r;
}

// Absent means on. A present value that does not start with a number reads as 0, which means off;
// readPreference would fall back to def instead.
bool Settings::readConfirmRefresh() const {
    return readInt("Confirm Refresh", 1) != 0;
}

bool Settings::readAllowDuplicates() const {
    return readInt("Allow Duplicates", 0) != 0;
}

// Only a whole number counts: "8" or "-1" is checked and "0" is not. Anything else, or an
// unreadable file, gives def.
bool Settings::readPreference(std::string_view key, bool def) const {
    auto text = profile_.load();
    const std::optional<int32_t> n = wholeNumber(text ? text->value(kSection, key) : std::nullopt);
    return n ? *n != 0 : def;
}

// A width of zero is accepted; a negative or malformed width gives nothing.
std::optional<int32_t> Settings::readTabWidth() const {
    auto text = profile_.load();
    const std::optional<int32_t> n = wholeNumber(text ? text->value(kSection, "Tab Width") : std::nullopt);
    if (!n || *n < 0) return std::nullopt;
    return n;
}

// A missing face, or a height that is missing, malformed or 0, gives no font at all, but a
// negative height is kept. A missing style gives "Regular", a weight outside 1 to 1000 gives 400,
// and a malformed char set gives 0.
std::optional<FontSettings> Settings::readFont() const {
    auto text = profile_.load();
    if (!text) return std::nullopt;
    FontSettings f;
    f.face = text->value(kSection, "Font").value_or("");
    const std::optional<int32_t> height = wholeNumber(text->value(kSection, "Height"));
    if (f.face.empty() || !height || *height == 0) return std::nullopt;
    f.height = *height;
    f.style = text->value(kSection, "Style").value_or("Regular");
    const std::optional<int32_t> weight = wholeNumber(text->value(kSection, "Weight"));
    f.weight = weight && *weight >= 1 && *weight <= 1000 ? *weight : 400;
    f.charSet = wholeNumber(text->value(kSection, "Char Set")).value_or(0);
    return f;
}

// Returns at most kMaxRecentFiles entries and stops at the first missing, empty or overlong path.
std::vector<std::string> Settings::readRecentFiles() const {
    std::vector<std::string> files;
    auto text = profile_.load();
    if (!text) return files;
    for (size_t n = 0; n < kMaxRecentFiles; ++n) {
        std::string p = pathOf(text->value(kSection, numbered("MRUFile", n)));
        if (p.empty()) break;
        files.push_back(std::move(p));
    }
    return files;
}

// A stored filter longer than kMaxFilter falls back to the whole default and is not cut.
std::string Settings::readFileOpenFilter() const {
    std::string filter = readString("FileOpenFilter", kDefaultFileOpenFilter);
    return filter.size() <= kMaxFilter ? filter : str(kDefaultFileOpenFilter);
}

int32_t Settings::readFileOpenPattern() const {
    return readInt("File Open Pattern", 0);
}

void Settings::writeFileOpenPattern(int32_t index) {
    writeIntSetting("File Open Pattern", index);
}

// Malformed coords leave caretLine and topLine as LayoutWindow sets them. A missing State gives
// kWindowNormal and a present one gives its leading number; a missing or unparsable Rect leaves
// rect empty.
std::vector<LayoutWindow> Settings::readWindowLayout() const {
    std::vector<LayoutWindow> windows;
    auto text = profile_.load();
    if (!text) return windows;
    for (size_t n = 0;; ++n) {
        LayoutWindow w;
        w.path = pathOf(text->value(kSection, numbered("Window", n)));
        if (w.path.empty()) break;
        int32_t c[4];
        auto coords = text->value(kSection, numbered("Coords", n));
        if (coords && parseFour(*coords, c)) {
            w.caretLine = joinHalves(c[0], c[1]);
            w.topLine = joinHalves(c[2], c[3]);
        }
        w.rect = rectOf(text->value(kSection, numbered("Rect", n)));
        auto state = text->value(kSection, numbered("State", n));
        w.state = state ? leadingDecimal(*state) : kWindowNormal;
        windows.push_back(std::move(w));
    }
    return windows;
}

// An unreadable file returns false before anything changes, so it is never overwritten by a text
// that lacks its contents.
bool Settings::saveSettings(const ShutdownSettings& s) {
    auto loaded = profile_.load();
    if (!loaded) return false;
    ProfileText& t = *loaded;

    // Position, maximized state, dialog rect and the window groups are written only when
    // layoutEnabled is set. Maximized is stored as 1, while preferences use kChecked.
    if (s.layoutEnabled) {
        putRect(t, "Position", s.framePosition);
        putInt(t, "Maximized", s.frameMaximized ? 1 : 0);
        putRect(t, "RegExpDlgPos", s.searchDialogRect);
    }

    putPreference(t, "Autoindent", s.autoIndent);
    putPreference(t, "Confirm Refresh", s.confirmRefresh);
    putPreference(t, "Mouse Click Exits VI", s.mouseClickExitsVi);
    putPreference(t, "Allow Duplicates", s.allowDuplicates);
    putPreference(t, "VI Never", s.viNever);
    putPreference(t, "VI Default", s.viDefault);
    putInt(t, "Tab Width", s.tabWidth);

    // The font keys are touched only when the font changed. A face or style that set refuses, such
    // as one holding a line break, leaves the old value in place.
    if (s.fontChanged) {
        t.set(kSection, "Font", s.font.face);
        t.set(kSection, "Style", s.font.style);
        putInt(t, "Height", s.font.height);
        putInt(t, "Weight", s.font.weight);
        putInt(t, "Char Set", s.font.charSet);
    }

    // Keys past the list's end stay; they are out of reach behind the first missing or empty key.
    for (size_t n = 0; n < s.recentFiles.size() && n < kMaxRecentFiles; ++n) {
        const std::string& p = s.recentFiles[n];
        // A path that would read back as another file ends the list instead.
        if (storablePath(p))
            t.set(kSection, numbered("MRUFile", n), p);
        else
            t.remove(kSection, numbered("MRUFile", n));
    }

    if (s.layoutEnabled) saveWindowLayout(t, s.windows);

    // All changes go out in one rewrite, and nothing is written when every set found the same
    // value.
    return !t.changed() || profile_.save(t);
}

}  // namespace qdx
