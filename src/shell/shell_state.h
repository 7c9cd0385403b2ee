#pragma once
// What the Qt program shares between its windows: the editor's shared state and the editor font.

#include <QFont>
#include <QMessageBox>
#include <functional>
#include <memory>

#include "editor/shared_state.h"
#include "platform/prompt.h"
#include "shell/editor_font.h"
#include "vi/vi_machine.h"

namespace qdx {

class MainFrame;
class PrintCancelDialog;

// A message box with `caption` as its title. A caption too long for a title bar, or naming a file, is
// also shown in full inside the box.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const std::string& text,
                                            const std::string& caption, Icon icon,
                                            QMessageBox::StandardButtons buttons);

struct ShellState {
    // Every window the program makes takes its keys in vi mode through a vi interpreter of its own.
    explicit ShellState(std::unique_ptr<SharedState> state) : shared(std::move(state)) {
        installViMode(*shared);
    }

    // Makes `font` the editor font of every window.
    void setFont(const QFont& font) {
        auto made = std::make_unique<EditorFont>(font);
        shared->setEditorFont(made->measure());
        editorFont = std::move(made);
    }

    std::unique_ptr<SharedState> shared;
    std::unique_ptr<EditorFont> editorFont;
    // The frame, once it exists: the status bar and the context menu are its.
    MainFrame* frame = nullptr;
    // The program is ending: windows close without asking again.
    bool closingDown = false;
    // The dialog of the print job that is running; one job at a time.
    PrintCancelDialog* printingDialog = nullptr;
    // When set, message boxes are answered by it instead of being shown (for tests).
    std::function<Answer(const std::string& text, const std::string& caption, Icon icon, Buttons buttons)>
        answerMessages;

    // When set, beeps go to it instead of the speaker (for tests).
    std::function<void(BeepKind)> beeps;
    void beep(BeepKind kind);

    // Shows a modal message box owned by `parent`, or lets answerMessages answer it.
    Answer message(QWidget* parent, const std::string& text, const std::string& caption, Icon icon,
                   Buttons buttons = Buttons::ok);
};

}  // namespace qdx
