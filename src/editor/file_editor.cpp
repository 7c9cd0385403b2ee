// The window model: the working line, caret placement, vertical moves, scrolling and the scroll bars.

#include "editor/file_editor.h"

#include <algorithm>
#include <stdexcept>

namespace qdx {

// Counts leading blanks: spaces and the characters 9 through 13. For "\t  x" it is 3.
size_t indentationLength(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && (text[n] == ' ' || (text[n] >= 9 && text[n] <= 13)))
        ++n;
    return n;
}

// Rows and columns that fit after the margins, never negative. The key interpreter is made last,
// once the window's fields are set.
FileEditor::FileEditor(SharedState& shared, WindowPort& port, TempDir& temp)
    : store(temp), shared_(shared), port_(port), temp_(temp) {
    shared_.addEditor(this);
    const Size client = port_.clientSize();
    visibleRows = std::max<int32_t>(0, (client.height - SharedState::topMargin) / shared_.lineHeight());
    visibleCols = std::max<int32_t>(0, (client.width - SharedState::leftMargin) / shared_.charWidth());
    viMode = shared_.prefs.viModeDefault;
    if (shared_.makeKeyInterpreter) interpreter_ = shared_.makeKeyInterpreter(*this);
}

FileEditor::~FileEditor() {
    interpreter_.reset();  // it may still speak to the window as it goes
    endSelectionOffer();
    shared_.removeEditor(this);
}

int32_t FileEditor::extent(std::string_view text) const {
    return shared_.font().width(text, shared_.tabStopPixels());
}

// A negative column measures nothing. A column past the end is cut to the whole text by substr.
int32_t FileEditor::extentTo(std::string_view text, int32_t column) const {
    return extent(text.substr(0, static_cast<size_t>(std::max<int32_t>(column, 0))));
}

// Pixel width of the working line before the caret, divided by the character width and rounded
// down.
int32_t FileEditor::caretCell() const {
    return extentTo(lineText, caret.column) / shared_.charWidth();
}

int32_t FileEditor::lineOriginX() const {
    return SharedState::leftMargin - leftCell * shared_.charWidth();
}

std::string FileEditor::textOf(int32_t line) const {
    return line == caret.line ? lineText : store.line(line);
}

// Writes the working line only when it was typed into or holds only indentation from a line break.
// lineDirty stays as it is; gotoLine clears it once the caret leaves the line.
bool FileEditor::commitLine() {
    if (!lineDirty && !indentOnly) return true;
    try {
        store.setLine(caret.line, lineText);
    } catch (const FileEditorException& e) {
        // The store keeps the old text and lineDirty stays set, so the next commit tries again.
        return refuse(Operation::commitLine, e);
    }
    return true;
}

// Tells the user why through the port and returns false, so a caller can write return refuse(...).
bool FileEditor::refuse(Operation op, Reason why, std::string_view detail) {
    tellRefusal(port_, op, why, detail);
    return false;
}

// A refusal with no message, only a beep.
bool FileEditor::refuse() {
    port_.beep(BeepKind::standard);
    return false;
}

// Throws std::logic_error for the first rule broken. Lengths on the caret line come from the
// working line, because the store may still hold that line's older text.
void FileEditor::checkInvariants() const {
    store.checkInvariants();
    auto fail = [](const char* what) { throw std::logic_error(what); };
    auto length = [&](int32_t line) -> int32_t {
        return line == caret.line ? static_cast<int32_t>(lineText.size()) : store.lineLength(line);
    };
    if (caret.line < 0 || caret.line > lastLine()) fail("caret off the lines");
    if (caret.column < 0 || caret.column > length(caret.line)) fail("caret off its line");
    if (lineText.size() > static_cast<size_t>(MAX_LINE_LENGTH)) fail("working line longer than the limit");
    if (anchor.isSet()) {
        if (anchor.line < 0 || anchor.line > lastLine()) fail("anchor off the lines");
        if (anchor.column < 0 || anchor.column > length(anchor.line)) fail("anchor off its line");
    } else if (anchor.column != -1) {
        fail("half-unset anchor");
    }
    if (topLine < 0 || topLine > lastLine()) fail("top line off the lines");
    if (leftCell < 0) fail("negative scroll offset");
    // Only a clean working line must match the store; a dirty or indent-only one may differ until
    // it is committed.
    if (!lineDirty && !indentOnly && lineText != store.line(caret.line))
        fail("the window shows a line the store does not hold");
}

