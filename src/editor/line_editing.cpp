// Editing: typing, deleting, breaking and joining lines, deleting a range, and the two undos. Edits
// inside the caret line change only the working copy; edits across lines go through the store, which
// refuses what would break a limit before it changes anything.

#include <algorithm>

#include "editor/change_scope.h"
#include "editor/file_editor.h"
#include "store/yank_buffers.h"

namespace qdx {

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

// Typing over a selection deletes it first, within the change that markChange has just opened. False
// when the deletion was refused.
bool FileEditor::replaceSelection() {
    dropEmptySelection();
    if (!hasSelection()) return true;
    if (!deleteSelection(KeepText::no)) return false;
    markChange(false, "i");
    // The deletion may have moved the caret to another line, which closes a change; this one goes on,
    // or the next character would begin a new undo step and the deleted text could not be undone.
    insertOpen = true;
    return true;
}

// The length of the line that typing goes into once a selection it replaces is deleted.
int64_t FileEditor::lengthAfterReplacing() const {
    if (!hasSelection() || (anchor == caret && !lineSelect)) return static_cast<int64_t>(lineText.size());
    auto length = [&](int32_t line) -> int64_t {
        return line == caret.line ? static_cast<int64_t>(lineText.size()) : store.lineLength(line);
    };
    if (lineSelect) {
        const int32_t first = std::min(anchor.line, caret.line), last = std::max(anchor.line, caret.line);
        if (last < lastLine()) return length(last + 1);
        return first > 0 ? length(first - 1) : 0;
    }
    const TextPos s = std::min(anchor, caret), t = std::max(anchor, caret);
    return std::min<int64_t>(s.column, length(s.line)) + length(t.line) -
           std::min<int64_t>(t.column, length(t.line));
}

void FileEditor::typeChar(char c) {
    if (lengthAfterReplacing() >= MAX_LINE_LENGTH) {
        refuse(Operation::typeChar, Reason::lineTooLong);
        return;
    }
    ChangeScope change(*this);
    markChange(true, "i");
    if (!replaceSelection()) return;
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
    change.commit();
}

void FileEditor::backspace() {
    ChangeScope change(*this);
    const bool wasIndent = indentOnly && !lineDirty;
    markChange(true, "i");
    ChangeRecord& record = shared_.lastInsert;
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
            if (deleteSelection(KeepText::no)) change.commit();
            return;
        }
        clearSelection();  // an empty line selection
    }
    if (caret.column == 0) {
        if (!replaying) {
            if (!joinWithPrevious()) return;
            port_.updateNow();
        }
        change.commit();
        return;
    }
    --caret.column;
    lineText.erase(static_cast<size_t>(caret.column), 1);
    change.commit();
    if (replaying) return;
    redrawTail(0);
    ensureCaretVisible();
}

void FileEditor::deleteChar() {
    ChangeScope change(*this);
    markChange(true, "i");
    insertOpen = false;  // a Delete never continues a recorded change
    dropEmptySelection();
    if (hasSelection()) {
        changePos = caret;
        if (deleteSelection(KeepText::no)) change.commit();
        return;
    }
    if (caret.column == static_cast<int32_t>(lineText.size())) {
        if (joinWithNext()) change.commit();
        return;
    }
    lineText.erase(static_cast<size_t>(caret.column), 1);
    change.commit();
    redrawTail(0);
}

void FileEditor::breakLine() {
    ChangeScope change(*this);
    if (!commitLine()) return;
    markChange(true, "i");
    setModifiedClean();  // the split goes through the store: the working line is current
    if (!replaceSelection()) return;
    shared_.lastInsert += '\r';
    const bool autoIndent = shared_.prefs.autoIndent;
    const int32_t split = caret.line;
    if (!change.attempt(Operation::breakLine, [&] { store.splitLine(split, caret.column, autoIndent); }))
        return;
    // Without endInsert: the recorded change goes on across the break.
    moveCaret(split + 1, autoIndent ? Column::firstNonBlank() : Column::at(0), Move::reload);
    indentOnly = autoIndent;
    change.commit();
    afterStoreChange(split, split + 1, Repaint::linesAndBelow);
    if (!replaying) ensureCaretVisible();
}

bool FileEditor::joinWithNext() {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    markChange(true, "i");
    if (caret.line == lastLine()) return change.refuse(Operation::join, Reason::fileEnd);
    return joinAtCaret(change);
}

