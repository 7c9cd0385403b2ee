// The frame: its creation, the windows in its MDI area, opening files, and closing down.

#include "shell/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include "editor/guard.h"
#include "platform/backups.h"
#include "shell/dialogs.h"
#include "shell/editor_view.h"
#include "shell/help_window.h"
#include "shell/placement.h"
#include "shell/status_bar.h"

namespace qdx {
namespace {

QRect toQRect(const SettingsRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
SettingsRect fromQRect(const QRect& r) {
    return SettingsRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
SettingsRect toSettingsRect(const Rect& r) {
    return SettingsRect{r.left, r.top, r.right, r.bottom};
}
Rect fromSettingsRect(const SettingsRect& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

// Messages about the frame's own work, where no window is there to own them.
class FramePrompt : public Prompt {
public:
    FramePrompt(ShellState& shell, QWidget* frame) : shell_(shell), frame_(frame) {}
    Answer message(const std::string& text, const std::string& caption, Icon icon, Buttons buttons) override {
        return shell_.message(frame_, text, caption, icon, buttons);
    }
    void beep(BeepKind) override { QApplication::beep(); }

private:
    ShellState& shell_;
    QWidget* frame_;
};

}  // namespace

void MainFrame::guardedWork(const std::function<void()>& work) {
    FramePrompt prompt(shell_, this);
    guarded(prompt, work);
}

MainFrame::MainFrame(ShellState& shell, Settings& settings, bool commandLineEmpty)
    : shell_(shell), settings_(settings), mdi_(new QMdiArea) {
    setWindowTitle(QStringLiteral("Quendrix Lite"));
    resize(900, 650);
    if (commandLineEmpty) {
        if (const std::optional<SettingsRect> pos = settings_.readFramePosition()) {
            const QRect remembered = toQRect(*pos);
            setGeometry(fitInside(remembered, availableAreaFor(remembered)));
        }
    }
    shell_.frame = this;

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    status_ = new StatusBar(*shell_.shared, [this]() -> const FileEditor* {
        EditorView* v = activeEditor();
        return v ? &v->editor() : nullptr;
    });
    column->addWidget(mdi_, 1);
    column->addWidget(status_);
    setCentralWidget(central);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        status_->repaintWindowFields();
        checkActiveFileSoon();
    });

    buildMenus();
    // The preferences, the tab width and the font as the last run left them, before any window opens.
    Preferences& prefs = shell_.shared->prefs;
    prefs.autoIndent = settings_.readPreference("Autoindent", false);
    prefs.viModeNever = settings_.readPreference("VI Never", true);
    prefs.viModeDefault = settings_.readPreference("VI Default", false);
    prefs.mouseClickExitsVi = settings_.readPreference("Mouse Click Exits VI", false);
    shell_.shared->setTabWidth(settings_.readTabWidth().value_or(8));
    const std::optional<FontSettings> font = settings_.readFont();
    shell_.setFont(font ? EditorFont::fromSettings(*font) : EditorFont::defaultFont());
    prefs.confirmRefresh = settings_.readConfirmRefresh();
    prefs.allowDuplicates = settings_.readAllowDuplicates();
    shell_.shared->search.dialogRect =
        fromSettingsRect(settings_.readSearchDialogRect(toSettingsRect(shell_.shared->search.dialogRect)));
    shell_.shared->mruList = settings_.readRecentFiles();
    setAcceptDrops(true);
    qApp->installEventFilter(this);
}

MainFrame::~MainFrame() {
    qApp->removeEventFilter(this);
    shell_.frame = nullptr;
}

EditorView* MainFrame::viewOf(QMdiSubWindow* sub) const {
    return sub ? qobject_cast<EditorView*>(sub->widget()) : nullptr;
}

EditorView* MainFrame::activeEditor() const {
    return viewOf(mdi_->currentSubWindow());
}

std::vector<EditorView*> MainFrame::views() const {
    std::vector<EditorView*> out;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (EditorView* v = viewOf(sub)) out.push_back(v);
    }
    return out;
}

EditorView* MainFrame::viewShowing(const FileEditor* editor) const {
    for (EditorView* v : views()) {
        if (&v->editor() == editor) return v;
    }
    return nullptr;
}

Qt::WindowStates MainFrame::newWindowShowState() const {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (!sub || sub->isMaximized() || sub->isMinimized()) return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

static EditorView* addView(ShellState& shell, QMdiArea* mdi, Qt::WindowStates state,
                           std::optional<QRect> rect) {
    auto* view = new EditorView(shell);
    QMdiSubWindow* sub = mdi->addSubWindow(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(view);
    if (rect) sub->setGeometry(*rect);
    sub->setWindowState(state);
    sub->show();
    return view;
}

EditorView* MainFrame::newView(Qt::WindowStates state, std::optional<QRect> rect) {
    try {
        return addView(shell_, mdi_, state, rect);
    } catch (const std::bad_alloc&) {
        shell_.message(this, "Unable to open window.", "Out Of Memory", Icon::error);
    } catch (...) {
        // No window without its temporary file: told as a window tells what it cannot do.
        FramePrompt prompt(shell_, this);
        reportFailure(prompt, std::current_exception());
    }
    return nullptr;
}

EditorView* MainFrame::openInWindow(const std::string& path, Qt::WindowStates state, int32_t caretLine,
                                    int32_t topLine, std::optional<QRect> rect) {
    EditorView* view = newView(state, rect);
    if (view) guarded(*view, [&] { view->editor().openAt(path, caretLine, topLine); });
    return view;
}

EditorView* MainFrame::createUntitled(Qt::WindowStates state) {
    EditorView* view = newView(state, std::nullopt);
    if (view) view->editor().createUntitled();
    return view;
}

void MainFrame::focusWindow(EditorView* view, bool maximize) {
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    if (sub) {
        if (maximize) sub->showMaximized();
        mdi_->setActiveSubWindow(sub);
    }
    view->setFocus();
}

EditorView* MainFrame::openCommandLineFiles(const std::vector<std::string>& args) {
    EditorView* first = nullptr;
    for (const std::string& arg : args) {
        if (arg == "-d") continue;
        EditorView* v = openInWindow(arg, first ? Qt::WindowNoState : Qt::WindowMaximized);
        if (!v) break;  // out of memory: the rest are not attempted
        if (!first) first = v;
    }
    return first;
}

EditorView* MainFrame::restoreWindowLayout() {
    // The windows were saved from the top of the stack down. Opened from the bottom up, each new one on
    // top, they stack as they did, and the one that was active is again.
    const std::vector<LayoutWindow> windows = settings_.readWindowLayout();
    EditorView* maximized = nullptr;
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        std::optional<QRect> rect;
        if (w->rect) rect = fitInside(toQRect(*w->rect), mdi_->viewport()->rect());
        const Qt::WindowStates state = w->state == kWindowMinimized ? Qt::WindowMinimized : Qt::WindowNoState;
        EditorView* v = openInWindow(w->path, state, static_cast<int32_t>(w->caretLine),
                                     static_cast<int32_t>(w->topLine), rect);
        if (!v) break;                                    // out of memory: the windows made so far stay
        if (w->state == kWindowMaximized) maximized = v;  // the highest in the stack
    }
    return maximized;
}

void MainFrame::openDroppedFiles(const std::vector<std::string>& paths) {
    const Qt::WindowStates state = newWindowShowState();
    EditorView* first = nullptr;
    for (const std::string& p : paths) {
        EditorView* v = openInWindow(p, Qt::WindowNoState);
        if (!v) break;
        if (!first) first = v;
    }
    if (first) {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
        if (sub) sub->setWindowState(state);
        focusWindow(first);
    }
}

bool MainFrame::checkAlreadyOpen(const std::string& path) {
    const std::string canonical = canonicalPath(path);
    EditorView* found = nullptr;
    for (FileEditor* e : shell_.shared->editors()) {
        if (e->fileName == canonical) {
            found = viewShowing(e);
            break;
        }
    }
    if (!found) return false;
    if (shell_.shared->prefs.allowDuplicates) {
        const Answer answer = shell_.message(this, "File " + path + "\nis already open.  Bring to top?",
                                             "Open File", Icon::question, Buttons::yesNoCancel);
        if (answer == Answer::no) return false;
        if (answer == Answer::cancel) return true;
    }
    focusWindow(found);
    return true;
}

void MainFrame::jumpTo(const std::string& path, int32_t line) {
    guardedWork([&] { jumpToNow(path, line); });
}

// The person who asked for the jump sees the frame: back from the task bar in the state it had (a
// maximised frame maximised again), above the other programs' windows, with the keyboard.
void MainFrame::bringToFront() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainFrame::jumpToNow(const std::string& path, int32_t line) {
    bringToFront();
    EditorView* view = nullptr;
    for (FileEditor* e : shell_.shared->editors()) {
        if (e->fileName != path) continue;
        view = viewShowing(e);
        break;
    }
    if (view) {
        focusWindow(view);
    } else {
        view = openInWindow(path, newWindowShowState());
        if (!view) return;
        focusWindow(view);
    }
    view->viewport()->repaint();
    guarded(*view, [&] { view->editor().jumpToLine(line); });
}

void MainFrame::checkActiveFileSoon() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            EditorView* v = activeEditor();
            // A window being printed keeps its text until the listing is done; it is asked again later.
            if (v && v->isEnabled() && !closing_ && !shell_.closingDown)
                guarded(*v, [v] { v->editor().checkDiskChange(); });
        },
        Qt::QueuedConnection);
}

