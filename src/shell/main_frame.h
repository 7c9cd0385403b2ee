#pragma once
// The frame window: an MDI area holding one EditorView per open file.

#include <QMainWindow>
#include <QMdiArea>
#include <string>

#include "shell/shell_state.h"

namespace qdx {

class EditorView;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(ShellState& shell);

    QMdiArea* mdiArea() const { return mdi_; }
    // Opens `path` in a new window showing the line `caretLine` (0-based).
    EditorView* openInWindow(const std::string& path, Qt::WindowStates state, int32_t caretLine = 0,
                             int32_t topLine = 0);
    EditorView* activeEditor() const;

    // Shows `path` at the 1-based `line` for another program (the jump request).
    void jumpTo(const std::string& path, int32_t line);

private:
    ShellState& shell_;
    QMdiArea* mdi_;
};

}  // namespace qdx
