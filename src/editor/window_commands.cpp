// What the frame's commands do to the active window: the Edit menu's clipboard commands, the context
// menu's buffer choice, put and shifts, the keypad's line commands, and Info. The frame only finds the
// window and calls these.

#include <string>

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
    insertOpen = false;
    runViKeys("dd");
}

void FileEditor::menuGoToLine(int32_t n) {
    if (n < 0) {
        port_.message("Line must be positive.", "Error", Icon::exclamation, Buttons::ok);
        return;
    }
    // Whatever vi keys were pending in the window, the line number is the count G gets.
    resetViState();
    runViKeys("G", static_cast<uint32_t>(n));
}

void FileEditor::menuMatchDelim() {
    resetViState();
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

}  // namespace qdx
