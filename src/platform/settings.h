#pragma once
// The editor's settings: the keys of section "Quendrix Lite" of its profile "qndrix.ini", each with its
// format, its default and its reader, and the writer that stores everything at shutdown in one rewrite.
// Failures are not reported: a value that cannot be read reads as its default, one that cannot be
// written is lost.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace qdx {

// A rectangle as the settings store it (on disk in the order top, left, bottom, right).
struct SettingsRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    friend bool operator==(const SettingsRect& a, const SettingsRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const SettingsRect& a, const SettingsRect& b) { return !(a == b); }
};

// How an editor window was shown.
enum : int32_t { kWindowNormal = 1, kWindowMinimized = 2, kWindowMaximized = 3 };

// One remembered editor window.
struct LayoutWindow {
    std::string path;
    uint32_t caretLine = 0;
    uint32_t topLine = 0;
    // Nothing: the window takes the default place of a new window (a stored value was not four
    // numbers; when writing, no rectangle is stored).
    std::optional<SettingsRect> rect;
    int32_t state = kWindowNormal;
};

// The editor font as the user chose it.
struct FontSettings {
    std::string face;
    std::string style;
    int32_t height = 0;
    int32_t weight = 0;
    int32_t charSet = 0;
};

// Everything shutdown stores.
struct ShutdownSettings {
    // Off when the program was started with files to edit: the frame, dialog and window layout keys
    // are then left as the last run without files stored them.
    bool layoutEnabled = false;
    SettingsRect framePosition;  // the frame in its normal state
    bool frameMaximized = false;
    SettingsRect searchDialogRect;

    bool autoIndent = false;
    bool confirmRefresh = true;
    bool mouseClickExitsVi = false;
    bool allowDuplicates = false;
    bool viNever = true;
    bool viDefault = false;
    int32_t tabWidth = 8;

    bool fontChanged = false;  // the font is stored only when the user chose another one
    FontSettings font;

    std::vector<std::string> recentFiles;  // newest first
    std::vector<LayoutWindow> windows;     // newest first; windows without a path are not remembered
};

// $XDG_CONFIG_HOME/quendrix/qndrix.ini, else ~/.config/quendrix/qndrix.ini (home from $HOME, else the
// password database); empty, so that nothing is kept, when there is no home either.
std::string defaultSettingsPath();

class Settings {
public:
    static constexpr std::string_view kSection = "Quendrix Lite";
    // Paths and the Open dialog's filter longer than these read as absent (a cut value would name
    // another file or break the filter).
    static constexpr size_t kMaxPath = 259;
    static constexpr size_t kMaxFilter = 1023;
    static constexpr size_t kMaxRecentFiles = 6;
    static constexpr std::string_view kDefaultFileOpenFilter =
        "C++ Files (*.cpp;*.h)|*.cpp;*.h|C Files (*.c;*.h)|*.c;*.h|All files (*.*)|*.*|";
    static constexpr SettingsRect kDefaultSearchDialogRect{50, 50, 0, 0};

    // The profile at defaultSettingsPath().
    Settings();
    explicit Settings(std::string path);

    const std::string& path() const { return profile_.path(); }

    // True and `rect` set when the value holds four numbers (blank-separated, leading decimal numbers,
    // the first 39 characters of the value only); otherwise false and `rect` untouched.
    bool readRectSetting(std::string_view key, SettingsRect& rect) const;
    void writeRectSetting(std::string_view key, const SettingsRect& rect);
    void writeIntSetting(std::string_view key, int32_t value);
    int32_t readInt(std::string_view key, int32_t def) const;
    std::string readString(std::string_view key, std::string_view def) const;
    // Empty when the key is absent, empty or longer than kMaxPath.
    std::string readPath(std::string_view key) const;

    // "Position": nothing when it is not four numbers.
    std::optional<SettingsRect> readFramePosition() const;
    // "Maximized".
    bool readMaximized() const;
    // "RegExpDlgPos", or `fallback` when it is not four numbers.
    SettingsRect readSearchDialogRect(const SettingsRect& fallback = kDefaultSearchDialogRect) const;
    // "Confirm Refresh" (checked when absent) and "Allow Duplicates" (unchecked when absent).
    bool readConfirmRefresh() const;
    bool readAllowDuplicates() const;
    // A preference as shutdown writes it ("Autoindent", "Mouse Click Exits VI", "VI Never", "VI
    // Default"): checked when non-zero; `def` when absent or not a whole number.
    bool readPreference(std::string_view key, bool def) const;
    // "Tab Width": nothing when absent, not a whole number, or negative.
    std::optional<int32_t> readTabWidth() const;
    // The editor font as shutdown writes it: nothing unless "Font" names a face and "Height" is a
    // non-zero whole number. An absent "Style" reads as "Regular"; a "Weight" that is absent, not a
    // whole number or outside 1 to 1000 as 400; "Char Set" as 0 likewise.
    std::optional<FontSettings> readFont() const;
    // "MRUFile 0" upwards, newest first, up to the first key that is absent or empty.
    std::vector<std::string> readRecentFiles() const;
    std::string readFileOpenFilter() const;
    int32_t readFileOpenPattern() const;
    void writeFileOpenPattern(int32_t index);
    // "Window 0" upwards with their "Coords", "Rect" and "State", up to the first absent "Window".
    std::vector<LayoutWindow> readWindowLayout() const;

    // Stores `s` in one rewrite. False when the file could not be read or written.
    bool saveSettings(const ShutdownSettings& s);

private:
    ProfileFile profile_;
};

}  // namespace qdx
