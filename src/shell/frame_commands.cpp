// The frame's menus and keys, read from the command table: the menu tree and the keys, which items apply
// as things stand, the check marks, and carrying a command out.

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "editor/guard.h"
#include "shell/editor_view.h"
#include "shell/main_frame.h"

namespace qdx {

QAction* MainFrame::addCommand(QWidget* to, int id, const QString& label, QKeyCombination key) {
    auto* a = new QAction(label, to);
    if (key != QKeyCombination()) {
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, [this, id] { command(id); });
    to->addAction(a);
    return a;
}

QAction* MainFrame::action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::addMenuItem(QMenu* menu, const CommandRow& row) {
    if (row.isSeparator()) {
        menu->addSeparator();
        return;
    }
    QAction* a = addCommand(menu, row.id, QString::fromUtf8(row.label), row.key);
    a->setCheckable(row.preference != nullptr);
    actions_[row.id] = a;
}

void MainFrame::buildMenus() {
    std::map<Menu, QMenu*> popups;
    for (Menu m : {Menu::file, Menu::edit, Menu::search, Menu::preferences, Menu::window, Menu::help}) {
        popups[m] = menuBar()->addMenu(QString::fromUtf8(menuTitle(m)));
        connect(popups[m], &QMenu::aboutToShow, this, [this] { enableMenus(); });
    }
    for (const CommandRow& row : frameCommands()) {
        const auto popup = popups.find(row.menu);
        if (popup != popups.end()) {
            addMenuItem(popup->second, row);
        } else if (row.hasKey()) {
            // A key without an item on the menu bar belongs to the frame itself.
            actions_[row.id] = addCommand(this, row.id, QString(), row.key);
        }
    }
    fileMenu_ = popups[Menu::file];
    windowMenu_ = popups[Menu::window];
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { buildWindowList(); });
}

void MainFrame::rebuildRecentFiles() {
    for (int id = cmdRecentFirst; id <= cmdRecentLast; ++id) {
        if (QAction* a = action(id)) {
            fileMenu_->removeAction(a);
            actions_.erase(id);
            a->deleteLater();
        }
    }
    const std::vector<std::string>& mru = shell_.shared->mruList;
    for (size_t i = 0; i < mru.size() && i < SharedState::kRecentFiles; ++i) {
        const QString label = QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(mru[i]));
        const int id = cmdRecentFirst + static_cast<int>(i);
        actions_[id] = addCommand(fileMenu_, id, label);
    }
}

void MainFrame::buildWindowList() {
    for (QAction* a : windowItems_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowItems_.clear();
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    if (subs.isEmpty()) return;
    windowItems_.push_back(windowMenu_->addSeparator());
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        // Only the active window carries a mark; the others show none, not an empty box.
        const bool active = sub == mdi_->currentSubWindow();
        a->setCheckable(active);
        a->setChecked(active);
        connect(a, &QAction::triggered, this, [this, sub] {
            mdi_->setActiveSubWindow(sub);
            if (EditorView* v = viewOf(sub)) v->setFocus();
        });
        windowItems_.push_back(a);
    }
}

CommandState MainFrame::commandState() {
    CommandState state;
    state.printing = shell_.printingDialog != nullptr;
    state.findOpen = findOpen();
    state.replaceOpen = replaceOpen();
    EditorView* v = activeEditor();
    if (!v) return state;
    state.windowEnabled = v->isEnabled();
    FileEditor::EditMenu m;
    if (state.windowEnabled) guarded(*v, [&] { m = v->editor().enableEditMenu(); });
    state.edit = m;
    return state;
}

void MainFrame::enableMenus() {
    if (isMinimized()) return;
    const CommandState state = commandState();
    for (const CommandRow& row : frameCommands()) {
        QAction* a = row.isSeparator() || row.menu == Menu::recent ? nullptr : action(row.id);
        if (!a) continue;
        a->setEnabled(applies(row, state));
        if (row.preference) a->setChecked(shell_.shared->prefs.*row.preference);
    }
    rebuildRecentFiles();
}

// The menu items' rules govern their keys too: before a key that is one of the frame's, the items are
// brought up to date, so that a key of a grayed item does nothing.
QAction* MainFrame::acceleratorOf(const QKeyEvent* e) const {
    const QKeySequence pressed(e->keyCombination());
    for (const auto& [id, a] : actions_) {
        if (!a->shortcut().isEmpty() && a->shortcut().matches(pressed) == QKeySequence::ExactMatch) return a;
    }
    return nullptr;
}

bool MainFrame::eventFilter(QObject* watched, QEvent* e) {
    // Whatever the user does after agreeing to the end of the session may change a window: the session
    // went on, and the next close asks again.
    // (A key of a menu command arrives as a shortcut, not as a key press.)
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
            sessionAgreed_ = false;
            break;
        default:
            break;
    }
    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) && isActiveWindow()) {
        if (QAction* a = acceleratorOf(static_cast<QKeyEvent*>(e))) {
            if (e->type() == QEvent::ShortcutOverride) {
                enableMenus();
            } else if (!a->isEnabled()) {
                return true;  // the key of a grayed item does nothing: it is not typed into the window either
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

QMenu* MainFrame::contextMenu() {
    if (context_) return context_;
    context_ = new QMenu(this);
    QMenu* buffers = nullptr;
    for (const CommandRow& row : frameCommands()) {
        QMenu* menu = row.menu == Menu::context ? context_ : nullptr;
        if (row.menu == Menu::contextBuffers) {
            if (!buffers) buffers = context_->addMenu(QString::fromUtf8(menuTitle(row.menu)));
            menu = buffers;
        }
        if (!menu) continue;
        if (row.isSeparator()) {
            menu->addSeparator();
        } else {
            // The keys of these commands are the frame's own; the popup shows none.
            contextItems_.emplace_back(&row, addCommand(menu, row.id, QString::fromUtf8(row.label)));
        }
    }
    connect(context_, &QMenu::aboutToShow, this, [this] { enableContextMenu(); });
    return context_;
}

void MainFrame::enableContextMenu() {
    const CommandState state = commandState();
    for (const auto& [row, a] : contextItems_)
        a->setEnabled(applies(*row, state));
}

void MainFrame::command(int id) {
    guardedWork([&] { runCommand(id); });
}

void MainFrame::runCommand(int id) {
    const CommandRow* row = findCommand(id);
    if (!row) return;
    if (row->preference) {
        bool& on = shell_.shared->prefs.*row->preference;
        on = !on;
        enableMenus();  // the check marks follow at once
    }
    if (row->onFrame) row->onFrame(*this);
    if (row->onWindow) {
        EditorView* v = activeEditor();
        if (v && v->isEnabled()) guarded(*v, [&] { row->onWindow(v->editor()); });
    }
}

void MainFrame::showHelp(int topic) {
    if (!help_) help_ = new HelpWindow(this);
    help_->showTopic(topic);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

}  // namespace qdx
