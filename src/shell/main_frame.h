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
#include "shell/help_window.h"
#include "shell/shell_state.h"

class QMdiSubWindow;
class QMenu;

namespace qdx {

class EditorView;
class StatusBar;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Command numbers of the menu items and keys.
    enum Command {
        cmdExit = 100,
        cmdOpen = 101,
        cmdTileRows = 102,
        cmdTileColumns = 103,
        cmdCascade = 104,
        cmdUndoLine = 105,
        cmdAbout = 106,
        cmdSave = 107,
        cmdClose = 108,
        cmdCut = 109,
        cmdCopy = 110,
        cmdPaste = 111,
        cmdDelete = 112,
        cmdFind = 113,
        cmdReplace = 114,
        cmdFindNext = 115,
        cmdFindPrevious = 116,
        cmdAutoIndent = 117,
        cmdViNever = 119,
        cmdViDefault = 120,
        cmdNew = 121,
        cmdSaveAs = 122,
        cmdUndo = 123,
        cmdInfo = 124,
        cmdMatchDelim = 125,
        cmdTabWidth = 126,
        cmdRecentFirst = 127,
        cmdRecentLast = 132,
        cmdRefresh = 137,
        cmdFont = 138,
        cmdHelpContents = 139,
        cmdHelpMenus = 140,
        cmdHelpViReference = 141,
        cmdHelpViOverview = 142,
        cmdHelpRegex = 143,
        cmdPrint = 144,
        cmdConfirmRefresh = 145,
        cmdMouseExitsVi = 146,
        cmdAllowDuplicates = 147,
        cmdSaveAll = 148,
        cmdGoToLine = 149,
        cmdCtxDelete = 201,
        cmdCtxYank = 202,
        cmdPut = 203,
        cmdBufferA = 204,
        cmdAppendA = 209,
        cmdBufferClipboard = 214,
        cmdShiftLeft = 215,
        cmdShiftRight = 216,
        cmdNextWindow = 300,
        cmdCloseWindow = 0xFFFF,
    };

    // `commandLineEmpty` decides whether the remembered frame position is used.
    MainFrame(ShellState& shell, Settings& settings, bool commandLineEmpty);
    ~MainFrame() override;

    QMdiArea* mdiArea() const { return mdi_; }
    StatusBar* statusStrip() const { return status_; }
    EditorView* activeEditor() const;
    std::vector<EditorView*> views() const;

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

    // Opens the help window at `topic`, the number of a Help menu command (143: regular expressions).
    void showHelp(int topic);
    HelpWindow* helpWindow() const { return help_; }

    // Shows `path` at the 1-based `line` for another program.
    void jumpTo(const std::string& path, int32_t line);

    bool layoutEnabled = false;
    bool fontChanged = false;
    SettingsRect searchDialogRect = Settings::kDefaultSearchDialogRect;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Runs work of the frame's own that no window guards: what it lets through is told, not thrown on.
    void guardedWork(const std::function<void()>& work);
    EditorView* newView(Qt::WindowStates state, std::optional<QRect> rect);
    std::vector<LayoutWindow> windowLayout() const;
    void jumpToNow(const std::string& path, int32_t line);
    void bringToFront();
    void runCommand(int id);
    void buildMenus();
    void buildWindowList();
    void enableContextMenu();
    void rebuildRecentFiles();
    QAction* addCommand(QMenu* menu, int id, const QString& label, const QKeySequence& key = {});
    void editCommand(int id);
    void openRecent(int index);
    void open();
    void arrange(bool rows);
    void showInfo();
    void chooseFont();
    void chooseTabWidth();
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
    QAction* contextUndo_ = nullptr;
    QPointer<HelpWindow> help_;
    std::map<int, QAction*> actions_;
    std::vector<QAction*> windowItems_;
    bool placedOnScreen_ = false;
    bool closing_ = false;
    // Every window agreed to the end of the session and nothing was done since.
    bool sessionAgreed_ = false;
};

}  // namespace qdx
