// Searching in a window: the window's find, replacing the selection and finding the next match,
// replacing every match in the file, and the regular-expression dialog with its history. Each operation
// compiles its own pattern; nothing compiled outlives it.

#include "editor/find_replace.h"

#include <algorithm>

#include "editor/change_scope.h"
#include "editor/file_editor.h"
#include "search/store_search.h"

namespace qdx {

void SearchState::addToHistory(const std::string& text) {
    if (text.empty()) return;
    history.erase(std::remove(history.begin(), history.end(), text), history.end());
    history.insert(history.begin(), text);
    if (history.size() > kHistory) history.pop_back();
}

void takeSearchNotice(SearchState& state, const SearchNotice& notice) {
    state.pattern = notice.findText;
    state.addToHistory(notice.findText);
    state.replaceText = notice.replaceText;
    state.forward = notice.down;
}

bool fitsInALine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool FileEditor::findInWindow(bool forward, const std::string& text) {
    if (text.empty()) return refuse(Operation::find, Reason::emptyPattern);
    Pattern pattern(text);
    const int16_t status = pattern.status();
    if (status == Pattern::tooLong) return refuse(Operation::find, Reason::patternTooLong, text);
    if (status != Pattern::ok) return refuse(Operation::find, Reason::badPattern, text);
    BusyCursor busy(port_);
    // Caret moves and the working line written back: all of it, or the window as it was.
    ChangeScope change(*this);
    TextPos pos = caret;
    // Down, a match at the caret is the one found last time.
    if (forward && caret.column < static_cast<int32_t>(lineText.size())) ++pos.column;
    if (!commitLine()) return false;
    int length = 0;
    if (!findInStore(store, pattern, pos, length, forward, true)) {
        change.commit();
        return refuse(Operation::find, Reason::noMatch, text);
    }
    clearSelection();
    port_.updateNow();
    if (!moveCaret(pos, Move::remember | Move::endInsert)) return false;
    if (!viOperatorPending()) {
        // A match of nothing counts one character, which may lie past the line's end.
        anchor =
            TextPos(std::min<int32_t>(pos.column + length, static_cast<int32_t>(lineText.size())), pos.line);
        if (pos.line >= topLine - 2 && pos.line <= topLine + visibleRows) toggleSelection();
        ensureCaretVisible();
    }
    change.commit();
    return true;
}

bool FileEditor::replaceSelectionWith(const std::string& replacement) {
    ChangeScope change(*this);
    if (!deleteSelection(KeepText::no)) return false;
    if (lineText.size() + replacement.size() > static_cast<size_t>(MAX_LINE_LENGTH))
        return change.refuse(Operation::replace, Reason::lineTooLong);
    lineText.insert(static_cast<size_t>(caret.column), replacement);
    if (!lineDirty) {
        lineDirty = true;
        port_.repaintStatus(StatusField::modified);
    }
    // The deletion began the undo step; the inserted text joins it.
    if (!commitLine()) return false;
    goalCell = 0;
    caret.column += static_cast<int32_t>(replacement.size());
    change.commit();
    afterStoreChange(caret.line, caret.line, Repaint::lines);
    placeCaret();
    return true;
}

// A find of a pattern that matched nothing selects the character there; replacing that character would
// lose it, so the replacement goes in before it instead.
void FileEditor::selectNothingForAnEmptyMatch(const std::string& text) {
    if (!hasSelection() || lineSelect || anchor.line != caret.line) return;
    const int32_t start = std::min(anchor.column, caret.column);
    if (std::max(anchor.column, caret.column) != start + 1 || start > static_cast<int32_t>(lineText.size()))
        return;
    int length = 0;
    int consumed = 0;
    if (Pattern(text).find(lineText, start, length, consumed) != start || consumed != 0) return;
    clearSelection();
    moveCaret(caret.line, Column::at(start), Move::plain);
}

void FileEditor::replaceAndFindNext(const std::string& replacement, const std::string& text) {
    if (!fitsInALine(replacement)) {
        refuse(Operation::replace, Reason::lineBreak);
        return;
    }
    // The replacement and the search are one command: a failure in either leaves the window as it was.
    ChangeScope change(*this);
    dropEmptySelection();
    const bool selected = hasSelection();
    selectNothingForAnEmptyMatch(text);
    if (selected && !replaceSelectionWith(replacement)) return;
    // Down, whatever the search direction: the replacing goes on towards the file's end.
    findInWindow(true, text);
    change.commit();
}

void FileEditor::replaceAll(const std::string& replacement, const std::string& text) {
    Pattern pattern(text);
    const int16_t status = pattern.status();
    if (status == Pattern::tooLong) {
        refuse(Operation::replaceAll, Reason::patternTooLong);
        return;
    }
    if (status != Pattern::ok) {
        refuse(Operation::replaceAll, Reason::badPattern, text);
        return;
    }
    if (!fitsInALine(replacement)) {
        refuse(Operation::replaceAll, Reason::lineBreak);
        return;
    }
    int32_t count = 0;
    std::optional<Reason> stopped;
    {
        BusyCursor busy(port_);
        ChangeScope change(*this);
        if (!commitLine()) return;
        changePos = caret;
        // A limit met midway stops the replacing; what was replaced stays, for one undo to take back.
        try {
            count = store.substituteAll(pattern, replacement);
        } catch (const FileEditorException& e) {
            stopped = reasonOf(e);
        }
        if (!stopped && count == 0) {
            change.commit();
            refuse(Operation::replaceAll, Reason::noMatch);
            return;
        }
        afterWholeFileChange();
        change.commit();
        afterStoreChange(caret.line, caret.line, Repaint::all);
    }
    if (stopped) {
        refuse(Operation::replaceAll, *stopped);
    } else {
        port_.message(std::to_string(count) + " substitutions made.", "Replace Results", Icon::information);
    }
}

void FileEditor::afterWholeFileChange() {
    clearSelection();
    // The caret line may have changed under the working line: it is read again, not written back.
    setModifiedClean();
    indentOnly = false;
    moveCaret(caret.line, Column::at(0), Move::reload);
    lineOriginal = lineText;
    measureAllLines();
    placeCaret();
}

bool FileEditor::searchDialog() {
    SearchState& search = shared_.search;
    const std::optional<std::string> text =
        port_.askSearchPattern(search.pattern, search.history, search.dialogRect);
    if (!text) return false;
    search.pattern = *text;
    search.addToHistory(*text);
    return true;
}

}  // namespace qdx