// Coming back from another program: the file may have changed there.
void MainFrame::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) checkActiveFileSoon();
}

void MainFrame::tellInterruptedSaves() {
    for (const InterruptedSave& s : interruptedSaves()) {
        shell_.message(this,
                       "Saving " + s.file +
                           " did not complete.\nThe file's text from before that save is kept in\n" +
                           s.backup,
                       "Interrupted Save", Icon::warning);
    }
}

void MainFrame::dragEnterEvent(QDragEnterEvent* e) {
    if (!e->mimeData()->hasUrls()) return;
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile()) {
            e->acceptProposedAction();
            return;
        }
    }
}

void MainFrame::dropEvent(QDropEvent* e) {
    std::vector<std::string> paths;
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    e->acceptProposedAction();
    guardedWork([&] { openDroppedFiles(paths); });
}

bool MainFrame::saveSettings() {
    // Every window first, from the top of the stack down: one Cancel stops everything and nothing is
    // written.
    const QList<QMdiSubWindow*> stack = mdi_->subWindowList(QMdiArea::StackingOrder);
    for (auto sub = stack.rbegin(); sub != stack.rend(); ++sub) {
        EditorView* v = viewOf(*sub);
        if (!v) continue;
        bool mayClose = false;
        guarded(*v, [&] { mayClose = v->editor().queryClose(); });
        if (!mayClose) return false;
    }
    ShutdownSettings s;
    s.layoutEnabled = layoutEnabled;
    s.framePosition = fromQRect(normalGeometry());
    s.frameMaximized = isMaximized();
    s.searchDialogRect = toSettingsRect(shell_.shared->search.dialogRect);
    const Preferences& prefs = shell_.shared->prefs;
    s.autoIndent = prefs.autoIndent;
    s.confirmRefresh = prefs.confirmRefresh;
    s.mouseClickExitsVi = prefs.mouseClickExitsVi;
    s.allowDuplicates = prefs.allowDuplicates;
    s.viNever = prefs.viModeNever;
    s.viDefault = prefs.viModeDefault;
    s.tabWidth = shell_.shared->tabWidth();
    s.fontChanged = fontChanged;
    if (fontChanged) s.font = EditorFont::settingsOf(shell_.editorFont->font());
    s.recentFiles = shell_.shared->mruList;
    s.windows = windowLayout();
    settings_.saveSettings(s);
    return true;
}

