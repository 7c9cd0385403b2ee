#pragma once
// The frame's commands as one table: a row per command with its number, the menu it sits in, its label
// and key, when it applies, and what it runs. The menus, the keys, the graying, the check marks and the
// carrying out of a command all read these rows; a new command is a row here and one function.

#include <QKeyCombination>
#include <cstddef>
#include <optional>

#include "editor/file_editor.h"

namespace qdx {

class MainFrame;

// The numbers of the menu items and keys.
enum FrameCommand : int {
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
    cmdYankLine = 301,
    cmdDeleteLine = 302,
    cmdCloseWindow = 0xFFFF,  // the context menu's Close, which has no number of its own
};

// Where a row's item goes: the menu bar's popups in their order, the editor's context menu and its
// buffer popup, the recently used files (labelled as they are opened), or no item at all (a key only).
enum class Menu { file, edit, search, preferences, window, help, context, contextBuffers, recent, none };

// When a command's item (and so its key) applies.
enum class When {
    always,
    withEditor,     // there is an active window
    lineChanged,    // the active window's caret line differs from when the caret came to it
    undoable,       // the active window has a change to undo
    selection,      // the active window has a selection
    clipboardText,  // there is an active window and the clipboard holds text
    windowFree,     // there is an active window and it is not being printed
    printable,      // there is an active window and no print job runs
    findClosed,     // there is an active window and no Find dialog is open
    replaceClosed,  // there is an active window and no Replace dialog is open
};

struct CommandRow {
    int id = 0;  // 0: a separator
    Menu menu = Menu::none;
    const char* label = nullptr;  // with its & and, after a tab, the key as the menu shows it
    QKeyCombination key{};        // none: Qt::Key_unknown
    When when = When::always;
    bool Preferences::*preference = nullptr;  // a check mark: the command inverts this preference
    void (*onFrame)(MainFrame&) = nullptr;
    void (*onWindow)(FileEditor&) = nullptr;  // run on the active window, when there is one

    bool hasKey() const { return key != QKeyCombination(); }
    bool isSeparator() const { return id == 0; }
};

struct CommandRows {
    const CommandRow* first;
    size_t count;
    const CommandRow* begin() const { return first; }
    const CommandRow* end() const { return first + count; }
};

// Every row, each menu's in its order.
CommandRows frameCommands();
// The row of command `id`; null when there is none.
const CommandRow* findCommand(int id);
// The title of a popup.
const char* menuTitle(Menu menu);
// What the rules of the rows depend on.
struct CommandState {
    std::optional<FileEditor::EditMenu> edit;    // the active window's state, if there is one
    bool windowEnabled = true;                   // false while the active window is being printed
    bool printing = false;                       // a print job runs
    bool findOpen = false, replaceOpen = false;  // which of the search dialogs is open
};

// Whether a row applies. A window being printed takes no command of its own: its text must not change
// before the listing is done.
bool applies(const CommandRow& row, const CommandState& state);

}  // namespace qdx
