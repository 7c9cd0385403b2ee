#pragma once
// One editor window's model and behaviour, free of any GUI toolkit: the caret, the selection, the
// working copy of the caret line, the view and its scroll bars, painting, line editing and the
// keyboard. Everything it needs from the screen it asks of its WindowPort.
//
// The caret line is edited in a working copy (lineText) and written back to the store (commitLine)
// when the caret leaves it or when an operation needs the store to be current.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/edit_types.h"
#include "editor/key_interpreter.h"
#include "editor/keys.h"
#include "editor/refusals.h"
#include "editor/shared_state.h"
#include "editor/window_port.h"
#include "store/line_store.h"

namespace qdx {

class ChangeScope;

class FileEditor {
public:
    FileEditor(SharedState& shared, WindowPort& port, TempDir& temp = TempDir::process());
    ~FileEditor();
    FileEditor(const FileEditor&) = delete;
    FileEditor& operator=(const FileEditor&) = delete;

    SharedState& shared() { return shared_; }
    WindowPort& port() { return port_; }

    // --- The window's state. Vi mode and find read it; they change it through the operations. ---
    int32_t visibleRows = 0;   // whole text rows that fit
    int32_t visibleCols = 0;   // whole character cells that fit
    int32_t topLine = 0;       // the line in the first row
    int32_t leftCell = 0;      // horizontal scroll offset in cells
    int32_t goalCell = 0;      // the cell vertical moves aim for: 0 none, -1 the line's end
    int32_t vScrollScale = 1;  // lines per vertical scroll-bar unit
    Rect restoredRect;         // the window's rectangle in its normal state
    TextPos caret{0, 0};
    TextPos anchor;  // the selection's other end; unset: no selection
    bool lineSelect = false;
    TextPos changePos;  // the caret before the last change; undo returns there
    std::string fileName;
    LineStore store;
    // The store holds only part of the file (the read stopped early): saving over the file asks first.
    bool incompleteRead = false;
    bool lineDirty = false;    // lineText changed since it was loaded
    std::string lineOriginal;  // the caret line as it was when the caret came to it
    std::string lineText;      // the working copy of the caret line
    bool indentOnly = false;   // the caret line holds only indentation a line break gave it
    int homeToggle = 0;        // 1 after Home went to the first non-blank, -1 after Ctrl+Home
    int32_t maxLineWidth = 0;  // the widest line seen, in pixels
    bool dragging = false;
    bool viMode = false;
    bool insertOpen = false;  // a change is being recorded into lastInsert
    bool replaying = false;   // the repeat command is replaying a change

    // --- Window model ---
    // False when the store refused the line (told to the user); it then keeps its old text, and the
    // working line stays dirty so that the next commit tries again.
    bool commitLine();
    void loadLine();
    // The caret to another line, the working line written back first; the line reached (the caret's
    // own when the store refused the working line). The column is the caller's: see moveCaret.
    int32_t gotoLine(int32_t line, Move how);
    // Every caret move: to `line` (through gotoLine) and there to `column`, which also settles the goal
    // cell of vertical moves. False when the store refused the working line and the caret stayed on
    // its line; the column is then found on that line.
    bool moveCaret(int32_t line, Column column, Move how);
    bool moveCaret(TextPos to, Move how) { return moveCaret(to.line, Column::at(to.column), how); }
    // What every change through the store leaves to do on screen: the lines first..last are measured
    // for the widest line, their rows repainted as `rows` says, the vertical range set again and the
    // modified mark repainted. The caret is the caller's to bring into view.
    void afterStoreChange(int32_t first, int32_t last, Repaint rows);
    int32_t goalColumn(int32_t cell);
    int32_t columnAtCell(int32_t cell, bool* exact = nullptr) const;
    void placeCaret();
    void ensureCaretVisible();
    void setVerticalRange();
    void setVerticalPos();
    void setHorizontalRange();
    void measureAllLines();
    void markChange(bool record, const char* text);
    void jumpToLine(int32_t n);

    // Geometry: the width of a text in pixels, a column's cell, the caret's cell.
    int32_t extent(std::string_view text) const;
    int32_t extentTo(std::string_view text, int32_t column) const;
    int32_t caretCell() const;
    // x of the start of every line (before the first character).
    int32_t lineOriginX() const;
    // The text of a line: the working copy for the caret line, the store's otherwise.
    std::string textOf(int32_t line) const;
    int32_t lastLine() const { return store.count() - 1; }
    bool hasSelection() const { return anchor.isSet(); }
    // Throws std::logic_error unless the store is sound, caret, anchor and view lie within the text, and
    // the window shows what the store holds: a working line that is neither dirty nor indentation a line
    // break gave it is the store's line.
    void checkInvariants() const;

