// Editing: typing, deleting, breaking and joining lines, deleting a range, and the two undos. Edits
// inside the caret line change only the working copy; edits across lines go through the store, which
// refuses what would break a limit before it changes anything.

#include <algorithm>

#include "editor/change_scope.h"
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

// Typing over a selection deletes it first, within the change that markChange has just opened. False
// when the deletion was refused.
bool FileEditor::replaceSelection() {
    dropEmptySelection();
    if (!hasSelection()) return true;
    if (!deleteSelection(false)) return false;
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
        port_.message("Line too long.", "Error", Icon::warning);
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
            if (deleteSelection(false)) change.commit();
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
        if (deleteSelection(false)) change.commit();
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
    invalidateFromCaretRow();
    const bool autoIndent = shared_.prefs.autoIndent;
    try {
        store.splitLine(caret.line, caret.column, autoIndent);
    } catch (const FileEditorException& e) {
        change.rollback();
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
    change.commit();
    setVerticalRange();
    if (!replaying) ensureCaretVisible();
    port_.repaintStatus(StatusField::modified);
}

bool FileEditor::joinWithNext() {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    markChange(true, "i");
    if (caret.line == lastLine()) {
        port_.beep(BeepKind::exclamation);
        return false;
    }
    return joinAtCaret(change);
}

bool FileEditor::joinAtCaret(ChangeScope& change) {
    const char* refusal = nullptr;
    try {
        int32_t column = 0;
        if (!store.joinLines(caret.line, false, 2, column)) refusal = "Join would result in line overflow.";
    } catch (const FileEditorException&) {
        refusal = "Join would overflow the undo stack.";
    }
    if (refusal) {
        change.rollback();
        port_.message(refusal, "Error", Icon::error);
        return false;
    }
    loadLine();  // the caret stays at the joining point
    change.commit();
    invalidateFromCaretRow();
    updateWidth();
    setVerticalRange();
    ensureCaretVisible();
    port_.repaintStatus(StatusField::modified);
    return true;
}

bool FileEditor::joinWithPrevious() {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    markChange(true, "i");
    if (caret.line == 0) {
        port_.beep(BeepKind::exclamation);
        return false;
    }
    gotoLine(caret.line - 1, false, true);
    caret.column = static_cast<int32_t>(lineText.size());
    goalCell = 0;
    // Not joinWithNext: its markChange would begin the change again at the joining point.
    return joinAtCaret(change);
}

bool FileEditor::deleteSelection(bool keep) {
    dropEmptySelection();
    if (!hasSelection()) return true;
    ChangeScope change(*this);
    endSelectionOffer();
    toggleSelection();
    if (!deleteRange(anchor, lineSelect, keep)) return false;
    anchor = TextPos::unset();
    lineSelect = false;
    change.commit();
    return true;
}

namespace {

const char* deletionRefusal(const FileEditorException& e, bool lines) {
    if (lines) {
        return e.cause() == FileEditorException::undoFull ? "This action would\noverflow the undo stack."
                                                          : "This action would\noverflow the buffer.";
    }
    switch (e.cause()) {
        case FileEditorException::bufferFull:
            return "This action would overflow the buffer.";
        case FileEditorException::undoFull:
            return "This action would overflow the undo stack.";
        case FileEditorException::lineTooLong:
            return "This action would result in line overflow.";
        case FileEditorException::tooManyLines:
            break;
    }
    return nullptr;
}

}  // namespace

bool FileEditor::deleteRange(TextPos anchorPos, bool lines, bool keep) {
    ChangeScope change(*this);
    if (!commitLine()) return false;
    setModifiedClean();
    indentOnly = false;
    changePos = caret;
    const bool oneRow = anchorPos.line == caret.line && !lines;
    // Where the caret goes after a deletion of characters, the range's start within its line.
    TextPos start = std::min(caret, anchorPos);
    start.column = std::max(0, std::min(start.column, store.lineLength(start.line)));
    {
        BusyCursor busy(port_);
        YankBuffers& buffers = shared_.buffers();
        try {
            if (lines) {
                // Whole lines always go to the clipboard as well when no buffer is chosen.
                buffers.deleteLines(store, anchorPos.line, caret.line, shared_.currentBuffer, true);
            } else {
                buffers.deleteText(store, caret, anchorPos, shared_.currentBuffer, keep);
            }
        } catch (const FileEditorException& e) {
            change.rollback();
            if (const char* text = deletionRefusal(e, lines)) port_.message(text, "Error", Icon::error);
            return false;
        }
        if (lines) {
            const int32_t line = std::min(std::min(caret.line, anchorPos.line), lastLine());
            gotoLine(line, false, true);
            loadLine();
            lineOriginal = lineText;
            caret.column = static_cast<int32_t>(indentationLength(lineText));
        } else {
            gotoLine(start.line, false, true);
            caret.column = start.column;
            loadLine();
        }
        goalCell = 0;
    }
    change.commit();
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
    return true;
}

bool FileEditor::undoLine() {
    ChangeScope change(*this);
    clearSelection();
    const int32_t cell = caretCell();
    const int32_t oldCells = extent(lineText) / shared_.charWidth();
    change.beginStep();
    // The working line's edits are discarded, not committed. A refusal reaches the window's guard.
    store.setLine(caret.line, lineOriginal);
    loadLine();
    change.commit();
    goalCell = 0;
    caret.column = 0;
    redrawTail(oldCells);
    caret.column = goalColumn(cell);
    placeCaret();
    setModifiedClean();
    return true;
}

bool FileEditor::undoChange() {
    ChangeScope change(*this);
    if (!commitLine()) return false;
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
    // Undo cannot be taken back: what follows only reads the store.
    change.commit();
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
