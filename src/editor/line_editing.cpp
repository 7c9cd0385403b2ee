// Editing: typing, deleting, breaking and joining lines, deleting a range, and the two undos. Edits
// inside the caret line change only the working copy; edits across lines go through the store, which
// refuses what would break a limit before it changes anything.

#include <algorithm>

#include "editor/file_editor.h"
#include "store/yank_buffers.h"

namespace qdx {

void FileEditor::invalidateFromCaretRow() {
    const int32_t row = std::max<int32_t>(-2, std::min<int32_t>(caretRow(), visibleRows + 2));
    const int32_t y = row * shared_.lineHeight() + SharedState::topMargin;
    const Size client = port_.clientSize();
    port_.invalidate(Rect{0, y, client.width, std::max(y, client.height)});
}

void FileEditor::updateWidth() {
    const int32_t w = extent(lineText);
    if (w > maxLineWidth) {
        maxLineWidth = w;
        setHorizontalRange();
    }
}

void FileEditor::setModifiedClean() {
    if (lineDirty) {
        lineDirty = false;
        port_.repaintStatus(StatusField::modified);
    }
}

// Typing over a selection deletes it first, within the change that markChange has just opened.
void FileEditor::replaceSelection() {
    dropEmptySelection();
    if (!hasSelection()) return;
    deleteSelection(false);
    markChange(false, "i");
    // The deletion may have moved the caret to another line, which closes a change; this one goes on,
    // or the next character would begin a new undo step and the deleted text could not be undone.
    insertOpen = true;
}

void FileEditor::typeChar(char c) {
    if (lineText.size() >= static_cast<size_t>(MAX_LINE_LENGTH)) {
        port_.message("Line too long.", "Error", Icon::warning);
        return;
    }
    markChange(true, "i");
    replaceSelection();
    shared_.lastInsert += c;
    lineText.insert(static_cast<size_t>(caret.column), 1, c);
    if (replaying) {
        if (caret.line >= topLine - 1 && caret.line <= topLine + visibleRows + 1) {
            const int32_t y = caretRow() * shared_.lineHeight() + SharedState::topMargin;
            const int32_t x = (caret.column - leftCell) * shared_.charWidth() + SharedState::leftMargin;
            port_.invalidate(Rect{x, y, std::max(x, port_.clientSize().width), y + shared_.lineHeight()});
        }
        ++caret.column;
    } else {
        redrawTail(0);
        ++caret.column;
        ensureCaretVisible();
    }
    updateWidth();
}

void FileEditor::backspace() {
    const bool wasIndent = indentOnly && !lineDirty;
    markChange(true, "i");
    std::string& record = shared_.lastInsert;
    if (!record.empty()) {
        if (wasIndent) {
            record += '\b';  // the indentation was never typed, so a replay must remove it too
        } else {
            record.pop_back();
            if (record.empty()) insertOpen = false;
        }
    } else {
        insertOpen = false;
    }
    dropEmptySelection();
    if (hasSelection()) {
        if (!(anchor == caret)) {
            deleteSelection(false);
            return;
        }
        clearSelection();  // an empty line selection
    }
    if (caret.column == 0) {
        if (!replaying) {
            joinWithPrevious();
            port_.updateNow();
        }
        return;
    }
    --caret.column;
    lineText.erase(static_cast<size_t>(caret.column), 1);
    if (replaying) return;
    redrawTail(0);
    ensureCaretVisible();
}

void FileEditor::deleteChar() {
    markChange(true, "i");
    insertOpen = false;  // a Delete never continues a recorded change
    dropEmptySelection();
    if (hasSelection()) {
        changePos = caret;
        deleteSelection(false);
        return;
    }
    if (caret.column == static_cast<int32_t>(lineText.size())) {
        joinWithNext();
        return;
    }
    lineText.erase(static_cast<size_t>(caret.column), 1);
    redrawTail(0);
}

void FileEditor::breakLine() {
    commitLine();
    markChange(true, "i");
    setModifiedClean();  // the split goes through the store: the working line is current
    replaceSelection();
    shared_.lastInsert += '\r';
    invalidateFromCaretRow();
    const bool autoIndent = shared_.prefs.autoIndent;
    try {
        store.splitLine(caret.line, caret.column, autoIndent);
    } catch (const FileEditorException& e) {
        if (e.cause() == FileEditorException::tooManyLines) {
            port_.message("Maximum number of lines reached.", "Error", Icon::error);
        } else {
            port_.message("This line break would\noverflow the undo stack.", "Error", Icon::error);
        }
        return;
    }
    loadLine();
    gotoLine(caret.line + 1, false, false);  // the recorded change goes on across the break
    if (autoIndent) {
        caret.column = static_cast<int32_t>(indentationLength(lineText));
        indentOnly = true;
    } else {
        caret.column = 0;
    }
    goalCell = 0;
    setVerticalRange();
    if (!replaying) ensureCaretVisible();
    port_.repaintStatus(StatusField::modified);
}

void FileEditor::joinWithNext() {
    commitLine();
    markChange(true, "i");
    if (caret.line == lastLine()) {
        port_.beep(BeepKind::exclamation);
        return;
    }
    joinAtCaret();
}

void FileEditor::joinAtCaret() {
    try {
        int32_t column = 0;
        if (!store.joinLines(caret.line, false, 2, column)) {
            port_.message("Join would result in line overflow.", "Error", Icon::error);
        }
    } catch (const FileEditorException&) {
        port_.message("Join would overflow the undo stack.", "Error", Icon::error);
    }
    loadLine();  // the caret stays at the joining point
    invalidateFromCaretRow();
    updateWidth();
    setVerticalRange();
    ensureCaretVisible();
    port_.repaintStatus(StatusField::modified);
}

void FileEditor::joinWithPrevious() {
    commitLine();
    markChange(true, "i");
    if (caret.line == 0) {
        port_.beep(BeepKind::exclamation);
        return;
    }
    gotoLine(caret.line - 1, false, true);
    caret.column = static_cast<int32_t>(lineText.size());
    goalCell = 0;
    // Not joinWithNext: its markChange would begin the change again at the joining point.
    joinAtCaret();
}

void FileEditor::deleteSelection(bool keep) {
    dropEmptySelection();
    if (!hasSelection()) return;
    endSelectionOffer();
    // Erased first: a refused deletion repaints nothing, and the selection goes all the same.
    toggleSelection();
    deleteRange(anchor, lineSelect, keep);
    anchor = TextPos::unset();
    lineSelect = false;
}

void FileEditor::deleteRange(TextPos anchorPos, bool lines, bool keep) {
    commitLine();
    setModifiedClean();
    indentOnly = false;
    changePos = caret;
    const bool oneRow = anchorPos.line == caret.line && !lines;
    {
        BusyCursor busy(port_);
        YankBuffers& buffers = shared_.buffers();
        if (lines) {
            try {
                // Whole lines always go to the clipboard as well when no buffer is chosen.
                buffers.deleteLines(store, anchorPos.line, caret.line, shared_.currentBuffer, true);
            } catch (const FileEditorException& e) {
                port_.message(e.cause() == FileEditorException::undoFull
                                  ? "This action would\noverflow the undo stack."
                                  : "This action would\noverflow the buffer.",
                              "Error", Icon::error);
                return;
            }
            const int32_t line = std::min(std::min(caret.line, anchorPos.line), lastLine());
            gotoLine(line, false, true);
            loadLine();
            lineOriginal = lineText;
            caret.column = static_cast<int32_t>(indentationLength(lineText));
            goalCell = 0;
        } else {
            try {
                buffers.deleteText(store, caret, anchorPos, shared_.currentBuffer, keep);
            } catch (const FileEditorException& e) {
                const char* text = nullptr;
                switch (e.cause()) {
                    case FileEditorException::bufferFull:
                        text = "This action would overflow the buffer.";
                        break;
                    case FileEditorException::undoFull:
                        text = "This action would overflow the undo stack.";
                        break;
                    case FileEditorException::lineTooLong:
                        text = "This action would result in line overflow.";
                        break;
                    case FileEditorException::tooManyLines:
                        break;
                }
                if (text) port_.message(text, "Error", Icon::error);
                return;
            }
            if (caret.line > anchorPos.line) {
                gotoLine(anchorPos.line, false, true);
                caret.column = anchorPos.column;
            } else if (caret.line == anchorPos.line) {
                caret.column = std::min(caret.column, anchorPos.column);
            }
            goalCell = 0;
            loadLine();
        }
    }
    const Size client = port_.clientSize();
    const int32_t lh = shared_.lineHeight();
    const int32_t y = (caret.line >= topLine - 2 && caret.line <= topLine + visibleRows + 1)
                          ? caretRow() * lh + SharedState::topMargin
                          : 0;
    port_.invalidate(Rect{0, y, client.width, oneRow ? y + lh : std::max(y, client.height)});
    updateWidth();
    setVerticalRange();
    ensureCaretVisible();
    port_.repaintStatus(StatusField::modified);
}

bool FileEditor::undoLine() {
    clearSelection();
    const int32_t cell = caretCell();
    const int32_t oldCells = extent(lineText) / shared_.charWidth();
    if (!store.groupUndo) store.undoLog().clear(true);
    store.setLine(caret.line, lineOriginal);  // the working line's edits are discarded, not committed
    loadLine();
    goalCell = 0;
    caret.column = 0;
    redrawTail(oldCells);
    caret.column = goalColumn(cell);
    placeCaret();
    setModifiedClean();
    return true;
}

bool FileEditor::undoChange() {
    commitLine();
    if (store.undoLog().isEmpty()) {
        port_.beep(BeepKind::standard);
        return false;
    }
    TextPos before;
    {
        BusyCursor busy(port_);
        clearSelection();
        indentOnly = false;
        setModifiedClean();
        before = caret;
        store.undo();
    }
    if (topLine >= store.count()) topLine = store.count() - 1;
    // The caret's line may now be beyond the end: gotoLine writes nothing back (lineDirty and indentOnly
    // are clear) and, when the line differs, gives lineOriginal the text of the line it goes to.
    gotoLine(std::max(0, std::min(changePos.line, lastLine())), false, true);
    // gotoLine ends the recorded change only when the line changes; an undo always ends it, or the
    // next typing would add to the undone change and a second undo would bring it back.
    insertOpen = false;
    caret.column = std::max(0, std::min<int32_t>(changePos.column, store.lineLength(caret.line)));
    goalCell = 0;
    loadLine();
    changePos = before;  // a second undo returns the caret to where the first was asked for
    port_.invalidateAll();
    ensureCaretVisible();
    setVerticalRange();
    return true;
}

}  // namespace qdx