    // --- The file ---
    std::string title;  // as the window shows it
    void setTitle(const std::string& text);
    // A new window for a new text.
    void createUntitled();
    // Reads `path` into the store, telling the user what went wrong and titling the window.
    void loadFile(const std::string& path);
    // A newly made window shows `path` with the caret on `caretLine` and `top` the first line in view.
    void openAt(const std::string& path, int32_t caretLine, int32_t top);
    void reloadFile();
    // The window became active: a file another program changed since the window read or saved it is
    // read again (an unmodified window at once, a modified one if the user agrees), once per change.
    void checkDiskChange();
    bool saveFile();
    bool saveFileAs();
    // Whether the window may close, saving first if the user asks to.
    bool queryClose();

    // --- Refusals ---
    // Tells the user why an operation was refused, as the refusal table says. False, for
    // `return refuse(...)`.
    bool refuse(Operation op, Reason why, std::string_view detail = {});
    bool refuse(Operation op, const FileEditorException& e) { return refuse(op, reasonOf(e)); }
    // A refused vi key: the platform's standard beep. False.
    bool refuse();

    // --- Vi mode: the window's side (vi_mode.cpp) ---
    // The interpreter the window hands its keys to in vi mode; none by default (see SharedState).
    void setKeyInterpreter(std::unique_ptr<KeyInterpreter> interpreter);
    KeyInterpreter* keyInterpreter() { return interpreter_.get(); }
    // Esc outside vi mode. Unless the preference says never (or no interpreter takes the keys), the
    // window goes into vi mode and the interpreter is told.
    void enterViMode();
    // Into vi mode: the selection dropped, the vi state reset, the working line written back.
    void viModeOn();
    // The same without writing the working line back: after a failed command, whose change scope
    // put the line back as it was.
    void viModeBack();
    // Out of vi mode (an insert command, a click), the vi state reset.
    void viModeOff();
    // No count, pending key or pending operator of vi mode; their status fields repainted.
    void resetViState();
    // What the status bar shows of vi mode, and what find asks: none without an interpreter.
    uint32_t viCount() const;
    PendingKind pendingKind() const;
    PendingOperator pendingOperator() const;
    bool viOperatorPending() const { return pendingOperator() != PendingOperator::none; }
    // Runs vi keys now, as the frame's commands do, `count` in place of the count typed so far; false
    // without an interpreter.
    bool runViKeys(std::string_view keys, std::optional<uint32_t> count = std::nullopt);

    // --- Operations vi mode's commands use (vi_support.cpp) ---
    // The change just made is the one the repeat command replays, as `keys`; with `open` what is typed
    // next (an insert command's text) goes on being recorded into it.
    void recordChange(std::string_view keys, bool open);
    // The recorded change ends; its keys stay for the repeat command.
    void closeChange();
    // Selects from `from` to the caret, drawing the highlight.
    void selectFrom(TextPos from);
    // While set, a change being replayed types without drawing each character and without scrolling.
    void setReplaying(bool on);
    // Undo Line from now on restores the caret line as it is now, as when the caret came to it.
    void resetUndoLine();
    // Joins n lines in all from the caret line, one space at each joint, the caret on the last joining
    // space. A join that would make a line too long stops the joining, told; false when none was made.
    bool joinCaretLines(int32_t n);
    // A new line below or above the caret line, the caret on it (behind its indentation with Auto
    // Indent).
    bool openLine(PutWhere where);
    // Toggles the case of the n letters from the caret, the caret going behind them; the line goes to
    // the store. The caller has checked that the line has n characters there.
    bool toggleCase(int32_t n);

    // --- Window events ---
    void resize(SizeKind kind, int32_t width, int32_t height);
    void moved();
    void vScroll(ScrollCode code, int32_t pos);
    void hScroll(ScrollCode code, int32_t pos);
    void focusIn();
    void focusOut();

    // --- Painting ---
    void paint(Canvas& canvas, const Rect& update);
    // Inverts (or, outside painting, has repainted) the text between two positions in view.
    void invertRange(Canvas* canvas, TextPos a, TextPos b);
    void toggleSelection(Canvas* canvas = nullptr);
    void redrawTail(int32_t oldCells);
    // Removes the selection, highlight first.
    void clearSelection();
    // A selection whose ends meet and that is not a line selection is dropped.
    void dropEmptySelection();

