// What the frame's commands do to the active window: the Edit menu's clipboard commands, the context
// menu's buffer choice, put and shifts, the keypad's line commands, Go To Line and Match Delim, Info,
// Find Next and Find Previous, and the buttons of the find and replace dialogs. The frame only finds
// the window and calls these.

#include <string>

#include "editor/change_scope.h"
#include "editor/file_editor.h"

namespace qdx {

void FileEditor::menuCut() {
    chooseBuffer(0);
    deleteSelection(KeepText::yes);
}

void FileEditor::menuCopy() {
    chooseBuffer(0);
    yankSelection();
}

void FileEditor::menuPaste() {
    chooseBuffer(0);
    paste(PutWhere::before);
}

void FileEditor::menuDelete() {
    chooseBuffer(0);
    deleteSelection(KeepText::no);
}

void FileEditor::chooseBuffer(char name) {
    shared_.currentBuffer = name;
    port_.repaintStatus(StatusField::buffer);
}

void FileEditor::putAfterCaret() {
    runViKeys("p");
}

void FileEditor::yankCaretLine() {
    runViKeys("Y");
}

void FileEditor::deleteCaretLine() {
    // Failed, the typing before it is still being recorded, as if the key had never come.
    ChangeScope change(*this);
    // The deletion is a change of its own, not part of what was being typed.
    insertOpen = false;
    if (runViKeys("dd")) change.commit();  // the second d only once the first was accepted
}

void FileEditor::goToLine(int32_t n) {
    if (n < 0) {
        refuse(Operation::goToLine, Reason::negativeLine);
        return;
    }
    runViKeys("G", static_cast<uint32_t>(n));
}

void FileEditor::matchDelimiter() {
    runViKeys("%");
}

void FileEditor::shiftSelection(Shift way) {
    if (hasSelection()) shiftLines(anchor, way);
}

std::string FileEditor::infoText() {
    commitLine();
    return "File contains " + std::to_string(store.fileBytes()) + " bytes,\nand " +
           std::to_string(store.count()) + " lines.";
}

void FileEditor::showInfo() {
    port_.message(infoText(), "File Info", Icon::information);
}

void FileEditor::findNext() {
    findInWindow(shared_.search.forward, shared_.search.pattern);
}

void FileEditor::findPrevious() {
    findInWindow(!shared_.search.forward, shared_.search.pattern);
}

void FileEditor::answerSearchNotice(const SearchNotice& notice) {
    const SearchState& search = shared_.search;
    switch (notice.action) {
        case SearchNotice::Action::findNext:
            findInWindow(search.forward, search.pattern);
            break;
        case SearchNotice::Action::replace:
            replaceAndFindNext(search.replaceText, search.pattern);
            break;
        case SearchNotice::Action::replaceAll:
            replaceAll(search.replaceText, search.pattern);
            break;
        case SearchNotice::Action::closing:
            break;
    }
}

}  // namespace qdx
