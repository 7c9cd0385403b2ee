#pragma once
// Profile files: classic INI files of sections "[name]" and "key=value" lines. Section names and keys
// match without regard to ASCII case and keep the spelling the file has; a value is the text after the
// first '=', without the blanks around it. Lines starting with ';' or '#', blank lines, lines of no
// section and lines we do not understand are kept byte for byte, so a file that is read and written
// without a change comes back identical.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qdx {

// The leading decimal number of `text` (optional sign, then digits), 0 when there is none; a number too
// large for 32 bits gives the nearest one that fits.
int32_t leadingDecimal(std::string_view text);

// A profile held in memory, line by line with each line's own ending (LF, CR LF, or none for a last
// line without one). Lines that are added take the ending of the file's first line.
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string_view bytes);

    // The value of the first `key` in a section named `section`, or nothing when there is none.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Replaces the value of the first `key` of the section in place (the key keeps its spelling and
    // whatever stood before the value); a new key goes after the last key of the first such section; a
    // new section at the end of the text. Refuses (false, nothing changed) a section or key that could
    // not be read back as itself and a value holding a line break.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every `key` line of the sections named `section`. False when there was none.
    bool remove(std::string_view section, std::string_view key);

    // Whether a set or remove has changed the text since it was read.
    bool changed() const { return changed_; }
    std::string bytes() const;

private:
    struct Line {
        std::string text;
        std::string ending;
    };

    // The line of the first `key` of a section named `section` and where on it the value begins.
    bool find(std::string_view section, std::string_view key, size_t& line, size_t& valueStart) const;
    void insertLine(size_t at, std::string text);
    std::string newLineEnding() const;

    std::vector<Line> lines_;
    bool changed_ = false;
};

// One profile file on disk. Each read reads the file afresh and each write is one atomic rewrite: the
// new text goes to a temporary file in the same folder, which is flushed and renamed over the old one.
// The folder (mode 0700, with any missing parents) and the file (mode 0600) are made by the first write;
// a rewrite keeps the file's mode, and a file that is a symbolic link is rewritten where the link points.
// Only a regular file of the user running the editor is ever rewritten, and never one its owner made
// read-only (that freezes the settings); a link to anything else is left alone, and so is its target.
// Failures are not reported beyond a false result: a read that fails gives the default, a write that
// fails leaves the old file as it was.
class ProfileFile {
public:
    // An empty path is a profile that reads as empty and cannot be written.
    explicit ProfileFile(std::string path);

    const std::string& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // Absent: `def`; present: the value's leading decimal number (0 if it has none).
    int32_t readInt(std::string_view section, std::string_view key, int32_t def) const;
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);

    // For many changes at one rewrite: load, change the text, save. An absent file loads as an empty
    // text; a file that exists but cannot be read loads as nothing, so that it is never overwritten by a
    // text that lacks its contents.
    std::optional<ProfileText> load() const;
    bool save(const ProfileText& text);

private:
    std::string path_;
};

}  // namespace qdx
