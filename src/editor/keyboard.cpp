// Keys outside vi mode: caret moves with and without Shift, the scrolling keys, and typing.

#include <algorithm>

#include "editor/file_editor.h"
#include "store/motions.h"

namespace qdx {

// True tells the caller to drop the character the key would also type. Only the keypad line
// commands answer true here, and in vi mode the interpreter answers instead. A minimized window
// acts on no key.
bool FileEditor::keyDown(Key key, Modifiers mods) {
    if (port_.isMinimized()) return false;
    // Any other key breaks a run of Home presses, so the Home toggle counts only Home keys pressed
    // one after another.
    if (key != Key::home) homeToggle = 0;
    // The keypad's line commands, for a window the frame's keys do not reach first.
    if (key == Key::keypadMultiply || key == Key::keypadPlus || key == Key::keypadMinus) {
        if (key == Key::keypadMultiply) {
            yankCaretLine();
        } else if (key == Key::keypadPlus) {
            putAfterCaret();
        } else {
            deleteCaretLine();
        }
        return true;  // the character the key types is not typed
    }
    // In vi mode Delete and the caret keys are left to the interpreter, and without one nothing
    // happens.
    if (viMode) return interpreter_ && interpreter_->keyDown(key, mods);
    if (key == Key::del) {
        deleteChar();
    } else {
        caretKey(key, mods);
    }
    return false;
}

namespace {

// The caret keys in pairs: `dir` tells the first of a pair (-1) from the second (1).
struct CaretKeyRow {
    Key key;
    // Called with the row's dir and whether Ctrl is held.
    void (FileEditor::*move)(int dir, bool ctrl);
    int dir;
};

}  // namespace

bool FileEditor::caretKey(Key key, Modifiers mods) {
    static const CaretKeyRow kRows[] = {
        {Key::pageUp, &FileEditor::pageKey, -1},    {Key::pageDown, &FileEditor::pageKey, 1},
        {Key::home, &FileEditor::homeKey, -1},      {Key::end, &FileEditor::endKey, 1},
        {Key::left, &FileEditor::leftRightKey, -1}, {Key::right, &FileEditor::leftRightKey, 1},
        {Key::up, &FileEditor::upDownKey, -1},      {Key::down, &FileEditor::upDownKey, 1},
    };
    // A key outside these eight rows, such as Insert or Escape, returns false and leaves the
    // selection and the recorded change as they were.
    const auto row = std::find_if(std::begin(kRows), std::end(kRows),
                                  [key](const CaretKeyRow& r) { return r.key == key; });
    if (row == std::end(kRows)) return false;
    // A caret key closes the recorded change, so typing after it begins a new one.
    insertOpen = false;
    // With Shift, old is where the caret stood before the move: the fixed end of the text the
    // highlight gains or loses.
    const TextPos old = selectionBeforeKey(mods & shift);
    (this->*row->move)(row->dir, mods & control);
    // A page moves the caret into view itself, and leaves no selection when it moved it.
    if (key == Key::pageUp || key == Key::pageDown) return true;
    // The highlight grows or shrinks by exactly the text the caret passed over.
    invertRange(nullptr, caret, old);
    ensureCaretVisible();
    if (mods & shift) offerSelection();
    return true;
}

// An empty character selection is dropped first, so Shift then anchors a fresh selection at the
// caret.
TextPos FileEditor::selectionBeforeKey(bool extend) {
    dropEmptySelection();
    if (!extend) {
        if (hasSelection()) clearSelection();
        return TextPos::unset();
    }
    if (!hasSelection()) anchor = caret;  // the selection starts here
    return caret;
}

void FileEditor::pageKey(int dir, bool /*ctrl*/) {
    vScroll(dir < 0 ? ScrollCode::pageUp : ScrollCode::pageDown, 0);
    caretIntoView();
}

void FileEditor::homeKey(int /*dir*/, bool ctrl) {
    if (ctrl) {
        // First the first line in view, then the first line of the file.
        const bool toTop = homeToggle == -1;
        homeToggle = toTop ? 0 : -1;
        moveCaret(toTop ? 0 : topLine, Column::at(0), Move::remember | Move::endInsert);
    } else if (homeToggle == 1) {
        homeToggle = 0;
        moveCaret(caret.line, Column::at(0), Move::plain);
    } else {
        homeToggle = 1;
        moveCaret(caret.line, Column::firstNonBlank(), Move::plain);
    }
}

void FileEditor::endKey(int /*dir*/, bool ctrl) {
    if (ctrl) {
        moveCaret(lastLine(), Column::stayAtEnds(), Move::remember | Move::endInsert);
    } else {
        moveCaret(caret.line, Column::stayAtEnds(), Move::plain);
    }
}

// A plain Left or Right stays within the working line, from 0 to its length, and does not wrap at
// either end. Ctrl commits the line first, and if the commit is refused the caret does not move.
void FileEditor::leftRightKey(int dir, bool ctrl) {
    if (ctrl) {
        // The word motions read the store.
        if (!commitLine()) return;
        moveCaret(dir < 0 ? bigWordStart(store, caret) : bigWordEnd(store, caret, true), Move::endInsert);
        return;
    }
    const int32_t column = caret.column + dir;
    if (column >= 0 && column <= static_cast<int32_t>(lineText.size()))
        moveCaret(TextPos(column, caret.line), Move::plain);
}

// Ctrl+Up and Ctrl+Down scroll the view by one line. They move the caret only when it would leave
// the view. A plain Up or Down keeps the caret's cell as its goal.
void FileEditor::upDownKey(int dir, bool ctrl) {
    if (ctrl) {
        scrollCommand(dir < 0 ? 'Y' : 'E', 0);
    } else if (dir < 0 ? caret.line > 0 : caret.line < lastLine()) {
        moveCaret(caret.line + dir, Column::goal(caretCell()), Move::endInsert);
    }
}

void FileEditor::charTyped(unsigned char c) {
    if (port_.isMinimized()) {
        // While minimized, only Enter does anything, and it restores the window.
        if (c == 13) port_.restoreWindow();
        return;
    }
    if (viMode) {
        if (interpreter_) interpreter_->charTyped(c);
        return;
    }
    switch (c) {
        case 2:   // Ctrl+B
        case 4:   // Ctrl+D
        case 5:   // Ctrl+E
        case 6:   // Ctrl+F
        case 21:  // Ctrl+U
        case 25:  // Ctrl+Y
            // The scrolling command of the same letter.
            scrollCommand(static_cast<char>('A' - 1 + c), 0);
            break;
        case 8:
            backspace();
            break;
        case 13:
            breakLine();
            break;
        case 27:
            enterViMode();
            break;
        default:
            // Tab and printable ASCII are typed; any other code beeps.
            if (c == 9 || (c >= 32 && c <= 126)) {
                typeChar(static_cast<char>(c));
            } else {
                port_.beep(BeepKind::exclamation);
            }
    }
}

void FileEditor::caretIntoView() {
    const int32_t cell = caretCell();
    const bool above = caret.line < topLine, below = caret.line >= topLine + rowsInView();
    if (above || below) {
        clearSelection();
        moveCaret(above ? std::min(topLine, lastLine())
                        : std::max(0, std::min(topLine + rowsInView() - 1, lastLine())),
                  Column::goal(cell), Move::endInsert);
    }
    placeCaret();
}

void FileEditor::scrollCommand(char key, uint32_t count) {
    // A count of 0 means 1. The sums are done in 64 bits and stored back only after they are
    // clamped to 0..last.
    const int64_t n = count > 0 ? count : 1;
    const int64_t rows = visibleRows, last = lastLine();
    const int32_t oldTop = topLine;
    int64_t top = topLine;
    bool smooth = true;
    switch (key) {
        case 'F':
            if (top < last) top = std::min(top + pageStep() * n, last);
            smooth = false;
            break;
        case 'B':
            if (top > 0) top = std::max<int64_t>(top - pageStep() * n, 0);
            smooth = false;
            break;
        case 'D':
        case 'U': {
            // Only the low 16 bits are kept, so a count of 65536 stores 0, and 0 falls back to
            // half the visible rows.
            if (count > 0) shared_.scrollAmount = count & 0xFFFF;
            // Example: 30 rows, no amount set, top 10 and last 100: 'D' gives top 25.
            const int64_t a = shared_.scrollAmount ? shared_.scrollAmount : rows / 2;
            top = key == 'D' ? std::min(top + a, last) : std::max<int64_t>(top - a, 0);
            break;
        }
        case 'E':
            top = std::min(top + n, last);
            break;
        case 'Y':
            top = std::max<int64_t>(top - n, 0);
            break;
        default:
            return;
    }
    topLine = static_cast<int32_t>(top);
    if (!smooth) {
        port_.invalidateAll();
    } else {
        const int32_t d = oldTop - topLine;
        // A shift smaller than the view moves the pixels by d rows, and d is positive when the
        // view moves up. A larger shift repaints everything.
        if (std::abs(d) < visibleRows) {
            port_.scrollPixels(0, d * shared_.lineHeight());
        } else {
            port_.invalidateAll();
        }
        port_.updateNow();
    }
    setVerticalPos();
    caretIntoView();
}

void FileEditor::scrollToLine(int32_t line) {
    topLine = std::clamp(line, 0, lastLine());
    port_.invalidateAll();
    setVerticalPos();
    caretIntoView();
}

}  // namespace qdx
