#pragma once
// The frame window: the menu bar and its keys, the MDI area with one EditorView per open file, and the
// status bar below it. Every menu command arrives here first and is carried out on the active window.

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "shell/command_table.h"
#include "shell/help_window.h"
#include "shell/search_dialogs.h"
#include "shell/shell_state.h"

class QMdiSubWindow;
class QMenu;

namespace qdx {

class EditorView;
class StatusBar;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The numbers of the menu items and keys (command_table.h).
    using Command = FrameCommand;

    // `commandLineEmpty` decides whether the remembered frame position is used.
    MainFrame(ShellState& shell, Settings& settings, bool commandLineEmpty);
    ~MainFrame() override;

    ShellState& shell() { return shell_; }
    Settings& settings() { return settings_; }
    QMdiArea* mdiArea() const { return mdi_; }
    StatusBar* statusStrip() const { return status_; }
    EditorView* activeEditor() const;
    std::vector<EditorView*> views() const;
    // The view that shows `editor`; null when none does.
    EditorView* viewShowing(const FileEditor* editor) const;

    // A new window for `path` with the caret on `caretLine` and `topLine` at the top, shown `state`.
    // Null, after telling the user, when memory runs out.
    EditorView* openInWindow(const std::string& path, Qt::WindowStates state, int32_t caretLine = 0,
                             int32_t topLine = 0, std::optional<QRect> rect = std::nullopt);
    EditorView* createUntitled(Qt::WindowStates state);
    // Maximised when there is no active window or it is maximised or minimised; normal otherwise.
    Qt::WindowStates newWindowShowState() const;
    // Each argument a file, "-d" skipped; the first window shown maximised and returned.
    EditorView* openCommandLineFiles(const std::vector<std::string>& args);
    void openDroppedFiles(const std::vector<std::string>& paths);
    // The windows of the last run, in the order they were saved; the one that was maximised is returned.
    EditorView* restoreWindowLayout();
    // True when the request is settled without a new window (the file is open already).
    bool checkAlreadyOpen(const std::string& path);
    void focusWindow(EditorView* view, bool maximize = false);

    // Runs one command of the menus, the keys or the context menu.
    void command(int id);
    // Enables, grays and checks the menu items as things stand.
    void enableMenus();
    QAction* action(int id) const;
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* windowMenu() const { return windowMenu_; }
    QMenu* contextMenu();

    // Asks every window whether it may close, then writes the settings. False: the user cancelled.
    bool saveSettings();
    // The desktop session is ending: false when the user cancelled. `mayAsk`: the session manager lets
    // the user answer questions now.
    bool endOfSession(bool mayAsk);

    // The Find (or Replace) dialog, in place of one open already.
    void openSearchDialog(bool replace);
    // The find or replace dialog while one is open, and which it is.
    FindReplaceDialog* searchDialog() const { return searchDialog_; }
    bool findOpen() const;
    bool replaceOpen() const;

    // Opens the help window at `topic`, the number of a Help menu command (143: regular expressions).
    void showHelp(int topic);
    HelpWindow* helpWindow() const { return help_; }

    // Shows `path` at the 1-based `line` for another program.
    void jumpTo(const std::string& path, int32_t line);

    // At start-up: tells of every backup that a save which did not complete left behind.
    void tellInterruptedSaves();

    bool layoutEnabled = false;
    bool fontChanged = false;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Runs work of the frame's own that no window guards: what it lets through is told, not thrown on.
    void guardedWork(const std::function<void()>& work);
    EditorView* newView(Qt::WindowStates state, std::optional<QRect> rect);
    std::vector<LayoutWindow> windowLayout() const;
    void jumpToNow(const std::string& path, int32_t line);
    // Once the activation in progress is over, the active window looks whether its file changed on disk.
    void checkActiveFileSoon();
    void bringToFront();
    // What the find or replace dialog asks: its texts and direction taken, then its button's work done
    // on the active window.
    void searchNotice(const SearchNotice& notice);
    void dropSearchDialog();
    void runCommand(int id);
    void buildMenus();
    void buildWindowList();
    // The active window's Edit menu state; none without an active window.
    CommandState commandState();
    void enableContextMenu();
    void rebuildRecentFiles();
    // An action on `to` that runs command `id`, with `key` as its shortcut if it has one.
    QAction* addCommand(QWidget* to, int id, const QString& label, QKeyCombination key = {});
    void addMenuItem(QMenu* menu, const CommandRow& row);
    EditorView* viewOf(QMdiSubWindow* sub) const;
    // The frame's action whose key this is, if any.
    QAction* acceleratorOf(const QKeyEvent* e) const;

    ShellState& shell_;
    Settings& settings_;
    QMdiArea* mdi_;
    StatusBar* status_;
    QMenu* fileMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* context_ = nullptr;
    std::vector<std::pair<const CommandRow*, QAction*>> contextItems_;
    QPointer<HelpWindow> help_;
    QPointer<FindReplaceDialog> searchDialog_;
    std::map<int, QAction*> actions_;  // the menu bar's items and the keys without an item
    std::vector<QAction*> windowItems_;
    bool placedOnScreen_ = false;
    bool closing_ = false;
    // Every window agreed to the end of the session and nothing was done since.
    bool sessionAgreed_ = false;
};

}  // namespace qdx