    // --- Line editing ---
    // Each command runs through a ChangeScope: it is done as a whole, or refused or failed with the
    // store and the window as they were. Those returning bool say whether it was done.
    void typeChar(char c);
    void backspace();
    void deleteChar();
    void breakLine();
    bool joinWithNext();
    bool joinWithPrevious();
    bool deleteSelection(KeepText keep);
    // Deletes between `anchorPos` and the caret.
    bool deleteRange(TextPos anchorPos, RangeKind kind, KeepText keep);
    bool undoLine();
    bool undoChange();

    // --- Mouse ---
    void caretToPoint(int32_t x, int32_t y);
    void mouseDown(int32_t x, int32_t y);
    void mouseMove(int32_t x, int32_t y, bool leftDown);
    void mouseUp(int32_t x, int32_t y);
    void doubleClick(int32_t x, int32_t y);
    void rightDown(bool leftDown);
    void dragTimer();

    // --- The primary selection (primary_selection.cpp) ---
    // The selected text as the clipboard would take it: CR LF between lines, and after each line of a
    // line selection.
    std::string selectedText() const;
    // Offers the selection to the middle clicks of every program, for as long as it lasts.
    void offerSelection();
    // A middle click: the primary selection goes in at the point, as one change.
    void pasteSelectionAt(int32_t x, int32_t y);

    // --- Clipboard and buffers ---
    void yankSelection();
    // Copies between `anchorPos` and the caret into the current buffer. False when refused.
    bool yankRange(RangeKind kind, TextPos anchorPos);
    // False when refused or failed; an empty buffer only beeps.
    bool paste(PutWhere where);
    // Paste from buffer `name` rather than the current one.
    bool pasteBuffer(PutWhere where, char name);
    // Which Edit menu items apply to this window.
    struct EditMenu {
        bool undoLine = false, undo = false, paste = false, cutCopyDelete = false;
    };
    EditMenu enableEditMenu();

    // Shifts the lines from the line of `a` to the caret line one level. False when nothing shifted.
    bool shiftLines(TextPos a, Shift way);

    // --- Frame commands on this window (window_commands.cpp) ---
    // What the frame's menus, context menu and keys do to the active window. Undo and Undo Line are
    // undoChange() and undoLine().
    // The Edit menu's Cut, Copy, Paste and Delete: the menu always works with the clipboard, so each
    // makes it the current buffer first.
    void menuCut();
    void menuCopy();
    void menuPaste();
    void menuDelete();
    // The buffer yank, put and cut use from now on: a letter, an upper-case letter to append to it, or
    // 0 for the clipboard.
    void chooseBuffer(char name);
    // Vi's p (the context menu's Put, keypad +): the current buffer goes in after the caret.
    void putAfterCaret();
    // Vi's Y (keypad *): the caret line into the current buffer.
    void yankCaretLine();
    // Vi's d d (keypad -): the caret line into the current buffer and out of the text.
    void deleteCaretLine();
    // Go To Line: `n` becomes vi's count and G runs, to line n (the last line for 0). A negative n is
    // refused, told.
    void goToLine(int32_t n);
    // Match Delim: vi's %.
    void matchDelimiter();
    // The context menu's Shift << and >>: the lines from the selection's anchor to the caret.
    void shiftSelection(Shift way);
    // Info: the file's size in bytes (with its line ends as saved) and in lines.
    std::string infoText();
    void showInfo();
    // Find Next and Find Previous: the search pattern along the search direction, or against it.
    void findNext();
    void findPrevious();
    // What a button of the find or replace dialog asks of the active window, once the frame has taken
    // the dialog's texts and direction.
    void answerSearchNotice(const SearchNotice& notice);

    // --- Find and replace (find_replace.cpp) ---
    // The window's find: `text` is looked for from the caret (Down: from behind it) to the file's end
    // and round from the other end back to the caret. The match is selected, the caret at its start,
    // unless a vi operator waits for it as its motion: then only the caret goes there. False, the
    // window as it was, when there is no match or no valid pattern (told to the user).
    bool findInWindow(bool forward, const std::string& text);
    // Whatever is selected becomes `replacement`; then the next match of `text` below is found.
    void replaceAndFindNext(const std::string& replacement, const std::string& text);
    // Every match in the file becomes `replacement`, as one change that one undo takes back; the user
    // is told how many. A limit met midway keeps what was replaced.
    void replaceAll(const std::string& replacement, const std::string& text);
    // The regular-expression dialog, with the search pattern and the recent ones: a pattern confirmed
    // there becomes the search pattern and heads the history. False when cancelled.
    bool searchDialog();

