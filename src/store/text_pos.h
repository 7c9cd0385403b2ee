#pragma once

#include <cstdint>

namespace qdx {

// A position in a file: the gap before character `column` of line `line`; a column equal to the
// line's length is the position after its last character. The unset position has both -1.
struct TextPos {
    int32_t column = -1;
    int32_t line = -1;

    constexpr TextPos() = default;
    constexpr TextPos(int32_t col, int32_t ln) : column(col), line(ln) {}

    static constexpr TextPos unset() { return TextPos(); }
    constexpr bool isSet() const { return line != -1; }

    friend constexpr bool operator==(TextPos a, TextPos b) {
        return a.line == b.line && a.column == b.column;
    }
    friend constexpr bool operator!=(TextPos a, TextPos b) { return !(a == b); }
    // Ordered by line, then column.
    friend constexpr bool operator<(TextPos a, TextPos b) {
        return a.line < b.line || (a.line == b.line && a.column < b.column);
    }
};

}  // namespace qdx
