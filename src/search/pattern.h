#pragma once
// The editor's small regular-expression language: literals and backslash escapes, '.', character
// classes, the anchors ^ and $, and the closures *, + and ? on the single element before them. There is
// no grouping, alternation or back-reference; matching is case-sensitive and 7-bit. An expression is
// compiled once into a 128-byte program and then searched for line by line.

#include <cstdint>
#include <memory>
#include <string_view>

namespace qdx {

class Pattern {
public:
    enum Status : int16_t { ok = 0, illegal = 1, noProgram = 2, tooLong = 3 };
    static constexpr int kProgramSize = 128;

    // The expression ends at the first NUL byte, as a C string would, or at the first line feed.
    // Throws std::bad_alloc when the program buffer cannot be had.
    explicit Pattern(std::string_view text);
    Pattern(const Pattern& other);
    Pattern& operator=(const Pattern& other);
    ~Pattern();

    // The outcome of compilation; reading it resets it to ok, so a caller reads it once and keeps it.
    // A pattern that failed to compile matches nothing, whatever this returns later.
    int16_t status();

    // The first match in `line` at or after column `start` (0 <= start <= line.size()): returns its column
    // and sets `length` (at least 1), or returns -1 and sets `length` to 0. ^ anchors at `start`. An empty
    // text (start == line.size()) matches only ^, $ and ^$, at `start` with length 1.
    int find(std::string_view line, int start, int& length) const;
    // As find, also setting `consumed` to the characters the match really took: 0 for a match of
    // nothing, which find reports as one character.
    int find(std::string_view line, int start, int& length, int& consumed) const;
    // Whether every match begins where the search begins (the expression starts with ^).
    bool anchored() const;

    // Bytes of the program in use, end byte included; 0 when compilation failed.
    int programBytes() const { return bytes_; }

private:
    std::unique_ptr<uint8_t[]> program_;
    int16_t status_ = ok;
    int16_t bytes_ = 0;
    int16_t required_ = -1;  // a character every match contains, to skip lines without it
};

}  // namespace qdx