void FileEditor::loadLine() {
    lineText = store.line(caret.line);
}

// Commits the current working line, then loads the new one and makes it the line's original. The
// previous-context mark is set even when the line stays the same. Returns the line the caret ends
// on. That is the old line when the commit is refused, so callers compare it with the line they
// asked for.
int32_t FileEditor::gotoLine(int32_t line, Move how) {
    if (has(how, Move::remember)) store.marks[LineStore::kPreviousContextMark] = caret;
    if (line == caret.line) return line;
    // Indentation a line break gave the line, never typed into, leaves an empty line behind.
    std::string indentation;
    // Only indentation added by a line break and not typed after is dropped. Swapping it out makes
    // the commit write an empty line.
    if (indentOnly && !lineDirty && indentationLength(lineText) == lineText.size())
        lineText.swap(indentation);
    if (!commitLine()) {
        // The caret stays with the text the store refused, lest it be lost.
        if (!indentation.empty()) lineText.swap(indentation);
        return caret.line;
    }
    // The anchor on the line being left is clamped to the committed length, which is shorter once
    // the indentation was dropped.
    if (anchor.line == caret.line) anchor.column = std::min<int32_t>(anchor.column, lineText.size());
    if (has(how, Move::endInsert)) insertOpen = false;
    caret.line = line;
    loadLine();
    lineOriginal = lineText;
    // lineDirty is cleared only after a successful commit and move, and the modified field is
    // repainted to match.
    if (lineDirty) {
        lineDirty = false;
        port_.repaintStatus(StatusField::modified);
    }
    indentOnly = false;
    return line;
}

// Moves to the line, then sets the column as column.kind says. Returns whether the line was
// reached. When gotoLine stayed put, the column is still applied on the old line.
bool FileEditor::moveCaret(int32_t line, Column column, Move how) {
    // Read before the move, lest gotoLine write the stale working line back; a caret line the change
    // took away is simply left.
    if (has(how, Move::reload) && caret.line <= lastLine()) loadLine();
    const bool reached = gotoLine(line, how) == line;
    const int32_t length = static_cast<int32_t>(lineText.size());
    switch (column.kind) {
        case Column::Kind::at:
            caret.column = std::clamp(column.value, 0, length);
            break;
        case Column::Kind::firstNonBlank:
            caret.column = static_cast<int32_t>(indentationLength(lineText));
            break;
        case Column::Kind::end:
        case Column::Kind::stayAtEnds:
            caret.column = length;
            break;
        // goalFrom clears goalCell so goalColumn takes the given cell as the new goal. Both goal
        // kinds return before the reset below, keeping the goal for the next vertical move.
        case Column::Kind::goalFrom:
            goalCell = 0;
            [[fallthrough]];
        case Column::Kind::goal:
            caret.column = goalColumn(column.value);
            return reached;
        case Column::Kind::atCell: {
            const int32_t col = columnAtCell(column.value);
            // columnAtCell gives -1 for a cell past the line's end, which puts the caret at the
            // end.
            caret.column = col < 0 ? length : col;
            break;
        }
    }
    // -1 makes later goalColumn calls go to line ends; 0 means no goal.
    goalCell = column.kind == Column::Kind::stayAtEnds ? -1 : 0;
    return reached;
}

// Widens the horizontal scroll range when a changed line is wider than any seen; this never
// narrows it. Then repaints the rows asked for, sets the vertical range for the new line count,
// and repaints the modified field.
void FileEditor::afterStoreChange(int32_t first, int32_t last, Repaint rows) {
    int32_t widest = maxLineWidth;
    std::string scratch;
    // The loop is clamped to lines that still exist. The caret line is measured from the working
    // line, and the others through lineView with scratch.
    for (int32_t line = std::max(first, 0); line <= std::min(last, lastLine()); ++line) {
        const std::string_view text =
            line == caret.line ? std::string_view(lineText) : store.lineView(line, scratch);
        widest = std::max(widest, extent(text));
    }
    if (widest > maxLineWidth) {
        maxLineWidth = widest;
        setHorizontalRange();
    }
    if (rows == Repaint::all) {
        port_.invalidateAll();
    } else {
        invalidateLines(first, last, rows == Repaint::linesAndBelow);
    }
    setVerticalRange();
    port_.repaintStatus(StatusField::modified);
}

