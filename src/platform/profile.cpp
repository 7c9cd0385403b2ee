/*
 * Reads and edits INI-style profiles and keeps every byte it does not touch. ProfileText splits
 * the bytes into lines, each with its own ending, and classify marks each line as a header, a key
 * or something else. find, value, set and remove walk those lines in order and track which section
 * they are in, and bytes joins the lines back together. ProfileFile loads the file afresh for each
 * call and saves through replaceAtomically, which chooses the file with rewriteTarget and writes
 * it with replaceFile; a write happens only when set or remove reports a change.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/private_dir.h"
#include "platform/replace_file.h"

namespace qdx {
namespace {

// classify skips this only at the start of the first line. It stays in that line's text, so
// bytes() writes it back unchanged.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case is folded for ASCII letters only: "Tab Width" matches "tab WIDTH", but bytes outside A to Z
// must be equal.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// What one line of a profile is.
struct LineKind {
    enum { other, header, key } kind = other;
    std::string_view name;  // the section's name or the key, without blanks around it
    size_t valueStart = 0;  // for a key: where its value begins on the line
};

// Example: "  Height = 12 " is a key named "Height", and valueStart points at the '1'. A '[' with
// no ']' after it makes the line other, even if it holds '='. ';' and '#' mark a comment only as
// the first non-blank character.
LineKind classify(std::string_view text, bool firstLine) {
    LineKind k;
    size_t i = 0;
    if (firstLine && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) i = kByteOrderMark.size();
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i == text.size() || text[i] == ';' || text[i] == '#') return k;
    if (text[i] == '[') {
        size_t close = text.find(']', i + 1);
        if (close == std::string_view::npos) return k;
        k.kind = LineKind::header;
        k.name = trim(text.substr(i + 1, close - i - 1));
        return k;
    }
    size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) return k;
    k.kind = LineKind::key;
    k.name = trim(text.substr(i, eq - i));
    k.valueStart = eq + 1;
    while (k.valueStart < text.size() && isBlank(text[k.valueStart]))
        ++k.valueStart;
    return k;
}

// classify ends a header name at the first ']' and trims blanks around it, so only a name without
// either reads back as itself.
bool storableSection(std::string_view s) {
    return !s.empty() && trim(s) == s && s.find(']') == std::string_view::npos && !hasLineBreak(s);
}

// A key ends at the first '=' and is trimmed, and a line starting with '[', ';' or '#' reads as a
// header or a comment, so such a key could never be found again.
bool storableKey(std::string_view k) {
    return !k.empty() && trim(k) == k && k.find('=') == std::string_view::npos && !hasLineBreak(k) &&
           k[0] != '[' && k[0] != ';' && k[0] != '#';
}

// The file a rewrite replaces: the profile itself, or the file a link to it points to (a profile kept
// with other dotfiles, say; the link stays a link). Nothing when the rewrite must not happen: a link
// that leads nowhere or to anything but a regular file of ours, or a profile its owner made read-only
// to freeze the settings.
std::optional<std::string> rewriteTarget(const std::string& path) {
    // A missing profile is its own target, so the first write creates it; any other lstat failure
    // refuses the write.
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::optional<std::string>(path) : std::nullopt;
    std::string target = path;
    if (S_ISLNK(st.st_mode)) {
        // realpath follows every link in the chain, so a dangling link fails here, and the final
        // file is what the checks below see.
        char* real = realpath(path.c_str(), nullptr);
        if (!real) return std::nullopt;
        target = real;
        std::free(real);
        if (stat(target.c_str(), &st) != 0) return std::nullopt;
    }
    // A cleared owner write bit is the read-only freeze. faccessat with AT_EACCESS then tests
    // write access for the effective IDs, which also refuses a file on a read-only mount, for
    // instance.
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || !(st.st_mode & S_IWUSR)) return std::nullopt;
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return std::nullopt;
    return target;
}

// Passing the existing file's stat makes replaceFile copy its owner, group and mode; a new file
// gets 0600. The identity that replaceFile reports is not used here.
bool replaceAtomically(const std::string& path, const std::string& bytes) {
    const std::optional<std::string> to = rewriteTarget(path);
    if (!to || !makeFolders(directoryOf(*to))) return false;
    struct stat st;
    const bool exists = stat(to->c_str(), &st) == 0;
    FileIdentity written;
    return replaceFile(
        *to, exists ? &st : nullptr, 0600,
        [&bytes](int fd) { return writeAll(fd, bytes.data(), bytes.size()); }, written);
}

}  // namespace

// Example: "12abc" gives 12, "abc" or "+" gives 0, "99999999999" gives INT32_MAX and
// "-99999999999" gives INT32_MIN. Capping n at INT32_MAX + 1 keeps the int64 from overflowing on
// long runs of digits and lets "-2147483648" come out exact.
int32_t leadingDecimal(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > int64_t{INT32_MAX} + 1) n = int64_t{INT32_MAX} + 1;
    }
    if (negative) return static_cast<int32_t>(-n);
    return static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : n);
}

// Example: "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}. A text ending in "\n" gets no empty last
// line, and empty bytes give no lines, so bytes() returns the input unchanged. A '\r' that is not
// directly before '\n' stays in the text.
ProfileText::ProfileText(std::string_view bytes) {
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) {
            lines_.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        size_t end = nl > start && bytes[nl - 1] == '\r' ? nl - 1 : nl;
        lines_.push_back(
            {std::string(bytes.substr(start, end - start)), std::string(bytes.substr(end, nl + 1 - end))});
        start = nl + 1;
    }
}

// Key lines before any header belong to no section and never match. A header with another name
// ends the section, and a repeat of its name resumes it, so the first match across all sections of
// that name wins.
bool ProfileText::find(std::string_view section, std::string_view key, size_t& line,
                       size_t& valueStart) const {
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        LineKind k = classify(lines_[i].text, i == 0);
        if (k.kind == LineKind::header) {
            inSection = sameName(k.name, section);
        } else if (inSection && k.kind == LineKind::key && sameName(k.name, key)) {
            line = i;
            valueStart = k.valueStart;
            return true;
        }
    }
    return false;
}

std::optional<std::string> ProfileText::value(std::string_view section, std::string_view key) const {
    size_t line, valueStart;
    if (!find(section, key, line, valueStart)) return std::nullopt;
    return std::string(trim(std::string_view(lines_[line].text).substr(valueStart)));
}

bool ProfileText::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!storableSection(section) || !storableKey(key) || hasLineBreak(value)) return false;

    size_t line, valueStart;
    if (find(section, key, line, valueStart)) {
        std::string& text = lines_[line].text;
        // An equal value leaves changed_ false, so writeString and saveSettings skip the rewrite.
        if (trim(std::string_view(text).substr(valueStart)) == value) return true;
        // Only the part from the value's start to the end of the line is replaced, so the key's
        // spelling and the blanks before the value survive.
        text.replace(valueStart, std::string::npos, value);
        changed_ = true;
        return true;
    }

    std::string keyLine = std::string(key) + "=" + std::string(value);
    // header stays at lines_.size() until the first matching header; lastKey then follows that
    // section's key lines, and the scan stops at the next header. Example: "[S]", "a=1", "; note",
    // "[T]" gives header 0 and lastKey 1, so the new key goes in at 2, before the comment.
    size_t header = lines_.size(), lastKey = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        LineKind k = classify(lines_[i].text, i == 0);
        if (k.kind == LineKind::header) {
            if (header != lines_.size()) break;
            if (sameName(k.name, section)) header = lastKey = i;
        } else if (k.kind == LineKind::key && header != lines_.size()) {
            lastKey = i;
        }
    }
    if (header != lines_.size()) {
        insertLine(lastKey + 1, std::move(keyLine));
    } else {
        // A blank line separates a new section from non-blank text before it.
        if (!lines_.empty() && !trim(lines_.back().text).empty()) insertLine(lines_.size(), "");
        insertLine(lines_.size(), "[" + std::string(section) + "]");
        insertLine(lines_.size(), std::move(keyLine));
    }
    changed_ = true;
    return true;
}

bool ProfileText::remove(std::string_view section, std::string_view key) {
    bool inSection = false;
    std::vector<size_t> doomed;
    for (size_t i = 0; i < lines_.size(); ++i) {
        LineKind k = classify(lines_[i].text, i == 0);
        if (k.kind == LineKind::header)
            inSection = sameName(k.name, section);
        else if (inSection && k.kind == LineKind::key && sameName(k.name, key))
            doomed.push_back(i);
    }
    // Erasing from the highest index down keeps the lower indices in doomed valid.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*it));
    if (!doomed.empty()) changed_ = true;
    return !doomed.empty();
}

std::string ProfileText::bytes() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l.text;
        out += l.ending;
    }
    return out;
}

// A last line without an ending gets one first; otherwise the new line would join it in bytes().
// The inserted line always has an ending, so an insert at the end leaves the text ending in a line
// break.
void ProfileText::insertLine(size_t at, std::string text) {
    std::string ending = newLineEnding();
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = ending;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), ending});
}

// Only the final line can lack an ending, so this returns the first line's ending whenever there
// are two or more lines. A text of one unterminated line, or of no lines, gets "\n".
std::string ProfileText::newLineEnding() const {
    for (const auto& l : lines_)
        if (!l.ending.empty()) return l.ending;
    return "\n";
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

// ENOENT and ENOTDIR mean the profile or a folder above it is absent, and that reads as an empty
// text. Any other open error, a file that is not regular, or a read error gives nothing. A read
// interrupted by a signal is retried.
std::optional<ProfileText> ProfileFile::load() const {
    if (path_.empty()) return ProfileText();
    // Non-blocking, so that a pipe put where the profile should be cannot hang the editor.
    FileHandle file(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ProfileText();
        return std::nullopt;
    }
    std::string bytes;
    struct stat st;
    bool ok = fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode);
    char buf[8192];
    while (ok) {
        ssize_t n = read(file.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    if (!ok) return std::nullopt;
    return ProfileText(bytes);
}

bool ProfileFile::save(const ProfileText& text) {
    if (path_.empty()) return false;
    return replaceAtomically(path_, text.bytes());
}

// Each call loads the file afresh; an unreadable file answers def, and so does a missing key.
std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    auto text = load();
    std::optional<std::string> v = text ? text->value(section, key) : std::nullopt;
    return v ? *v : std::string(def);
}

int32_t ProfileFile::readInt(std::string_view section, std::string_view key, int32_t def) const {
    auto text = load();
    std::optional<std::string> v = text ? text->value(section, key) : std::nullopt;
    return v ? leadingDecimal(*v) : def;
}

// A refused or unreadable file gives false with nothing written; a set that found the same value
// returns true without a rewrite.
bool ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    auto text = load();
    if (!text || !text->set(section, key, value)) return false;
    return !text->changed() || save(*text);
}

// Nothing to remove counts as success without a rewrite; only an unreadable file or a failed save
// gives false.
bool ProfileFile::removeKey(std::string_view section, std::string_view key) {
    auto text = load();
    if (!text) return false;
    return !text->remove(section, key) || save(*text);
}

}  // namespace qdx
