// Copying the selection into the current buffer, pasting from it, and what the Edit menu offers.

#include <algorithm>
#include <optional>

#include "editor/change_scope.h"
#include "editor/file_editor.h"
#include "store/yank_buffers.h"

namespace qdx {

void FileEditor::yankSelection() {
    dropEmptySelection();
    if (hasSelection()) yankRange(lineSelect ? RangeKind::lines : RangeKind::characters, anchor);
}

bool FileEditor::yankRange(RangeKind kind, TextPos anchorPos) {
    // The store must hold what the window shows, or the yank would copy other text.
    if (!commitLine()) return false;
    BusyCursor busy(port_);
    YankBuffers& buffers = shared_.buffers();
    try {
        if (kind == RangeKind::lines) {
            buffers.yankLines(store, anchorPos.line, caret.line, shared_.currentBuffer);
        } else {
            buffers.yankText(store, caret, anchorPos, shared_.currentBuffer);
        }
    } catch (const FileEditorException& e) {
        return refuse(Operation::yank, e);
    }
    return true;
}

bool FileEditor::paste(PutWhere where) {
    return pasteBuffer(where, shared_.currentBuffer);
}

bool FileEditor::pasteBuffer(PutWhere where, char name) {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    change.beginStep();
    const int32_t linesBefore = store.count();
    changePos = caret;
    // Deleting a selection and inserting the buffer are one undo step.
    change.group();
    dropEmptySelection();
    const bool replacing = hasSelection();
    if (replacing && !deleteSelection(KeepText::no)) return false;
    insertOpen = false;
    shared_.lastInsert.clear();
    BusyCursor busy(port_);
    TextPos result;
    int32_t last = 0;
    const int32_t first = caret.line;
    if (!change.attempt(Operation::paste, [&] {
            result = shared_.buffers().put(store, name, caret, where == PutWhere::after, last);
        }))
        return false;
    if (!result.isSet()) {
        // A selection it replaced stays deleted; with none, nothing changed and the undo step before
        // stays.
        if (replacing) {
            change.commit();
        } else {
            change.rollback();
        }
        refuse(Operation::paste, Reason::emptyBuffer);
        return true;
    }
    const bool countChanged = store.count() != linesBefore;
    moveCaret(result, Move::remember | Move::endInsert | Move::reload);
    if (countChanged) lineOriginal = lineText;  // undoing the line no longer reaches back before the paste
    change.commit();
    afterStoreChange(first, last, countChanged ? Repaint::linesAndBelow : Repaint::lines);
    ensureCaretVisible();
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

bool FileEditor::shiftLines(TextPos a, Shift way) {
    ChangeScope change(*this);
    clearSelection();
    if (!commitLine()) return false;
    changePos = caret;
    a.line = std::max(0, std::min(a.line, lastLine()));
    // The one operation that may stop midway: what was shifted before the stop stays, and one undo
    // takes it all back.
    std::optional<Reason> stopped;
    try {
        if (way == Shift::right) {
            store.shiftRight(a, caret);
        } else {
            store.shiftLeft(a, caret, shared_.tabWidth());
        }
    } catch (const FileEditorException& e) {
        stopped = reasonOf(e);
    }
    if (stopped && !change.changed()) return change.refuse(Operation::shift, *stopped);
    // Stopped midway or not, the working line is the store's now.
    setModifiedClean();
    indentOnly = false;
    const int32_t first = std::min(a.line, caret.line), last = std::max(a.line, caret.line);
    moveCaret(a.line, Column::firstNonBlank(), Move::endInsert | Move::reload);
    change.commit();
    afterStoreChange(first, last, Repaint::lines);
    ensureCaretVisible();
    if (stopped) refuse(Operation::shift, *stopped);
    return true;
}

}  // namespace qdx