void FileEditor::invalidateLines(int32_t first, int32_t last, bool andBelow) {
    const int32_t lh = shared_.lineHeight();
    // Lines far out of view are counted a row or two beyond its edges, so that nothing overflows.
    auto yOf = [&](int32_t line) {
        const int64_t row = std::clamp<int64_t>(int64_t(line) - topLine, -2, int64_t(visibleRows) + 2);
        return static_cast<int32_t>(row) * lh + SharedState::topMargin;
    };
    const Size client = port_.clientSize();
    const int32_t top = yOf(first);
    // With andBelow the rectangle runs to the client area's bottom; otherwise it ends at the row
    // after last. An empty rectangle is skipped.
    const int32_t bottom = andBelow ? std::max(top, client.height) : yOf(last + 1);
    if (bottom > top) port_.invalidate(Rect{0, top, client.width, bottom});
}

// Finds the column whose left edge lies at the cell's pixel offset, or -1 when the whole line is
// narrower. *exact tells whether a column boundary falls exactly there. The search starts at
// column cell, which is right for one cell per character, and walks from there. Example with
// 8-pixel characters and tab stops every 32 pixels, on "\tx" at cell 2 (16 pixels): column 2 is at
// 40, column 1 at 32 and column 0 at 0. The result is not exact, so it is column 1, behind the
// tab.
int32_t FileEditor::columnAtCell(int32_t cell, bool* exact) const {
    bool reached = false;
    int32_t result;
    if (cell == 0) {
        reached = true;
        result = 0;
    } else {
        const int32_t target = cell * shared_.charWidth();
        if (extent(lineText) < target) {
            result = -1;
        } else {
            int32_t n = std::min<int32_t>(static_cast<int32_t>(lineText.size()), cell);
            int32_t w = extentTo(lineText, n);
            if (w == target) {
                reached = true;
                result = n;
            } else if (w < target) {
                // Characters narrower than a cell (a proportional font, tabs of width 0): the target
                // lies further on. The whole line reaches it, so this ends.
                do {
                    ++n;
                    w = extentTo(lineText, n);
                } while (w < target);
                reached = w == target;
                result = n;  // inside character n - 1 the caret goes behind it
            } else {
                do {
                    --n;
                    w = extentTo(lineText, n);
                } while (w > target);
                reached = w == target;
                // The target falls inside character n, typically a tab: the caret goes behind it.
                result = reached ? n : n + 1;
            }
        }
    }
    if (exact) *exact = reached;
    return result;
}

// Column for a vertical move. goalCell -1 keeps to line ends. 0 means no goal yet, so the cell the
// caret leaves becomes the goal. A goal hit exactly is dropped. One that lands inside a tab or
// past the line's end is kept, so the next line aims for the same cell.
int32_t FileEditor::goalColumn(int32_t cell) {
    const int32_t length = static_cast<int32_t>(lineText.size());
    if (goalCell == -1) return length;
    if (goalCell == 0) goalCell = cell;
    if (goalCell == 0) return 0;
    // A short line keeps the goal, so that a longer line further on brings the caret back to it.
    if (extent(lineText) / shared_.charWidth() <= goalCell) return length;
    bool exact = false;
    const int32_t col = columnAtCell(goalCell, &exact);
    if (exact) goalCell = 0;
    return col;
}

// Only a focused window has a caret to place; the position field is repainted either way.
void FileEditor::placeCaret() {
    if (port_.hasFocus()) {
        const int32_t x =
            SharedState::leftMargin + extentTo(lineText, caret.column) - leftCell * shared_.charWidth();
        // A caret out of view is parked just outside the client area.
        const int32_t row = std::max<int32_t>(-2, std::min<int32_t>(caret.line - topLine, visibleRows + 4));
        port_.setCaretPos(x, row * shared_.lineHeight() + SharedState::topMargin);
    }
    port_.repaintStatus(StatusField::position);
}

