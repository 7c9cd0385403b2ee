#include "shell/main_frame.h"

#include <QMdiSubWindow>

#include "editor/guard.h"
#include "shell/editor_view.h"

namespace qdx {

MainFrame::MainFrame(ShellState& shell) : shell_(shell), mdi_(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("Quendrix Lite"));
    setCentralWidget(mdi_);
    resize(900, 650);
}

EditorView* MainFrame::openInWindow(const std::string& path, Qt::WindowStates state, int32_t caretLine,
                                    int32_t topLine) {
    auto* view = new EditorView(shell_);
    QMdiSubWindow* sub = mdi_->addSubWindow(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(view);
    sub->setWindowState(state);
    sub->show();
    guarded(*view, [&] { view->editor().openAt(path, caretLine, topLine); });
    view->setFocus();
    return view;
}

EditorView* MainFrame::activeEditor() const {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    return sub ? qobject_cast<EditorView*>(sub->widget()) : nullptr;
}

// FIXME: a first cut; an open window on the file should be reused.
void MainFrame::jumpTo(const std::string& path, int32_t line) {
    EditorView* view = openInWindow(path, Qt::WindowNoState);
    guarded(*view, [&] { view->editor().jumpToLine(line); });
}

}  // namespace qdx
