/*
 * Implements ChangeScope. The constructor opens the store transaction, saves the store's
 * undo-grouping flag and a copy of the window's editing state, and opens a checkpoint in the
 * shared record of the last insert. Commit and rollback each finish the scope at most once,
 * guarded by open_. Commit keeps the recorded change and the store's work. Rollback undoes the
 * store, then the recorded change, then the window state, and redraws. The destructor rolls back,
 * so a scope left without commit undoes everything.
 */
#include "editor/change_scope.h"

#include "editor/file_editor.h"

namespace qdx {

ChangeScope::ChangeScope(FileEditor& editor)
    : ed_(editor), store_(editor.store), groupUndo_(editor.store.groupUndo), saved_(windowState()) {
    // The checkpoint is written into record_, which commit closes and rollback hands back to
    // discard what the command recorded.
    editor.shared().lastInsert.openCheckpoint(record_);
}

ChangeScope::~ChangeScope() {
    rollback();
}

ChangeScope::WindowState ChangeScope::windowState() const {
    const FileEditor& e = ed_;
    return WindowState{e.caret,      e.anchor,     e.changePos,   e.lineSelect,   e.lineDirty,
                       e.indentOnly, e.insertOpen, e.lineText,    e.lineOriginal, e.goalCell,
                       e.topLine,    e.leftCell,   e.maxLineWidth};
}

void ChangeScope::beginStep() {
    ed_.store.startUndoStep();
}

void ChangeScope::group() {
    ed_.store.groupUndo = true;
}

// Puts back the grouping flag that group() may have set, so grouping never outlives the scope;
// clearing open_ makes a later commit or rollback do nothing.
void ChangeScope::end() {
    open_ = false;
    ed_.store.groupUndo = groupUndo_;
}

void ChangeScope::commit() {
    if (!open_) return;
    end();
    ed_.shared().lastInsert.closeCheckpoint(record_);
    store_.commit();
}

void ChangeScope::rollback() noexcept {
    if (!open_) return;
    end();
    store_.rollback();
    ed_.shared().lastInsert.rollBack(record_);
    restore(saved_);
}

bool ChangeScope::refuse(Operation op, Reason why) {
    rollback();
    // The refusal is told after the rollback, so the message comes with the window already back as
    // it was.
    ed_.refuse(op, why);
    return false;
}

void ChangeScope::restore(WindowState& s) noexcept {
    FileEditor& e = ed_;
    e.caret = s.caret;
    e.anchor = s.anchor;
    e.changePos = s.changePos;
    e.lineSelect = s.lineSelect;
    e.lineDirty = s.lineDirty;
    e.indentOnly = s.indentOnly;
    e.insertOpen = s.insertOpen;
    // Swapping cannot throw, unlike copying, in this noexcept function; it empties saved_, which
    // is safe only because open_ lets restore run once.
    e.lineText.swap(s.lineText);
    e.lineOriginal.swap(s.lineOriginal);
    e.goalCell = s.goalCell;
    e.topLine = s.topLine;
    e.leftCell = s.leftCell;
    e.maxLineWidth = s.maxLineWidth;
    // The screen may show anything the command did before it stopped.
    try {
        e.port().invalidateAll();
        e.setVerticalRange();
        e.setVerticalPos();
        e.setHorizontalRange();
        e.port().setScrollPos(ScrollBar::horizontal, e.leftCell);
        e.placeCaret();
        e.port().repaintStatus(StatusField::modified);
    } catch (...) {
        // Only the screen is behind: the next paint puts it right.
    }
}

}  // namespace qdx
