// Vi mode as the window sees it: the mode itself, and the interpreter its keys go to. What the keys
// do is the interpreter's; the window only hands them over and answers for the interpreter's state.

#include "editor/file_editor.h"

namespace qdx {

void FileEditor::setKeyInterpreter(std::unique_ptr<KeyInterpreter> interpreter) {
    interpreter_ = std::move(interpreter);
}

void FileEditor::enterViMode() {
    // A window without an interpreter (tests, tools) stays as it is: vi mode would leave it deaf.
    if (shared_.prefs.viModeNever || !interpreter_) return;
    viModeOn();
    interpreter_->enteredViMode();
}

void FileEditor::viModeOn() {
    viModeBack();
    // A refusal was told; the line stays the window's until the next commit.
    commitLine();
}

void FileEditor::viModeBack() {
    clearSelection();
    viMode = true;
    resetViState();
    insertOpen = false;
    port_.repaintStatus(StatusField::vi);
}

void FileEditor::viModeOff() {
    viMode = false;
    resetViState();
    port_.repaintStatus(StatusField::vi);
}

void FileEditor::resetViState() {
    if (interpreter_) interpreter_->reset();
    port_.repaintStatus(StatusField::count);
    port_.repaintStatus(StatusField::motion);
    port_.repaintStatus(StatusField::operation);
}

uint32_t FileEditor::viCount() const {
    return interpreter_ ? interpreter_->count() : 0;
}

PendingKind FileEditor::pendingKind() const {
    return interpreter_ ? interpreter_->pendingKind() : PendingKind::none;
}

PendingOperator FileEditor::pendingOperator() const {
    return interpreter_ ? interpreter_->pendingOperator() : PendingOperator::none;
}

bool FileEditor::runViKeys(std::string_view keys, std::optional<uint32_t> count) {
    return interpreter_ && interpreter_->run(keys, count);
}

}  // namespace qdx