// Scrolls the least that brings the caret into view. Vertically it stops at the nearest edge;
// horizontally it keeps a margin of the tab width, at least 4 cells. Example: 80 columns, leftCell
// 0, caret cell 85, tab width 8 gives leftCell 85 - 80 + 8 = 13. A jump of a whole window or more
// repaints everything instead of scrolling pixels.
void FileEditor::ensureCaretVisible() {
    const int32_t oldTop = topLine, oldLeft = leftCell;
    if (caret.line < topLine) {
        topLine = caret.line;
    } else if (caret.line >= topLine + rowsInView()) {
        topLine = caret.line - rowsInView() + 1;
    }
    const int32_t dy = oldTop - topLine;
    const int32_t c = caretCell();
    const int32_t margin = std::max<int32_t>(shared_.tabWidth(), 4);
    if (c < leftCell) {
        leftCell = std::max<int32_t>(c - margin, 0);
    } else if (c >= leftCell + visibleCols) {
        leftCell = c - visibleCols + margin;
    }
    const int32_t dx = (oldLeft - leftCell) * shared_.charWidth();
    if (dx != 0 || dy != 0) {
        if (std::abs(dy) >= visibleRows) {
            port_.invalidateAll();
        } else {
            port_.scrollPixels(dx, dy * shared_.lineHeight());
        }
        port_.updateNow();
    }
    placeCaret();
    setVerticalPos();
    port_.setScrollPos(ScrollBar::horizontal, leftCell);
}

void FileEditor::setVerticalRange() {
    const int32_t lines = store.count();
    // Keeps the scroll bar range within 32767, each position standing for vScrollScale lines.
    // 100000 lines give a scale of 99999/32767 + 1 = 4 and a range of 0 to 24999.
    vScrollScale = (lines - 1) / 32767 + 1;
    port_.setScrollRange(ScrollBar::vertical, 0, (lines - 1) / vScrollScale);
}

void FileEditor::setVerticalPos() {
    port_.setScrollPos(ScrollBar::vertical, topLine / vScrollScale);
}

void FileEditor::setHorizontalRange() {
    // The range ends half a window before the widest line's end, never below 0.
    port_.setScrollRange(ScrollBar::horizontal, 0,
                         std::max<int32_t>(0, maxLineWidth / shared_.charWidth() - visibleCols / 2));
}

// Measures every line afresh, so unlike afterStoreChange this can lower maxLineWidth.
void FileEditor::measureAllLines() {
    maxLineWidth = 0;
    std::string scratch;
    for (int32_t i = 0; i < store.count(); ++i) {
        const std::string_view text =
            i == caret.line ? std::string_view(lineText) : store.lineView(i, scratch);
        maxLineWidth = std::max(maxLineWidth, extent(text));
    }
    setHorizontalRange();
}

// Marks the working line changed. With record set and no insert open, it begins a new undo step. A
// text opens a recorded insert at the caret; while insertOpen stays set, later calls start no new
// step.
void FileEditor::markChange(bool record, const char* text) {
    if (!lineDirty) {
        lineDirty = true;
        port_.repaintStatus(StatusField::modified);
    }
    if (!record || insertOpen) return;
    store.startUndoStep();  // a new change: the log holds only its records
    if (text) {
        insertOpen = true;
        shared_.lastInsert = text;
        changePos = caret;
    }
}

void FileEditor::jumpToLine(int32_t n) {
    clearSelection();
    if (!commitLine()) return;
    const int32_t oldTop = topLine, oldLeft = leftCell;
    // Any 32-bit number may come from another program: counted in 64 bits, then clamped.
    const int64_t last = lastLine();
    topLine = static_cast<int32_t>(std::clamp<int64_t>(int64_t(n) - rowsInView() / 2, 0, last));
    moveCaret(static_cast<int32_t>(std::clamp<int64_t>(int64_t(n) - 1, 0, last)), Column::firstNonBlank(),
              Move::remember | Move::endInsert);
    setVerticalPos();
    leftCell = 0;
    port_.setScrollPos(ScrollBar::horizontal, 0);
    if (topLine != oldTop || leftCell != oldLeft) port_.invalidateAll();
    // The line is selected from its first non-blank character to its end.
    anchor = TextPos(static_cast<int32_t>(lineText.size()), caret.line);
    toggleSelection();
    ensureCaretVisible();
}

// A minimized window keeps its sizes, and a restored one records its frame. When the widest line
// fits within half the new width, the view returns to the left edge.
void FileEditor::resize(SizeKind kind, int32_t width, int32_t height) {
    if (kind == SizeKind::minimized) return;
    if (kind == SizeKind::restored) restoredRect = port_.frameRect();
    visibleRows = std::max<int32_t>(0, (height - SharedState::topMargin) / shared_.lineHeight());
    visibleCols = std::max<int32_t>(0, (width - SharedState::leftMargin) / shared_.charWidth());
    const int32_t most = std::max<int32_t>(0, maxLineWidth / shared_.charWidth() - visibleCols / 2);
    if (most == 0) leftCell = 0;
    port_.setScrollRange(ScrollBar::horizontal, 0, most);
}