bool FileEditor::joinAtCaret(ChangeScope& change) {
    bool joined = false;
    int32_t column = 0;
    if (!change.attempt(Operation::join, [&] { joined = store.joinLines(caret.line, false, 2, column); }))
        return false;
    if (!joined) return change.refuse(Operation::join, Reason::joinTooLong);
    loadLine();  // the caret stays at the joining point
    // The line now holds the next one's text too: Undo Line must not bring back the line without it.
    lineOriginal = lineText;
    change.commit();
    afterStoreChange(caret.line, caret.line, Repaint::linesAndBelow);
    ensureCaretVisible();
    return true;
}

bool FileEditor::joinWithPrevious() {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    markChange(true, "i");
    if (caret.line == 0) return change.refuse(Operation::join, Reason::fileEnd);
    if (!moveCaret(caret.line - 1, Column::end(), Move::endInsert)) return false;
    // Not joinWithNext: its markChange would begin the change again at the joining point.
    return joinAtCaret(change);
}

bool FileEditor::deleteSelection(KeepText keep) {
    dropEmptySelection();
    if (!hasSelection()) return true;
    ChangeScope change(*this);
    endSelectionOffer();
    toggleSelection();
    if (!deleteRange(anchor, lineSelect ? RangeKind::lines : RangeKind::characters, keep)) return false;
    anchor = TextPos::unset();
    lineSelect = false;
    change.commit();
    return true;
}

bool FileEditor::deleteRange(TextPos anchorPos, RangeKind kind, KeepText keep) {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    setModifiedClean();
    indentOnly = false;
    changePos = caret;
    const bool lines = kind == RangeKind::lines;
    const bool oneRow = anchorPos.line == caret.line && !lines;
    // Where the caret goes after a deletion of characters, the range's start within its line.
    TextPos start = std::min(caret, anchorPos);
    start.column = std::max(0, std::min(start.column, store.lineLength(start.line)));
    {
        BusyCursor busy(port_);
        YankBuffers& buffers = shared_.buffers();
        const char name = shared_.currentBuffer;
        bool done;
        if (lines) {
            // Whole lines always go to the clipboard as well when no buffer is chosen.
            done = change.attempt(Operation::deleteLines, [&] {
                buffers.deleteLines(store, anchorPos.line, caret.line, name, true);
            });
        } else {
            done = change.attempt(Operation::deleteText, [&] {
                buffers.deleteText(store, caret, anchorPos, name, keep == KeepText::yes);
            });
        }
        if (!done) return false;
        if (lines) {
            moveCaret(std::min(start.line, lastLine()), Column::firstNonBlank(),
                      Move::endInsert | Move::reload);
            lineOriginal = lineText;
        } else {
            moveCaret(start, Move::endInsert | Move::reload);
            // The line now holds the rest of another: Undo Line must not bring back the line without it.
            if (!oneRow) lineOriginal = lineText;
        }
    }
    change.commit();
    afterStoreChange(caret.line, caret.line, oneRow ? Repaint::lines : Repaint::linesAndBelow);
    ensureCaretVisible();
    return true;
}

bool FileEditor::undoLine() {
    ChangeScope change(*this);
    clearSelection();
    const int32_t cell = caretCell();
    change.beginStep();
    // The working line's edits are discarded, not committed. A refusal reaches the window's guard.
    store.setLine(caret.line, lineOriginal);
    change.commit();
    moveCaret(caret.line, Column::goalFrom(cell), Move::reload);  // the caret keeps its cell
    afterStoreChange(caret.line, caret.line, Repaint::lines);
    placeCaret();
    setModifiedClean();
    return true;
}

bool FileEditor::undoChange() {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    if (store.undoLog().isEmpty()) return change.refuse(Operation::undoChange, Reason::nothingToUndo);
    TextPos before;
    {
        BusyCursor busy(port_);
        clearSelection();
        indentOnly = false;
        setModifiedClean();
        before = caret;
        store.undo();
    }
    // Undo cannot be taken back: what follows only reads the store.
    change.commit();
    if (topLine >= store.count()) topLine = store.count() - 1;
    // The caret's line may now be beyond the end: nothing is written back (lineDirty and indentOnly
    // are clear).
    moveCaret(TextPos(changePos.column, std::max(0, std::min(changePos.line, lastLine()))),
              Move::endInsert | Move::reload);
    // Even on the same line: its text before the undone change may hold text that is now back on
    // lines of its own, which undoing the line would bring in twice.
    lineOriginal = lineText;
    // gotoLine ends the recorded change only when the line changes; an undo always ends it, or the
    // next typing would add to the undone change and a second undo would bring it back.
    insertOpen = false;
    changePos = before;  // a second undo returns the caret to where the first was asked for
    afterStoreChange(caret.line, caret.line, Repaint::all);
    ensureCaretVisible();
    return true;
}

}  // namespace qdx
