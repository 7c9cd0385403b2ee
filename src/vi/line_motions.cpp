// The cursor motions: along the caret line, from line to line, to a line by number and to the rows of
// the window. Each gives where the caret goes, or nothing when the count runs past the line or the
// text; counts are up to 2,147,483,649, so the arithmetic is done in 64 bits.

#include <algorithm>

#include "vi/motions.h"

namespace qdx::vi {
namespace {

MotionTarget onCaretLine(const Call& c, Column column) {
    return MotionTarget{c.ed.caret.line, column};
}

// The line `delta` lines from the caret's, with the column given; nothing when there is none.
MotionResult lineAway(const Call& c, int64_t delta, Column column) {
    const int64_t line = c.ed.caret.line + delta;
    if (line < 0 || line > c.ed.lastLine()) return std::nullopt;
    return MotionTarget{static_cast<int32_t>(line), column};
}

// The rows in view that hold lines.
int64_t rowsWithLines(const FileEditor& ed) {
    return std::min<int64_t>(ed.visibleRows, int64_t(ed.store.count()) - ed.topLine);
}

MotionTarget windowRow(const FileEditor& ed, int64_t row) {
    MotionTarget t{static_cast<int32_t>(ed.topLine + std::max<int64_t>(row, 0)), Column::firstNonBlank()};
    t.placeOnly = true;
    return t;
}

}  // namespace

MotionResult left(const Call& c) {
    const int64_t column = c.ed.caret.column - c.n();
    if (column < 0) return std::nullopt;
    return onCaretLine(c, Column::at(static_cast<int32_t>(column)));
}

MotionResult right(const Call& c) {
    const int64_t column = c.ed.caret.column + c.n();
    if (column > static_cast<int64_t>(c.ed.lineText.size())) return std::nullopt;
    return onCaretLine(c, Column::at(static_cast<int32_t>(column)));
}

MotionResult down(const Call& c) {
    return lineAway(c, c.n(), Column::goal(c.ed.caretCell()));
}

MotionResult up(const Call& c) {
    return lineAway(c, -c.n(), Column::goal(c.ed.caretCell()));
}

MotionResult nextLineStart(const Call& c) {
    return lineAway(c, c.n(), Column::firstNonBlank());
}

MotionResult previousLineStart(const Call& c) {
    return lineAway(c, -c.n(), Column::firstNonBlank());
}

MotionResult firstNonBlank(const Call& c) {
    return onCaretLine(c, Column::firstNonBlank());
}

MotionResult lineStart(const Call& c) {
    return onCaretLine(c, Column::at(0));
}

MotionResult lineEnd(const Call& c) {
    return onCaretLine(c, Column::stayAtEnds());
}

MotionResult toCell(const Call& c) {
    // Cells count from 0, as the status bar's column does; a narrower line gives its end.
    const int64_t cells = c.ed.extent(c.ed.lineText) / c.ed.shared().charWidth();
    if (c.count > cells) return onCaretLine(c, Column::end());
    return onCaretLine(c, Column::atCell(static_cast<int32_t>(c.count)));
}

MotionResult goToLine(const Call& c) {
    const int64_t line = c.count == 0 ? c.ed.lastLine() : int64_t(c.count) - 1;
    if (line > c.ed.lastLine()) return std::nullopt;
    MotionTarget t{static_cast<int32_t>(line), Column::firstNonBlank()};
    t.remember = true;
    return t;
}

MotionResult windowTop(const Call& c) {
    return windowRow(c.ed, 0);
}

MotionResult windowMiddle(const Call& c) {
    return windowRow(c.ed, rowsWithLines(c.ed) / 2);
}

MotionResult windowBottom(const Call& c) {
    return windowRow(c.ed, rowsWithLines(c.ed) - 1);
}

}  // namespace qdx::vi