void FileEditor::moved() {
    // Only a window that is neither minimized nor maximized updates restoredRect.
    if (!port_.isMinimized() && !port_.isMaximized()) restoredRect = port_.frameRect();
}

// Does nothing when every line fits and the view is at the top. A line step scrolls the drawn
// pixels, while a page repaints everything. A thumb position is multiplied back by vScrollScale. A
// target less than a window away scrolls pixels; a farther one repaints everything.
void FileEditor::vScroll(ScrollCode code, int32_t pos) {
    const int32_t rows = visibleRows, last = lastLine();
    if (rows > store.count() && topLine == 0) return;
    const int32_t lh = shared_.lineHeight();
    switch (code) {
        case ScrollCode::lineDown:
            if (topLine < last) {
                ++topLine;
                port_.scrollPixels(0, -lh);
                port_.updateNow();
            }
            break;
        case ScrollCode::lineUp:
            if (topLine > 0) {
                --topLine;
                port_.scrollPixels(0, lh);
                port_.updateNow();
            }
            break;
        case ScrollCode::pageDown:
            topLine = std::min(topLine + pageStep(), last);
            port_.invalidateAll();
            break;
        case ScrollCode::pageUp:
            topLine = std::max(topLine - pageStep(), 0);
            port_.invalidateAll();
            break;
        case ScrollCode::thumbPosition:
        case ScrollCode::thumbTrack: {
            const int32_t target =
                static_cast<int32_t>(std::clamp<int64_t>(int64_t(pos) * vScrollScale, 0, last));
            if (topLine - 2 < target && target < topLine + rows + 1) {
                port_.scrollPixels(0, (topLine - target) * lh);
            } else {
                port_.invalidateAll();
            }
            topLine = target;
            port_.updateNow();
            break;
        }
        default:
            break;
    }
    setVerticalPos();
    placeCaret();
}

// Two rows of the old page stay in view; a window of one or two rows still pages, by one line.
int32_t FileEditor::pageStep() const {
    return std::max<int32_t>(visibleRows - 2, 1);
}

// Works like vScroll, in cells. The view scrolls right no further than half a window before the
// widest line's end, and the thumb is clamped to that.
void FileEditor::hScroll(ScrollCode code, int32_t pos) {
    const int32_t cw = shared_.charWidth();
    const int32_t wide = maxLineWidth / cw, most = wide - visibleCols / 2;
    if (wide < visibleCols && leftCell == 0) return;
    switch (code) {
        case ScrollCode::lineDown:
            if (leftCell < most) {
                ++leftCell;
                port_.scrollPixels(-cw, 0);
                port_.updateNow();
            }
            break;
        case ScrollCode::lineUp:
            if (leftCell > 0) {
                --leftCell;
                port_.scrollPixels(cw, 0);
                port_.updateNow();
            }
            break;
        case ScrollCode::pageDown:
            leftCell = std::min(leftCell + visibleCols, most);
            port_.invalidateAll();
            break;
        case ScrollCode::pageUp:
            leftCell = std::max(leftCell - visibleCols, 0);
            port_.invalidateAll();
            break;
        case ScrollCode::thumbPosition:
        case ScrollCode::thumbTrack:
            pos = std::clamp(pos, 0, std::max(most, 0));
            port_.scrollPixels((leftCell - pos) * cw, 0);
            leftCell = pos;
            port_.updateNow();
            break;
        default:
            break;
    }
    port_.setScrollPos(ScrollBar::horizontal, leftCell);
    placeCaret();
}

// Drops any click the port still holds, ends a drag, then makes a fresh caret 2 pixels wide and a
// line high and places it.
void FileEditor::focusIn() {
    port_.discardPendingClick();
    dragging = false;
    port_.createCaret(2, shared_.lineHeight());
    placeCaret();
    port_.showCaret(true);
    port_.updateNow();
    port_.repaintWindowStatus();
}

// Losing focus closes the recorded insert and tells the key interpreter, so the next typed text
// starts a new change.
void FileEditor::focusOut() {
    port_.showCaret(false);
    port_.destroyCaret();
    if (insertOpen) {
        insertOpen = false;
        shared_.lastInsert.clear();
        if (interpreter_) interpreter_->changeRecordDropped();
    }
}

}  // namespace qdx
