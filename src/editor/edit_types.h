#pragma once
// Small types for the options of the window's operations, so that a call says what it asks for:
// moveCaret(p, Move::remember | Move::endInsert) rather than gotoLine(line, true, true).

#include <cstdint>

namespace qdx {

// How a caret move treats what the caret leaves behind: flags, combined with |. (A class with hidden
// friends, so that its | hides no other | from code in this namespace.)
class Move {
public:
    static const Move plain;
    // The previous-context mark takes the place the caret leaves.
    static const Move remember;
    // A move to another line closes the recorded change (every move but a line break's).
    static const Move endInsert;
    // The store changed under the working line: it is read again before the caret moves. The caller
    // has made the working line clean first, so that nothing stale is written back.
    static const Move reload;

    friend constexpr Move operator|(Move a, Move b) { return Move(a.bits_ | b.bits_); }
    friend constexpr bool has(Move set, Move flag) { return (set.bits_ & flag.bits_) != 0; }

private:
    constexpr explicit Move(unsigned bits) : bits_(bits) {}
    unsigned bits_;
};

inline constexpr Move Move::plain{0};
inline constexpr Move Move::remember{1u << 0};
inline constexpr Move Move::endInsert{1u << 1};
inline constexpr Move Move::reload{1u << 2};

// Where on its line a caret move puts the caret, and what becomes of the goal cell of vertical moves.
struct Column {
    enum class Kind {
        at,             // a column, clamped to the line; the goal is dropped
        firstNonBlank,  // behind the line's indentation; the goal is dropped
        end,            // the line's end; the goal is dropped
        stayAtEnds,     // the line's end, and later vertical moves keep to line ends (End, $)
        goal,           // the cell vertical moves aim for, from the cell the caret leaves (Up, Down, j, k)
        goalFrom,       // the same, aiming afresh for the cell given
        atCell,         // where a click into that cell lands; past the line's end, the end
    };
    Kind kind;
    int32_t value;

    static constexpr Column at(int32_t column) { return {Kind::at, column}; }
    static constexpr Column firstNonBlank() { return {Kind::firstNonBlank, 0}; }
    static constexpr Column end() { return {Kind::end, 0}; }
    static constexpr Column stayAtEnds() { return {Kind::stayAtEnds, 0}; }
    static constexpr Column goal(int32_t fromCell) { return {Kind::goal, fromCell}; }
    static constexpr Column goalFrom(int32_t cell) { return {Kind::goalFrom, cell}; }
    static constexpr Column atCell(int32_t cell) { return {Kind::atCell, cell}; }
};

// Where a put inserts the buffer: lines before or after the caret line, characters at the caret or
// behind its character (vi P and p; the frame's Paste puts before).
enum class PutWhere { before = 0, after = 1 };

// Whether a range is whole lines or the characters between its ends.
enum class RangeKind { characters, lines };

// Whether deleted text goes to the current buffer (Cut) or is dropped (Delete). Whole lines always go
// to the clipboard as well when no buffer is chosen.
enum class KeepText { no, yes };

enum class Shift { left, right };

// Which rows a store change repaints: those of the lines changed, those and every row below them
// (lines came or went), or the whole window.
enum class Repaint { lines, linesAndBelow, all };

}  // namespace qdx
