// The frame's command rows, and the frame's own commands they run. What a command does to a window is
// the editor's (window_commands.cpp); a row only names it.

#include "shell/command_table.h"

#include <QFontDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "editor/guard.h"
#include "shell/dialogs.h"
#include "shell/editor_view.h"
#include "shell/main_frame.h"
#include "shell/printing.h"

namespace qdx {
namespace {

// --- The frame's own commands ---

void exitProgram(MainFrame& f) {
    f.close();
}

void newWindow(MainFrame& f) {
    // A window is focused only when createUntitled hands one back; a null result leaves the frame
    // as it was.
    if (EditorView* made = f.createUntitled(f.newWindowShowState())) f.focusWindow(made);
}

void openInNewWindow(MainFrame& f, const std::string& path) {
    // A path that checkAlreadyOpen reports as open gets no second window; otherwise the new window
    // is focused only if openInWindow made one.
    if (f.checkAlreadyOpen(path)) return;
    if (EditorView* v = f.openInWindow(path, f.newWindowShowState())) f.focusWindow(v);
}

void openFile(MainFrame& f) {
    Settings& settings = f.settings();
    // The dialog opens at the file type stored in the settings, and every type the user picks is
    // written back at once through the callback, so the choice is kept even when the dialog is
    // then cancelled.
    const std::optional<std::string> path =
        runOpenDialog(&f, settings.readFileOpenFilter(), settings.readFileOpenPattern(),
                      [&settings](int index) { settings.writeFileOpenPattern(index); });
    // Cancel ends here, before the recent list is touched.
    if (!path) return;
    // The path joins the recent list before the open is tried, so it is listed even when
    // openInNewWindow then declines it as already open.
    f.shell().shared->addRecentFile(*path);
    openInNewWindow(f, *path);
}

// The chosen file moves to the head of the list.
template <int Index>
void openRecent(MainFrame& f) {
    std::vector<std::string>& mru = f.shell().shared->mruList;
    // The six recent rows exist whether or not the list is that long; an index past its end does
    // nothing.
    if (static_cast<size_t>(Index) >= mru.size()) return;
    // A copy, not a reference: the erase below would leave a reference pointing at a moved
    // element. With the list a, b, c and Index 2, the list becomes c, a, b.
    const std::string path = mru[Index];
    mru.erase(mru.begin() + Index);
    mru.insert(mru.begin(), path);
    openInNewWindow(f, path);
}

void closeActive(MainFrame& f) {
    if (QMdiSubWindow* sub = f.mdiArea()->currentSubWindow()) sub->close();
}

// Rows: one window above the other, each the full width; columns: side by side, each the full height.
template <bool Rows>
void tile(MainFrame& f) {
    // Minimized windows are left out and stay minimized; only the others share the area.
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : f.mdiArea()->subWindowList()) {
        if (!sub->isMinimized()) shown.push_back(sub);
    }
    if (shown.empty()) return;
    // The viewport's rectangle starts at 0, 0, so the geometry below is in the area's own
    // coordinates.
    const QRect area = f.mdiArea()->viewport()->rect();
    const int n = static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = shown[static_cast<size_t>(i)];
        // showNormal comes first so that a maximized window takes the size given next.
        sub->showNormal();
        if (Rows) {
            const int h = area.height() / n;
            // Integer division leaves a remainder, which the last window takes: height 100 over 3
            // windows gives rows at 0, 33 and 66, of heights 33, 33 and 34.
            sub->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            const int w = area.width() / n;
            // The same split across the width: width 100 over 3 windows gives columns of widths
            // 33, 33 and 34.
            sub->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        }
    }
}

void cascade(MainFrame& f) {
    f.mdiArea()->cascadeSubWindows();
}

void chooseTabWidth(MainFrame& f) {
    // Cancel yields no number and leaves the tab width as it was.
    const std::optional<int32_t> n = askInteger(IntegerDialog::Kind::tabWidth, &f);
    if (n) f.shell().shared->setTabWidth(*n);
}

