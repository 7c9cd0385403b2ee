// Copying the selection into the current buffer, pasting from it, and what the Edit menu offers.

#include <algorithm>

#include "editor/change_scope.h"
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

bool FileEditor::paste(int flag) {
    return pasteBuffer(flag, shared_.currentBuffer);
}

bool FileEditor::pasteBuffer(int flag, char name) {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    change.beginStep();
    const int32_t linesBefore = store.count();
    changePos = caret;
    // Deleting a selection and inserting the buffer are one undo step.
    change.group();
    dropEmptySelection();
    if (hasSelection() && !deleteSelection(false)) return false;
    insertOpen = false;
    shared_.lastInsert.clear();
    BusyCursor busy(port_);
    TextPos result;
    int32_t lastLine = 0;
    try {
        result = shared_.buffers().put(store, name, caret, flag != 0, lastLine);
    } catch (const FileEditorException& e) {
        change.rollback();
        port_.message(e.cause() == FileEditorException::lineTooLong
                          ? "Paste would overflow line."
                          : "Paste would exceed\nmaximum line limit.",
                      "Error", Icon::error);
        return false;
    }
    loadLine();
    if (!result.isSet()) {
        change.commit();
        port_.beep(BeepKind::standard);
        return true;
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
    change.commit();
    ensureCaretVisible();
    port_.repaintStatus(StatusField::modified);
    setVerticalRange();
    return true;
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

void FileEditor::shiftLines(TextPos a, bool right) {
    ChangeScope change(*this);
    clearSelection();
    if (!commitLine()) return;
    changePos = caret;
    a.line = std::max(0, std::min(a.line, lastLine()));
    const char* stopped = nullptr;
    try {
        if (right) {
            store.shiftRight(a, caret);
        } else {
            store.shiftLeft(a, caret, shared_.tabWidth());
        }
    } catch (const FileEditorException& e) {
        stopped = e.cause() == FileEditorException::lineTooLong ? "Shift would overflow line."
                                                                : "Shift would overflow\nthe undo stack.";
    }
    if (stopped && !change.changed()) {
        change.rollback();
        port_.message(stopped, "Error", Icon::error);
        return;
    }
    // Stopped midway or not, the working line is the store's now.
    loadLine();
    setModifiedClean();
    indentOnly = false;
    const int32_t first = std::min(a.line, caret.line), last = std::max(a.line, caret.line);
    std::string text;
    for (int32_t line = first; line <= last; ++line) {
        store.readLine(line, text);
        const int32_t w = extent(text);
        if (w > maxLineWidth) {
            maxLineWidth = w;
            setHorizontalRange();
        }
    }
    const int32_t lh = shared_.lineHeight();
    const int32_t top = std::max(first, topLine) - topLine,
                  bottom = std::min(last, topLine + visibleRows) - topLine;
    if (bottom >= top) {
        port_.invalidate(Rect{0, top * lh + SharedState::topMargin, port_.clientSize().width,
                              (bottom + 1) * lh + SharedState::topMargin});
    }
    gotoLine(a.line, false, true);
    caret.column = static_cast<int32_t>(indentationLength(lineText));
    goalCell = 0;
    change.commit();
    ensureCaretVisible();
    // What was shifted before the stop stays, and one undo takes it all back.
    if (stopped) port_.message(stopped, "Error", Icon::error);
}

}  // namespace qdx