// From the top of the stack down, so that the next run can stack them alike.
std::vector<LayoutWindow> MainFrame::windowLayout() const {
    std::vector<LayoutWindow> windows;
    const QList<QMdiSubWindow*> stack = mdi_->subWindowList(QMdiArea::StackingOrder);
    for (auto sub = stack.rbegin(); sub != stack.rend(); ++sub) {
        EditorView* v = viewOf(*sub);
        if (!v || v->editor().fileName.empty()) continue;
        const FileEditor& e = v->editor();
        LayoutWindow w;
        w.path = e.fileName;
        w.caretLine = static_cast<uint32_t>(e.caret.line);
        w.topLine = static_cast<uint32_t>(e.topLine);
        w.rect = toSettingsRect(e.restoredRect);
        w.state = (*sub)->isMaximized()   ? kWindowMaximized
                  : (*sub)->isMinimized() ? kWindowMinimized
                                          : kWindowNormal;
        windows.push_back(std::move(w));
    }
    return windows;
}

bool MainFrame::endOfSession(bool mayAsk) {
    // Questions the user cannot answer would hold up the session; the close that ends the program asks.
    if (!mayAsk) return true;
    sessionAgreed_ = saveSettings();
    return sessionAgreed_;
}

// Once the frame has its decorations, they must fit on the screen too.
void MainFrame::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (placedOnScreen_) return;
    placedOnScreen_ = true;  // later, where the user puts it is the user's business
    if (isMaximized() || isFullScreen()) return;
    const QRect outer = frameGeometry(), inner = geometry();
    const QRect fitted = fitInside(outer, availableAreaFor(outer));
    if (fitted == outer) return;
    setGeometry(fitted.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
                                inner.right() - outer.right(), inner.bottom() - outer.bottom()));
}

void MainFrame::closeEvent(QCloseEvent* e) {
    // At the end of a session the windows have been asked already; they are not asked twice.
    if (!closing_ && !sessionAgreed_ && !saveSettings()) {
        e->ignore();
        return;
    }
    // The windows go with the frame without asking again.
    closing_ = true;
    shell_.closingDown = true;
    if (help_) help_->close();
    if (searchDialog_) searchDialog_->hide();
    e->accept();
}

}  // namespace qdx