    // --- Keyboard ---
    // A key went down. True when the character it types must be discarded.
    bool keyDown(Key key, Modifiers mods);
    void charTyped(unsigned char c);
    // Page Up, Page Down, Home, End and the arrows as insert mode handles them, with Shift extending
    // the selection (vi mode hands these to the window too). False for any other key.
    bool caretKey(Key key, Modifiers mods);
    void caretIntoView();
    // The scrolling commands of ^F ^B ^D ^U ^E ^Y; `count` 0 means none was typed.
    void scrollCommand(char key, uint32_t count);
    // The window shows `line` in its first row (within the text), repainted whole; the caret then kept
    // in view as after a scrolling command.
    void scrollToLine(int32_t line);

private:
    bool readIntoStore(LineStore& into, const std::string& path, int32_t& split, int32_t& width);
    void tellUnreadable(const std::string& path);
    // The whole file in a new store, or nothing (the user told why).
    std::unique_ptr<LineStore> readWholeFile(int32_t& split, int32_t& width);
    void reloadFromDisk();
    bool writeTo(const std::string& path, bool force);
    // The file as it is now when another program changed it since it was read or saved.
    std::optional<FileIdentity> changeOnDisk() const;
    // The questions before a save: false when the user said No.
    bool mayOverwriteChange();
    bool mayReplaceIncomplete(const std::string& path);
    void titleByFileState(const std::string& shownPath);
    void resetAfterLoad();
    // The caret keys, one function per pair; `dir` is -1 for the first of the pair, 1 for the second.
    void pageKey(int dir, bool ctrl);
    void homeKey(int dir, bool ctrl);
    void endKey(int dir, bool ctrl);
    void leftRightKey(int dir, bool ctrl);
    void upDownKey(int dir, bool ctrl);
    // Shift extends the selection from the caret; without it a key drops the selection. The place the
    // caret leaves when extending, else unset.
    TextPos selectionBeforeKey(bool extend);
    int32_t caretRow() const;
    // The lines a page scroll moves by.
    int32_t pageStep() const;
    // Repaints the rows of lines first..last, or of `first` and every row below it.
    void invalidateLines(int32_t first, int32_t last, bool andBelow);
    void updateWidth();
    bool replaceSelection();
    // The selection becomes `replacement`, as one change. False when refused.
    bool replaceSelectionWith(const std::string& replacement);
    // A selection that is the one character a match of nothing of `text` reports becomes no selection,
    // the caret where the match is.
    void selectNothingForAnEmptyMatch(const std::string& text);
    // The window after the store changed every line: caret at the start of its line, no selection,
    // the widest line measured afresh, all repainted.
    void afterWholeFileChange();
    int64_t lengthAfterReplacing() const;
    // Joins the next line to the caret line at the caret, which is at the caret line's end.
    bool joinAtCaret(ChangeScope& change);
    // Rows the caret arithmetic counts with: a window shorter than a row still shows one line.
    int32_t rowsInView() const { return std::max<int32_t>(visibleRows, 1); }
    void setModifiedClean();
    void afterPaintFailure(const char* caption);
    // The selection is about to change its text or go: an offer of it keeps the text it has now.
    void endSelectionOffer();

    SharedState& shared_;
    WindowPort& port_;
    TempDir& temp_;
    std::unique_ptr<KeyInterpreter> interpreter_;
    bool paintFailureShown_ = false;
    std::optional<FileIdentity> changeOffered_;  // the last change on disk the window acted on
};

// The leading run of white space of a text (space and the characters 9 to 13).
size_t indentationLength(std::string_view text);

// The form of a path two windows showing one file agree on: absolute, with ".", ".." and repeated
// slashes resolved and letter case kept (file names differ by case here).
std::string canonicalPath(const std::string& name);
// Saves every window, newest first, stopping at the first that fails; the result of the last save.
bool saveAllFiles(SharedState& shared);
// The window after `from` in the list that is not minimised, wrapping around; none when it comes back.
FileEditor* nextEditor(SharedState& shared, FileEditor* from);

}  // namespace qdx
