// Small window operations vi mode's commands are built from: the record of the last change, selecting
// a range, and the line edits that only vi offers (joining several lines, opening a line, toggling
// case). Each edit goes through the change door, all or nothing.

#include <algorithm>

#include "editor/change_scope.h"
#include "editor/file_editor.h"

namespace qdx {

void FileEditor::recordChange(std::string_view keys, bool open) {
    shared_.lastInsert = keys;
    insertOpen = open;
}

void FileEditor::closeChange() {
    insertOpen = false;
}

void FileEditor::selectFrom(TextPos from) {
    clearSelection();
    from.line = std::clamp(from.line, 0, lastLine());
    from.column = std::clamp(from.column, 0, static_cast<int32_t>(textOf(from.line).size()));
    anchor = from;
    toggleSelection();
}

void FileEditor::setReplaying(bool on) {
    replaying = on;
}

void FileEditor::resetUndoLine() {
    lineOriginal = lineText;
}

bool FileEditor::joinCaretLines(int32_t n) {
    ChangeScope change(*this);
    clearSelection();
    if (n < 2) return true;
    if (int64_t(caret.line) + n > store.count()) return refuse();
    if (!commitLine()) return false;
    setModifiedClean();  // the join goes through the store: the working line is current
    indentOnly = false;
    const int32_t linesBefore = store.count();
    int32_t column = caret.column;
    bool complete = false;
    if (!change.attempt(Operation::joinCaretLines,
                        [&] { complete = store.joinLines(caret.line, true, n, column); }))
        return false;
    // Nothing joined: no change, and the undo step before it stays.
    if (store.count() == linesBefore) return change.refuse(Operation::joinCaretLines, Reason::joinTooLong);
    changePos = caret;
    moveCaret(caret.line, Column::at(column), Move::reload);
    // The lines joined into this one are gone from the store: Undo Line must not bring back the line
    // without them.
    resetUndoLine();
    change.commit();
    afterStoreChange(caret.line, caret.line, Repaint::linesAndBelow);
    if (!replaying) ensureCaretVisible();
    if (!complete) refuse(Operation::joinCaretLines, Reason::joinTooLong);
    return true;
}

bool FileEditor::openLine(PutWhere where) {
    ChangeScope change(*this);
    clearSelection();
    if (!commitLine()) return false;
    setModifiedClean();
    indentOnly = false;
    const bool autoIndent = shared_.prefs.autoIndent;
    const bool below = where == PutWhere::after;
    const int32_t opened = below ? caret.line + 1 : caret.line;
    changePos = caret;
    if (!change.attempt(Operation::openLine, [&] { store.openLine(caret, below ? 'F' : 'B', autoIndent); }))
        return false;
    // Without endInsert: the change goes on into the text typed on the new line.
    moveCaret(opened, autoIndent ? Column::firstNonBlank() : Column::at(0), Move::reload);
    resetUndoLine();
    indentOnly = autoIndent;
    change.commit();
    afterStoreChange(opened, opened, Repaint::linesAndBelow);
    if (!replaying) ensureCaretVisible();
    return true;
}

bool FileEditor::toggleCase(int32_t n) {
    ChangeScope change(*this);
    clearSelection();
    const int64_t end = int64_t(caret.column) + n;
    if (n < 0 || end > static_cast<int64_t>(lineText.size())) return refuse();
    if (!commitLine()) return false;
    change.beginStep();
    changePos = caret;
    for (size_t i = static_cast<size_t>(caret.column); i < static_cast<size_t>(end); ++i) {
        char& c = lineText[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    markChange(false, nullptr);
    if (!commitLine()) return false;
    resetUndoLine();
    change.commit();
    redrawTail(0);
    moveCaret(TextPos(static_cast<int32_t>(end), caret.line), Move::plain);
    ensureCaretVisible();
    return true;
}

}  // namespace qdx