void chooseFont(MainFrame& f) {
    bool ok = false;
    // The dialog starts at the editors' current font; ok stays false when it is cancelled.
    const QFont chosen = QFontDialog::getFont(&ok, f.shell().editorFont->font(), &f);
    if (!ok) return;
    // fontChanged is set only after a font was really chosen and applied.
    f.shell().setFont(chosen);
    f.fontChanged = true;
}

void showAbout(MainFrame& f) {
    // The dialog is told where the settings live, so it can name the place, or say none are kept
    // when the path is empty.
    AboutDialog about(QString::fromStdString(f.settings().path()), &f);
    about.exec();
}

void printActive(MainFrame& f) {
    // Only the active editor is printed; with none the command does nothing.
    if (EditorView* v = f.activeEditor()) guarded(*v, [&] { printEditor(*v, f.shell()); });
}

template <bool Replace>
void openSearchDialog(MainFrame& f) {
    // Find and Replace go to the same frame method; the template argument alone tells them apart.
    f.openSearchDialog(Replace);
}

// The help window at the topic whose number is the command's.
template <int Topic>
void showHelpTopic(MainFrame& f) {
    f.showHelp(Topic);
}

// The number first; then the window active after the dialog (it may have gone meanwhile) goes there.
void goToLine(MainFrame& f) {
    const std::optional<int32_t> n = askInteger(IntegerDialog::Kind::goToLine, &f);
    EditorView* v = f.activeEditor();
    // A cancelled dialog, no active window or a disabled one each mean no jump.
    if (n && v && v->isEnabled()) guarded(*v, [&] { v->editor().goToLine(*n); });
}

void nextWindow(MainFrame& f) {
    EditorView* v = f.activeEditor();
    if (!v) return;
    // nextEditor picks the editor after the active one from the shared state; it is focused only
    // when a view shows it.
    if (FileEditor* next = nextEditor(*f.shell().shared, &v->editor())) {
        if (EditorView* w = f.viewShowing(next)) f.focusWindow(w);
    }
}

// --- Rows ---

// A row that runs an operation of the active window, with fixed arguments.
template <auto Op, auto... Args>
void onActive(FileEditor& e) {
    (e.*Op)(Args...);
}

void saveAll(FileEditor& e) {
    saveAllFiles(e.shared());
}

// The empty key: hasKey compares against this same default, so rows built with it have no
// shortcut.
constexpr QKeyCombination kNoKey{};

// The base builder the others start from; they pass a null run and set their own field, so a
// window row has no onFrame and a check row has neither function.
constexpr CommandRow frameRow(Menu menu, int id, const char* label, QKeyCombination key, When when,
                              void (*run)(MainFrame&)) {
    CommandRow r;
    r.id = id;
    r.menu = menu;
    r.label = label;
    r.key = key;
    r.when = when;
    r.onFrame = run;
    return r;
}

constexpr CommandRow windowRow(Menu menu, int id, const char* label, QKeyCombination key, When when,
                               void (*run)(FileEditor&)) {
    CommandRow r = frameRow(menu, id, label, key, when, nullptr);
    r.onWindow = run;
    return r;
}

// Always in the Preferences popup, without a key, and never grayed.
constexpr CommandRow checkRow(int id, const char* label, bool Preferences::*preference) {
    CommandRow r = frameRow(Menu::preferences, id, label, kNoKey, When::always, nullptr);
    r.preference = preference;
    return r;
}

constexpr CommandRow separator(Menu menu) {
    // Id 0 is what isSeparator tests, so findCommand never returns this row.
    return frameRow(menu, 0, nullptr, kNoKey, When::always, nullptr);
}

constexpr CommandRow recentRow(int index, void (*run)(MainFrame&)) {
    // Index 0 to 5 gives ids 127 to 132, the range cmdRecentFirst to cmdRecentLast; the label is
    // null because the item takes a file's name.
    return frameRow(Menu::recent, cmdRecentFirst + index, nullptr, kNoKey, When::always, run);
}

