// Keys outside vi mode: caret moves with and without Shift, the scrolling keys, and typing.

#include <algorithm>

#include "editor/file_editor.h"
#include "store/motions.h"

namespace qdx {

bool FileEditor::keyDown(Key key, Modifiers mods) {
    if (port_.isMinimized()) return false;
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
    if (viMode) return false;  // FIXME: vi mode takes the keys once it exists
    if (key == Key::del) {
        deleteChar();
        return false;
    }
    switch (key) {
        case Key::pageUp:
        case Key::pageDown:
        case Key::end:
        case Key::home:
        case Key::left:
        case Key::up:
        case Key::right:
        case Key::down:
            break;
        default:
            return false;
    }
    const bool ctrl = mods & control;
    insertOpen = false;
    TextPos old;
    if (mods & shift) {
        old = caret;
        dropEmptySelection();
        if (!hasSelection()) anchor = caret;  // the selection starts here
    } else {
        dropEmptySelection();
        if (hasSelection()) clearSelection();
    }
    const int32_t length = static_cast<int32_t>(lineText.size());
    switch (key) {
        case Key::pageUp:
        case Key::pageDown:
            vScroll(key == Key::pageUp ? ScrollCode::pageUp : ScrollCode::pageDown, 0);
            caretIntoView();
            return false;
        case Key::end:
            if (ctrl) gotoLine(lastLine(), true, true);
            goalCell = -1;
            caret.column = static_cast<int32_t>(lineText.size());
            break;
        case Key::home:
            if (ctrl) {
                if (homeToggle == -1) {
                    homeToggle = 0;
                    gotoLine(0, true, true);
                } else {
                    homeToggle = -1;
                    gotoLine(topLine, true, true);
                }
                caret.column = 0;
            } else if (homeToggle == 1) {
                homeToggle = 0;
                caret.column = 0;
            } else {
                homeToggle = 1;
                caret.column = static_cast<int32_t>(indentationLength(lineText));
            }
            goalCell = 0;
            break;
        case Key::left:
        case Key::right:
            if (ctrl) {
                commitLine();
                const TextPos p =
                    key == Key::left ? bigWordStart(store, caret) : bigWordEnd(store, caret, true);
                gotoLine(p.line, false, true);
                caret.column = p.column;
                goalCell = 0;
            } else if (key == Key::left && caret.column > 0) {
                --caret.column;
                goalCell = 0;
            } else if (key == Key::right && caret.column < length) {
                ++caret.column;
                goalCell = 0;
            }
            break;
        case Key::up:
        case Key::down:
            if (ctrl) {
                scrollCommand(key == Key::up ? 'Y' : 'E', 0);
            } else if (key == Key::up ? caret.line > 0 : caret.line < lastLine()) {
                const int32_t cell = caretCell();
                gotoLine(caret.line + (key == Key::up ? -1 : 1), false, true);
                caret.column = goalColumn(cell);
            }
            break;
        default:
            break;
    }
    // The highlight grows or shrinks by exactly the text the caret passed over.
    invertRange(nullptr, caret, old);
    ensureCaretVisible();
    if (mods & shift) offerSelection();
    return false;
}

void FileEditor::charTyped(unsigned char c) {
    if (port_.isMinimized()) {
        if (c == 13) port_.restoreWindow();
        return;
    }
    if (viMode) return;  // FIXME: vi mode takes the characters once it exists
    switch (c) {
        case 2:
            scrollCommand('B', 0);
            break;
        case 4:
            scrollCommand('D', 0);
            break;
        case 5:
            scrollCommand('E', 0);
            break;
        case 6:
            scrollCommand('F', 0);
            break;
        case 21:
            scrollCommand('U', 0);
            break;
        case 25:
            scrollCommand('Y', 0);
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
        gotoLine(above ? std::min(topLine, lastLine())
                       : std::max(0, std::min(topLine + rowsInView() - 1, lastLine())),
                 false, true);
        caret.column = goalColumn(cell);
    }
    placeCaret();
}

void FileEditor::scrollCommand(char key, int32_t count) {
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
            if (count > 0) shared_.scrollAmount = count & 0xFFFF;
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
        if (std::abs(d) < visibleRows) {
            port_.scrollPixels(0, d * shared_.lineHeight());
        } else {
            port_.invalidateAll();
        }
        port_.updateNow();
    }
    if (viCount != 0) {
        viCount = 0;
        port_.repaintStatus(StatusField::count);
    }
    setVerticalPos();
    caretIntoView();
}

void FileEditor::enterViMode() {
    if (shared_.prefs.viModeNever) return;
    // FIXME: vi mode (its interpreter and state) arrives with the vi commands.
}

}  // namespace qdx
