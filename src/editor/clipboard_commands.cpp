// Copying the selection into the current buffer, pasting from it, and what the Edit menu offers.

#include <algorithm>

#include "editor/file_editor.h"
#include "store/yank_buffers.h"

namespace qdx {

void FileEditor::yankSelection() {
    dropEmptySelection();
    if (hasSelection()) yankRange(lineSelect, anchor);
}

void FileEditor::yankRange(bool lines, TextPos anchorPos) {
    commitLine();
    BusyCursor busy(port_);
    YankBuffers& buffers = shared_.buffers();
    try {
        if (lines) {
            buffers.yankLines(store, anchorPos.line, caret.line, shared_.currentBuffer);
        } else {
            buffers.yankText(store, caret, anchorPos, shared_.currentBuffer);
        }
    } catch (const FileEditorException&) {
        port_.message("The yank would\noverflow the buffer.", "Error", Icon::error);
    }
}

void FileEditor::paste(int flag) {
    commitLine();
    if (!store.groupUndo) store.undoLog().clear(true);
    const int32_t linesBefore = store.count();
    changePos = caret;
    // Deleting a selection and inserting the buffer are one undo step.
    store.groupUndo = true;
    dropEmptySelection();
    if (hasSelection()) deleteSelection(false);
    insertOpen = false;
    shared_.lastInsert.clear();
    BusyCursor busy(port_);
    TextPos result;
    int32_t lastLine = 0;
    try {
        result = shared_.buffers().put(store, shared_.currentBuffer, caret, flag != 0, lastLine);
    } catch (const FileEditorException& e) {
        port_.message(e.cause() == FileEditorException::lineTooLong
                          ? "Paste would overflow line."
                          : "Paste would exceed\nmaximum line limit.",
                      "Error", Icon::error);
        store.groupUndo = false;
        return;
    } catch (...) {
        store.groupUndo = false;
        throw;
    }
    store.groupUndo = false;
    loadLine();
    if (!result.isSet()) {
        port_.beep(BeepKind::standard);
        return;
    }
    const bool countChanged = store.count() != linesBefore;
    if (countChanged) {
        invalidateFromCaretRow();
    } else {
        const int32_t y = caretRow() * shared_.lineHeight() + SharedState::topMargin;
        port_.invalidate(Rect{0, y, port_.clientSize().width, y + shared_.lineHeight()});
    }
    std::string text;
    for (int32_t line = caret.line; line <= lastLine; ++line) {
        store.readLine(line, text);
        const int32_t w = extent(text);
        if (w > maxLineWidth) {
            maxLineWidth = w;
            setHorizontalRange();
        }
    }
    goalCell = 0;
    caret.column = result.column;
    gotoLine(result.line, true, true);
    // The working line came from the store before the move, so it is current either way.
    if (countChanged) lineOriginal = lineText;  // undoing the line no longer reaches back before the paste
    ensureCaretVisible();
    port_.repaintStatus(StatusField::modified);
    setVerticalRange();
}

FileEditor::EditMenu FileEditor::enableEditMenu() {
    EditMenu m;
    m.undoLine = lineText != lineOriginal;
    commitLine();
    m.undo = !store.undoLog().isEmpty();
    m.paste = shared_.clipboard().canOpen() && shared_.clipboard().hasText();
    dropEmptySelection();
    m.cutCopyDelete = hasSelection();
    return m;
}

void FileEditor::keypadCommand(Key key) {
    if (key == Key::keypadMultiply) {
        // As vi Y: the caret line into the current buffer.
        yankRange(true, caret);
        insertOpen = false;
    } else if (key == Key::keypadPlus) {
        // As vi p: the current buffer after the caret.
        clearSelection();
        paste(1);
        shared_.lastInsert = "p";
    } else {
        insertOpen = false;
        markChange(false, "i");
        deleteRange(caret, true, true);
        insertOpen = false;
    }
}

}  // namespace qdx