constexpr When editor = When::withEditor;
constexpr Menu context = Menu::context, buffers = Menu::contextBuffers;

// The order matters: each popup's items follow the order their rows appear in. cmdUndo has two
// rows, Edit's and the context menu's; both run undoChange, and findCommand returns the Edit one
// as it comes first. Rows in Menu::none have a key but no item.
const CommandRow kRows[] = {
    frameRow(Menu::file, cmdNew, "&New", kNoKey, When::always, newWindow),
    frameRow(Menu::file, cmdOpen, "&Open...\tCtrl+O", Qt::CTRL | Qt::Key_O, When::always, openFile),
    frameRow(Menu::file, cmdClose, "&Close\tCtrl+Q", Qt::CTRL | Qt::Key_Q, editor, closeActive),
    windowRow(Menu::file, cmdSave, "&Save\tCtrl+S", Qt::CTRL | Qt::Key_S, editor,
              onActive<&FileEditor::saveFile>),
    windowRow(Menu::file, cmdSaveAs, "Save &As...", kNoKey, editor, onActive<&FileEditor::saveFileAs>),
    windowRow(Menu::file, cmdSaveAll, "Save A&ll\tCtrl+A", Qt::CTRL | Qt::Key_A, editor, saveAll),
    windowRow(Menu::file, cmdRefresh, "&Refresh\tCtrl+R", Qt::CTRL | Qt::Key_R, editor,
              onActive<&FileEditor::reloadFile>),
    separator(Menu::file),
    windowRow(Menu::file, cmdInfo, "&Info...\tCtrl+G", Qt::CTRL | Qt::Key_G, editor,
              onActive<&FileEditor::showInfo>),
    separator(Menu::file),
    frameRow(Menu::file, cmdPrint, "&Print...", kNoKey, When::printable, printActive),
    separator(Menu::file),
    frameRow(Menu::file, cmdExit, "E&xit", kNoKey, When::always, exitProgram),
    separator(Menu::file),  // the recently used files follow
    recentRow(0, openRecent<0>),
    recentRow(1, openRecent<1>),
    recentRow(2, openRecent<2>),
    recentRow(3, openRecent<3>),
    recentRow(4, openRecent<4>),
    recentRow(5, openRecent<5>),

    windowRow(Menu::edit, cmdUndoLine, "Undo &Line\tCtrl+L", Qt::CTRL | Qt::Key_L, When::lineChanged,
              onActive<&FileEditor::undoLine>),
    windowRow(Menu::edit, cmdUndo, "&Undo\tCtrl+Z", Qt::CTRL | Qt::Key_Z, When::undoable,
              onActive<&FileEditor::undoChange>),
    separator(Menu::edit),
    windowRow(Menu::edit, cmdCut, "Cu&t\tCtrl+X", Qt::CTRL | Qt::Key_X, When::selection,
              onActive<&FileEditor::menuCut>),
    windowRow(Menu::edit, cmdCopy, "&Copy\tCtrl+C", Qt::CTRL | Qt::Key_C, When::selection,
              onActive<&FileEditor::menuCopy>),
    windowRow(Menu::edit, cmdPaste, "&Paste\tCtrl+V", Qt::CTRL | Qt::Key_V, When::clipboardText,
              onActive<&FileEditor::menuPaste>),
    windowRow(Menu::edit, cmdDelete, "&Delete", kNoKey, When::selection, onActive<&FileEditor::menuDelete>),

    frameRow(Menu::search, cmdFind, "&Find...\tF2", QKeyCombination(Qt::Key_F2), When::findClosed,
             openSearchDialog<false>),
    windowRow(Menu::search, cmdFindNext, "Find &Next\tF3", QKeyCombination(Qt::Key_F3), editor,
              onActive<&FileEditor::findNext>),
    windowRow(Menu::search, cmdFindPrevious, "Find &Previous\tShift+F3", Qt::SHIFT | Qt::Key_F3, editor,
              onActive<&FileEditor::findPrevious>),
    separator(Menu::search),
    frameRow(Menu::search, cmdReplace, "&Replace...\tF4", QKeyCombination(Qt::Key_F4), When::replaceClosed,
             openSearchDialog<true>),
    separator(Menu::search),
    windowRow(Menu::search, cmdMatchDelim, "&Match Delim\tF6", QKeyCombination(Qt::Key_F6), editor,
              onActive<&FileEditor::matchDelimiter>),
    separator(Menu::search),
    frameRow(Menu::search, cmdGoToLine, "Go &To Line...\tCtrl+T", Qt::CTRL | Qt::Key_T, When::windowFree,
             goToLine),

    checkRow(cmdAutoIndent, "&Auto Indent", &Preferences::autoIndent),
    checkRow(cmdConfirmRefresh, "&Confirm On Refresh", &Preferences::confirmRefresh),
    checkRow(cmdAllowDuplicates, "Allow D&uplicates", &Preferences::allowDuplicates),
    frameRow(Menu::preferences, cmdTabWidth, "&Set Tab Width...", kNoKey, When::always, chooseTabWidth),
    frameRow(Menu::preferences, cmdFont, "&Font...", kNoKey, When::always, chooseFont),
    separator(Menu::preferences),
    checkRow(cmdViDefault, "VI Mode &Default", &Preferences::viModeDefault),
    checkRow(cmdViNever, "VI Mode &Never", &Preferences::viModeNever),
    checkRow(cmdMouseExitsVi, "&Mouse Click Exits VI", &Preferences::mouseClickExitsVi),

    frameRow(Menu::window, cmdTileRows, "Tile as &Rows", kNoKey, editor, tile<true>),
    frameRow(Menu::window, cmdTileColumns, "&Tile as Columns", kNoKey, editor, tile<false>),
    frameRow(Menu::window, cmdCascade, "&Cascade", kNoKey, editor, cascade),

    frameRow(Menu::help, cmdHelpContents, "&Contents\tF1", QKeyCombination(Qt::Key_F1), When::always,
             showHelpTopic<cmdHelpContents>),
    frameRow(Menu::help, cmdHelpMenus, "&Menu Commands", kNoKey, When::always, showHelpTopic<cmdHelpMenus>),
    frameRow(Menu::help, cmdHelpViReference, "VI &Reference", kNoKey, When::always,
             showHelpTopic<cmdHelpViReference>),
    frameRow(Menu::help, cmdHelpViOverview, "VI &Overview", kNoKey, When::always,
             showHelpTopic<cmdHelpViOverview>),
    frameRow(Menu::help, cmdHelpRegex, "Regular &Expressions", kNoKey, When::always,
             showHelpTopic<cmdHelpRegex>),
    separator(Menu::help),
    frameRow(Menu::help, cmdAbout, "&About Quendrix...", kNoKey, When::always, showAbout),

    frameRow(context, cmdCloseWindow, "&Close", kNoKey, When::always, closeActive),
    windowRow(context, cmdCtxDelete, "&Delete", kNoKey, When::always,
              onActive<&FileEditor::deleteSelection, KeepText::yes>),
    windowRow(context, cmdCtxYank, "&Yank", kNoKey, When::always, onActive<&FileEditor::yankSelection>),
    windowRow(context, cmdPut, "&Put", Qt::KeypadModifier | Qt::Key_Plus, When::always,
              onActive<&FileEditor::putAfterCaret>),
    windowRow(context, cmdUndo, "&Undo", kNoKey, When::undoable, onActive<&FileEditor::undoChange>),
    windowRow(context, cmdShiftLeft, "Shift &<<", kNoKey, When::always,
              onActive<&FileEditor::shiftSelection, Shift::left>),
    windowRow(context, cmdShiftRight, "Shift &>>", kNoKey, When::always,
              onActive<&FileEditor::shiftSelection, Shift::right>),
    separator(context),  // the buffers' popup follows
    windowRow(buffers, cmdBufferClipboard, "Clipboard", kNoKey, When::always,
              onActive<&FileEditor::chooseBuffer, '\0'>),
    windowRow(buffers, cmdBufferA, "&a", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'a'>),
    windowRow(buffers, cmdBufferA + 1, "&b", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'b'>),
    windowRow(buffers, cmdBufferA + 2, "&c", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'c'>),
    windowRow(buffers, cmdBufferA + 3, "&d", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'd'>),
    windowRow(buffers, cmdBufferA + 4, "&e", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'e'>),
    windowRow(buffers, cmdAppendA, "A", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'A'>),
    windowRow(buffers, cmdAppendA + 1, "B", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'B'>),
    windowRow(buffers, cmdAppendA + 2, "C", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'C'>),
    windowRow(buffers, cmdAppendA + 3, "D", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'D'>),
    windowRow(buffers, cmdAppendA + 4, "E", kNoKey, When::always, onActive<&FileEditor::chooseBuffer, 'E'>),

    frameRow(Menu::none, cmdNextWindow, nullptr, Qt::CTRL | Qt::Key_Tab, When::always, nextWindow),
    windowRow(Menu::none, cmdYankLine, nullptr, Qt::KeypadModifier | Qt::Key_Asterisk, When::always,
              onActive<&FileEditor::yankCaretLine>),
    windowRow(Menu::none, cmdDeleteLine, nullptr, Qt::KeypadModifier | Qt::Key_Minus, When::always,
              onActive<&FileEditor::deleteCaretLine>),
};

}  // namespace

