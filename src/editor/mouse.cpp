// The mouse: a click places the caret, a drag selects (by lines after the right button), a double click
// selects a word, and a drag held outside the window scrolls it every tick of the drag timer.

#include <algorithm>

#include "editor/file_editor.h"
#include "store/motions.h"

namespace qdx {

void FileEditor::caretToPoint(int32_t x, int32_t y) {
    // Truncating toward zero: a point in the top margin, or less than a row above, is row 0.
    const int32_t line = topLine + (y - SharedState::topMargin) / shared_.lineHeight();
    const Move how = Move::remember | Move::endInsert;
    if (line >= store.count()) {
        moveCaret(lastLine(), Column::end(), how);
    } else if (line < 0) {
        moveCaret(0, Column::at(0), how);
    } else {
        const int32_t cw = shared_.charWidth();
        // A click in the right half of a cell goes behind it.
        const int32_t cell = std::max<int32_t>(0, (x - SharedState::leftMargin + cw / 2) / cw + leftCell);
        moveCaret(line, Column::atCell(cell), how);
    }
}

void FileEditor::mouseDown(int32_t x, int32_t y) {
    dragging = true;
    if (shared_.prefs.mouseClickExitsVi) viModeOff();
    insertOpen = false;
    clearSelection();
    caretToPoint(x, y);
    port_.showCaret(false);
    port_.captureMouse(true);
    port_.setDragTimer(true);
}

void FileEditor::mouseMove(int32_t x, int32_t y, bool leftDown) {
    if (!leftDown || !dragging) return;
    const TextPos old = caret;
    dropEmptySelection();
    if (!hasSelection()) anchor = caret;
    caretToPoint(x, y);
    if (lineSelect) {
        commitLine();
        if (caret.line != old.line) {
            // The selected lines run from the anchor line to the caret line; repaint those that joined
            // or left: one run on one side of the anchor, two when the caret crossed it.
            auto wholeLines = [&](int32_t from, int32_t to) {
                if (from > to) std::swap(from, to);
                invertRange(nullptr, TextPos(0, from), TextPos(static_cast<int32_t>(textOf(to).size()), to));
            };
            const int32_t a = anchor.line;
            if ((old.line - a) * (caret.line - a) < 0) {
                wholeLines(old.line, a + (old.line < a ? -1 : 1));
                wholeLines(caret.line, a + (caret.line < a ? -1 : 1));
            } else if (std::abs(caret.line - a) > std::abs(old.line - a)) {
                wholeLines(caret.line, old.line + (caret.line > old.line ? 1 : -1));
            } else {
                wholeLines(old.line, caret.line + (old.line > caret.line ? 1 : -1));
            }
        }
    } else {
        invertRange(nullptr, caret, old);
    }
    ensureCaretVisible();
}

void FileEditor::dragTimer() {
    const Point p = port_.pointer();
    const Size client = port_.clientSize();
    if (p.x < 0 || p.y < 0 || p.x >= client.width || p.y >= client.height) mouseMove(p.x, p.y, true);
}

void FileEditor::mouseUp(int32_t x, int32_t y) {
    if (!dragging) return;
    dragging = false;
    port_.setDragTimer(false);
    port_.captureMouse(false);
    port_.showCaret(true);
    TextPos old;
    dropEmptySelection();
    if (hasSelection()) old = caret;
    caretToPoint(x, y);
    invertRange(nullptr, caret, old);
    ensureCaretVisible();
    offerSelection();
}

void FileEditor::doubleClick(int32_t /*x*/, int32_t /*y*/) {
    // The button-down and button-up before it have already placed the caret. The word is found in
    // the store.
    if (!commitLine()) return;
    anchor = wordStart(store, caret, false);
    moveCaret(wordEnd(store, caret, false), Move::endInsert);
    placeCaret();
    toggleSelection();
    offerSelection();
}

void FileEditor::rightDown(bool leftDown) {
    if (!leftDown || !dragging) return;
    toggleSelection();
    lineSelect = !lineSelect;
    if (lineSelect && !hasSelection()) anchor = caret;
    toggleSelection();
}

}  // namespace qdx
