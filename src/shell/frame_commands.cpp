// The frame's menus and keys: the menu tree, which items apply as things stand, and what each command
// does with the active window.

#include <QApplication>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "editor/guard.h"
#include "shell/dialogs.h"
#include "shell/editor_view.h"
#include "shell/main_frame.h"
#include "shell/status_bar.h"

namespace qdx {

QAction* MainFrame::addCommand(QMenu* menu, int id, const QString& label, const QKeySequence& key) {
    QAction* a = menu->addAction(label);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, [this, id] { command(id); });
    actions_[id] = a;
    return a;
}

QAction* MainFrame::action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::buildMenus() {
    QMenuBar* bar = menuBar();
    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    addCommand(fileMenu_, cmdNew, QStringLiteral("&New"));
    addCommand(fileMenu_, cmdOpen, QStringLiteral("&Open...\tCtrl+O"), QKeySequence(Qt::CTRL | Qt::Key_O));
    addCommand(fileMenu_, cmdClose, QStringLiteral("&Close\tCtrl+Q"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    addCommand(fileMenu_, cmdSave, QStringLiteral("&Save\tCtrl+S"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(fileMenu_, cmdSaveAs, QStringLiteral("Save &As..."));
    addCommand(fileMenu_, cmdSaveAll, QStringLiteral("Save A&ll\tCtrl+A"),
               QKeySequence(Qt::CTRL | Qt::Key_A));
    addCommand(fileMenu_, cmdRefresh, QStringLiteral("&Refresh\tCtrl+R"), QKeySequence(Qt::CTRL | Qt::Key_R));
    fileMenu_->addSeparator();
    addCommand(fileMenu_, cmdInfo, QStringLiteral("&Info...\tCtrl+G"), QKeySequence(Qt::CTRL | Qt::Key_G));
    fileMenu_->addSeparator();
    addCommand(fileMenu_, cmdPrint, QStringLiteral("&Print..."));
    fileMenu_->addSeparator();
    addCommand(fileMenu_, cmdExit, QStringLiteral("E&xit"));
    fileMenu_->addSeparator();  // the recently used files follow

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    addCommand(edit, cmdUndoLine, QStringLiteral("Undo &Line\tCtrl+L"), QKeySequence(Qt::CTRL | Qt::Key_L));
    addCommand(edit, cmdUndo, QStringLiteral("&Undo\tCtrl+Z"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addSeparator();
    addCommand(edit, cmdCut, QStringLiteral("Cu&t\tCtrl+X"), QKeySequence(Qt::CTRL | Qt::Key_X));
    addCommand(edit, cmdCopy, QStringLiteral("&Copy\tCtrl+C"), QKeySequence(Qt::CTRL | Qt::Key_C));
    addCommand(edit, cmdPaste, QStringLiteral("&Paste\tCtrl+V"), QKeySequence(Qt::CTRL | Qt::Key_V));
    addCommand(edit, cmdDelete, QStringLiteral("&Delete"));

    QMenu* search = bar->addMenu(QStringLiteral("&Search"));
    addCommand(search, cmdFind, QStringLiteral("&Find...\tF2"), QKeySequence(Qt::Key_F2));
    addCommand(search, cmdFindNext, QStringLiteral("Find &Next\tF3"), QKeySequence(Qt::Key_F3));
    addCommand(search, cmdFindPrevious, QStringLiteral("Find &Previous\tShift+F3"),
               QKeySequence(Qt::SHIFT | Qt::Key_F3));
    search->addSeparator();
    addCommand(search, cmdReplace, QStringLiteral("&Replace...\tF4"), QKeySequence(Qt::Key_F4));
    search->addSeparator();
    addCommand(search, cmdMatchDelim, QStringLiteral("&Match Delim\tF6"), QKeySequence(Qt::Key_F6));
    search->addSeparator();
    addCommand(search, cmdGoToLine, QStringLiteral("Go &To Line...\tCtrl+T"),
               QKeySequence(Qt::CTRL | Qt::Key_T));

    QMenu* prefs = bar->addMenu(QStringLiteral("&Preferences"));
    addCommand(prefs, cmdAutoIndent, QStringLiteral("&Auto Indent"))->setCheckable(true);
    addCommand(prefs, cmdConfirmRefresh, QStringLiteral("&Confirm On Refresh"))->setCheckable(true);
    addCommand(prefs, cmdAllowDuplicates, QStringLiteral("Allow D&uplicates"))->setCheckable(true);
    addCommand(prefs, cmdTabWidth, QStringLiteral("&Set Tab Width..."));
    addCommand(prefs, cmdFont, QStringLiteral("&Font..."));
    prefs->addSeparator();
    addCommand(prefs, cmdViDefault, QStringLiteral("VI Mode &Default"))->setCheckable(true);
    addCommand(prefs, cmdViNever, QStringLiteral("VI Mode &Never"))->setCheckable(true);
    addCommand(prefs, cmdMouseExitsVi, QStringLiteral("&Mouse Click Exits VI"))->setCheckable(true);

    windowMenu_ = bar->addMenu(QStringLiteral("&Window"));
    addCommand(windowMenu_, cmdTileRows, QStringLiteral("Tile as &Rows"));
    addCommand(windowMenu_, cmdTileColumns, QStringLiteral("&Tile as Columns"));
    addCommand(windowMenu_, cmdCascade, QStringLiteral("&Cascade"));

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    addCommand(help, cmdHelpContents, QStringLiteral("&Contents\tF1"), QKeySequence(Qt::Key_F1));
    addCommand(help, cmdHelpMenus, QStringLiteral("&Menu Commands"));
    addCommand(help, cmdHelpViReference, QStringLiteral("VI &Reference"));
    addCommand(help, cmdHelpViOverview, QStringLiteral("VI &Overview"));
    addCommand(help, cmdHelpRegex, QStringLiteral("Regular &Expressions"));
    help->addSeparator();
    addCommand(help, cmdAbout, QStringLiteral("&About Quendrix..."));

    // Keys without a menu item.
    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    next->setShortcutContext(Qt::WindowShortcut);
    connect(next, &QAction::triggered, this, [this] { command(cmdNextWindow); });
    addAction(next);
    actions_[cmdNextWindow] = next;

    for (QMenu* m : {fileMenu_, edit, search, prefs, windowMenu_, help}) {
        connect(m, &QMenu::aboutToShow, this, [this] { enableMenus(); });
    }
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
        addCommand(fileMenu_, cmdRecentFirst + static_cast<int>(i), label);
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

void MainFrame::enableMenus() {
    if (isMinimized()) return;
    EditorView* v = activeEditor();
    const bool has = v != nullptr;
    for (int id : {cmdClose, cmdSave, cmdSaveAs, cmdTileRows, cmdTileColumns, cmdCascade, cmdCut, cmdCopy,
                   cmdDelete, cmdPaste, cmdSaveAll, cmdRefresh, cmdInfo, cmdUndoLine, cmdUndo}) {
        action(id)->setEnabled(has);
    }
    // Searching, going to a line, printing and help have no operation yet.
    for (int id : {cmdFind, cmdReplace, cmdFindNext, cmdFindPrevious, cmdMatchDelim, cmdGoToLine, cmdPrint,
                   cmdHelpContents, cmdHelpMenus, cmdHelpViReference, cmdHelpViOverview, cmdHelpRegex}) {
        action(id)->setEnabled(false);
    }
    rebuildRecentFiles();
    if (v) {
        FileEditor::EditMenu m;
        guarded(*v, [&] { m = v->editor().enableEditMenu(); });
        action(cmdUndoLine)->setEnabled(m.undoLine);
        action(cmdUndo)->setEnabled(m.undo);
        action(cmdCut)->setEnabled(m.cutCopyDelete);
        action(cmdCopy)->setEnabled(m.cutCopyDelete);
        action(cmdDelete)->setEnabled(m.cutCopyDelete);
        action(cmdPaste)->setEnabled(m.paste);
    }
    const Preferences& p = shell_.shared->prefs;
    action(cmdAutoIndent)->setChecked(p.autoIndent);
    action(cmdConfirmRefresh)->setChecked(p.confirmRefresh);
    action(cmdAllowDuplicates)->setChecked(p.allowDuplicates);
    action(cmdViDefault)->setChecked(p.viModeDefault);
    action(cmdViNever)->setChecked(p.viModeNever);
    action(cmdMouseExitsVi)->setChecked(p.mouseClickExitsVi);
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
    auto add = [this](QMenu* m, int id, const QString& label) {
        QAction* a = m->addAction(label);
        connect(a, &QAction::triggered, this, [this, id] { command(id); });
    };
    add(context_, cmdCloseWindow, QStringLiteral("&Close"));
    add(context_, cmdCtxDelete, QStringLiteral("&Delete"));
    add(context_, cmdCtxYank, QStringLiteral("&Yank"));
    add(context_, cmdPut, QStringLiteral("&Put"));
    add(context_, cmdUndo, QStringLiteral("&Undo"));
    contextUndo_ = context_->actions().back();
    add(context_, cmdShiftLeft, QStringLiteral("Shift &<<"));
    add(context_, cmdShiftRight, QStringLiteral("Shift &>>"));
    context_->addSeparator();
    QMenu* buffers = context_->addMenu(QStringLiteral("Set &Buffer"));
    add(buffers, cmdBufferClipboard, QStringLiteral("Clipboard"));
    for (int i = 0; i < 5; ++i)
        add(buffers, cmdBufferA + i, QStringLiteral("&%1").arg(QChar('a' + i)));
    for (int i = 0; i < 5; ++i)
        add(buffers, cmdAppendA + i, QString(QChar('A' + i)));
    connect(context_, &QMenu::aboutToShow, this, [this] { enableContextMenu(); });
    return context_;
}

// Undo follows the rule of the Edit menu's Undo.
void MainFrame::enableContextMenu() {
    EditorView* v = activeEditor();
    FileEditor::EditMenu m;
    if (v) guarded(*v, [&] { m = v->editor().enableEditMenu(); });
    contextUndo_->setEnabled(m.undo);
}

void MainFrame::editCommand(int id) {
    EditorView* v = activeEditor();
    if (!v) return;
    FileEditor& ed = v->editor();
    SharedState& shared = *shell_.shared;
    if (id == cmdCut || id == cmdCopy || id == cmdPaste || id == cmdDelete) {
        shared.currentBuffer = 0;
        status_->repaintField(StatusField::buffer);
    }
    guarded(*v, [&] {
        switch (id) {
            case cmdCut:
                ed.deleteSelection(KeepText::yes);
                break;
            case cmdCopy:
                ed.yankSelection();
                break;
            case cmdPaste:
                ed.paste(PutWhere::before);
                break;
            case cmdDelete:
                ed.deleteSelection(KeepText::no);
                break;
            case cmdCtxDelete:
                ed.deleteSelection(KeepText::yes);
                break;
            case cmdCtxYank:
                ed.yankSelection();
                break;
            case cmdPut:
                // As vi p: the current buffer after the caret.
                ed.clearSelection();
                ed.paste(PutWhere::after);
                shared.lastInsert = "p";
                break;
            case cmdUndoLine:
                ed.undoLine();
                break;
            case cmdUndo:
                ed.undoChange();
                break;
            case cmdShiftLeft:
            case cmdShiftRight:
                if (ed.hasSelection())
                    ed.shiftLines(ed.anchor, id == cmdShiftRight ? Shift::right : Shift::left);
                break;
            default:
                break;
        }
    });
}

void MainFrame::command(int id) {
    guardedWork([&] { runCommand(id); });
}

void MainFrame::runCommand(int id) {
    EditorView* v = activeEditor();
    Preferences& p = shell_.shared->prefs;
    switch (id) {
        case cmdExit:
            close();
            break;
        case cmdNew: {
            if (EditorView* made = createUntitled(newWindowShowState())) focusWindow(made);
            break;
        }
        case cmdOpen:
            open();
            break;
        case cmdSave:
            if (v) guarded(*v, [&] { v->editor().saveFile(); });
            break;
        case cmdSaveAs:
            if (v) guarded(*v, [&] { v->editor().saveFileAs(); });
            break;
        case cmdSaveAll:
            if (v) guarded(*v, [&] { saveAllFiles(*shell_.shared); });
            break;
        case cmdRefresh:
            if (v) guarded(*v, [&] { v->editor().reloadFile(); });
            break;
        case cmdClose:
        case cmdCloseWindow:
            if (QMdiSubWindow* sub = mdi_->currentSubWindow()) sub->close();
            break;
        case cmdInfo:
            showInfo();
            break;
        case cmdTileRows:
            arrange(true);
            break;
        case cmdTileColumns:
            arrange(false);
            break;
        case cmdCascade:
            mdi_->cascadeSubWindows();
            break;
        case cmdAutoIndent:
            p.autoIndent = !p.autoIndent;
            break;
        case cmdConfirmRefresh:
            p.confirmRefresh = !p.confirmRefresh;
            break;
        case cmdAllowDuplicates:
            p.allowDuplicates = !p.allowDuplicates;
            break;
        case cmdViDefault:
            p.viModeDefault = !p.viModeDefault;
            break;
        case cmdViNever:
            p.viModeNever = !p.viModeNever;
            break;
        case cmdMouseExitsVi:
            p.mouseClickExitsVi = !p.mouseClickExitsVi;
            break;
        case cmdTabWidth:
            chooseTabWidth();
            break;
        case cmdFont:
            chooseFont();
            break;
        case cmdAbout: {
            AboutDialog about(QString::fromStdString(settings_.path()), this);
            about.exec();
            break;
        }
        case cmdNextWindow:
            if (v) {
                if (FileEditor* next = nextEditor(*shell_.shared, &v->editor())) {
                    for (EditorView* w : views()) {
                        if (&w->editor() == next) focusWindow(w);
                    }
                }
            }
            break;
        case cmdBufferClipboard:
            shell_.shared->currentBuffer = 0;
            status_->repaintField(StatusField::buffer);
            break;
        default:
            if (id >= cmdRecentFirst && id <= cmdRecentLast) {
                openRecent(id - cmdRecentFirst);
            } else if (id >= cmdBufferA && id < cmdBufferA + 5) {
                shell_.shared->currentBuffer = static_cast<char>('a' + id - cmdBufferA);
                status_->repaintField(StatusField::buffer);
            } else if (id >= cmdAppendA && id < cmdAppendA + 5) {
                shell_.shared->currentBuffer = static_cast<char>('A' + id - cmdAppendA);
                status_->repaintField(StatusField::buffer);
            } else {
                editCommand(id);
            }
    }
    for (int pref :
         {cmdAutoIndent, cmdConfirmRefresh, cmdAllowDuplicates, cmdViDefault, cmdViNever, cmdMouseExitsVi}) {
        if (id == pref) enableMenus();  // the check marks follow at once
    }
}

void MainFrame::open() {
    const std::string filter = settings_.readFileOpenFilter();
    const int pattern = settings_.readFileOpenPattern();
    const std::optional<std::string> path =
        runOpenDialog(this, filter, pattern, [this](int index) { settings_.writeFileOpenPattern(index); });
    if (!path) return;
    shell_.shared->addRecentFile(*path);
    if (checkAlreadyOpen(*path)) return;
    if (EditorView* v = openInWindow(*path, newWindowShowState())) focusWindow(v);
}

void MainFrame::openRecent(int index) {
    std::vector<std::string>& mru = shell_.shared->mruList;
    if (index < 0 || static_cast<size_t>(index) >= mru.size()) return;
    const std::string path = mru[static_cast<size_t>(index)];
    mru.erase(mru.begin() + index);
    mru.insert(mru.begin(), path);
    if (checkAlreadyOpen(path)) return;
    if (EditorView* v = openInWindow(path, newWindowShowState())) focusWindow(v);
}

// Rows: one window above the other, each the full width; columns: side by side, each the full height.
void MainFrame::arrange(bool rows) {
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (!sub->isMinimized()) shown.push_back(sub);
    }
    if (shown.empty()) return;
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = shown[static_cast<size_t>(i)];
        sub->showNormal();
        if (rows) {
            const int h = area.height() / n;
            sub->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            const int w = area.width() / n;
            sub->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        }
    }
}

void MainFrame::showInfo() {
    EditorView* v = activeEditor();
    if (!v) return;
    FileEditor& ed = v->editor();
    guarded(*v, [&] {
        ed.commitLine();
        const QString text = QStringLiteral("File contains %1 bytes,\nand %2 lines.")
                                 .arg(static_cast<qulonglong>(ed.store.fileBytes()))
                                 .arg(static_cast<qulonglong>(ed.store.count()));
        ed.port().message(text.toStdString(), "File Info", Icon::information);
    });
}

void MainFrame::chooseTabWidth() {
    const std::optional<int32_t> n = askInteger(IntegerDialog::Kind::tabWidth, this);
    if (n) shell_.shared->setTabWidth(*n);
}

void MainFrame::chooseFont() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, shell_.editorFont->font(), this);
    if (!ok) return;
    shell_.setFont(chosen);
    fontChanged = true;
}

}  // namespace qdx