CommandRows frameCommands() {
    // The count comes from the array itself, so adding a row needs nothing else here.
    return CommandRows{kRows, sizeof kRows / sizeof kRows[0]};
}

const CommandRow* findCommand(int id) {
    // A linear scan where the first row with the id wins; separators have id 0 and are skipped, so
    // findCommand(0) is null.
    for (const CommandRow& row : frameCommands()) {
        if (row.id == id && !row.isSeparator()) return &row;
    }
    return nullptr;
}

const char* menuTitle(Menu menu) {
    // The context menu, the recent files and Menu::none have no title of their own and fall to the
    // default.
    switch (menu) {
        case Menu::file:
            return "&File";
        case Menu::edit:
            return "&Edit";
        case Menu::search:
            return "&Search";
        case Menu::preferences:
            return "&Preferences";
        case Menu::window:
            return "&Window";
        case Menu::help:
            return "&Help";
        case Menu::contextBuffers:
            return "Set &Buffer";
        default:
            return "";
    }
}

bool applies(const CommandRow& row, const CommandState& state) {
    // A window row is refused while the active window is not enabled, whatever its When says;
    // frame rows such as Close still pass.
    if (row.onWindow && !state.windowEnabled) return false;
    // No active window means no edit state, and every When but always then fails.
    const FileEditor::EditMenu* edit = state.edit ? &*state.edit : nullptr;
    switch (row.when) {
        case When::always:
            return true;
        case When::withEditor:
            return edit != nullptr;
        case When::lineChanged:
            return edit && edit->undoLine;
        case When::undoable:
            return edit && edit->undo;
        case When::selection:
            return edit && edit->cutCopyDelete;
        case When::clipboardText:
            return edit && edit->paste;
        case When::windowFree:
            // windowFree needs only this window free; printable also needs that no print job runs
            // at all.
            return edit && state.windowEnabled;
        case When::printable:
            return edit && state.windowEnabled && !state.printing;
        case When::findClosed:
            return edit && !state.findOpen;
        case When::replaceClosed:
            return edit && !state.replaceOpen;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

}  // namespace qdx
