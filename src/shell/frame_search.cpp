// The frame's side of the find and replace dialogs: at most one of them is open; what it asks reaches
// the active window; the Find dialog closes after each search, the Replace dialog stays.

#include "editor/guard.h"
#include "shell/editor_view.h"
#include "shell/help_window.h"
#include "shell/main_frame.h"
#include "shell/search_dialogs.h"

namespace qdx {

bool MainFrame::findOpen() const {
    return searchDialog_ && searchDialog_->kind() == FindReplaceDialog::Kind::find;
}

bool MainFrame::replaceOpen() const {
    return searchDialog_ && searchDialog_->kind() == FindReplaceDialog::Kind::replace;
}

void MainFrame::openSearchDialog(bool replace) {
    dropSearchDialog();
    const SearchState& search = shell_.shared->search;
    const auto kind = replace ? FindReplaceDialog::Kind::replace : FindReplaceDialog::Kind::find;
    searchDialog_ = new FindReplaceDialog(kind, search.pattern, search.forward, this);
    connect(searchDialog_, &FindReplaceDialog::notice, this,
            [this](const SearchNotice& n) { guardedWork([&] { searchNotice(n); }); });
    connect(searchDialog_, &FindReplaceDialog::helpRequested, this,
            [this] { showHelp(HelpWindow::regularExpressions); });
    searchDialog_->show();
    searchDialog_->raise();
    searchDialog_->activateWindow();
}

// Not deleted at once: the dialog may be inside one of its own signals.
void MainFrame::dropSearchDialog() {
    if (!searchDialog_) return;
    searchDialog_->hide();
    searchDialog_->deleteLater();
    searchDialog_ = nullptr;
}

void MainFrame::searchNotice(const SearchNotice& notice) {
    takeSearchNotice(shell_.shared->search, notice);
    if (notice.action == SearchNotice::Action::closing) {
        dropSearchDialog();
        bringToFront();
        return;
    }
    // A window being printed takes no command of its own.
    EditorView* v = activeEditor();
    if (v && v->isEnabled()) guarded(*v, [&] { v->editor().answerSearchNotice(notice); });
    if (notice.action == SearchNotice::Action::findNext && findOpen()) {
        dropSearchDialog();
        // The keys go back to the window searched, so that F3 repeats the search.
        activateWindow();
    }
}

}  // namespace qdx
