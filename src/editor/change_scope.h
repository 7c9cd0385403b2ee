#pragma once
// The one door every editing command of a window passes through. It opens a store transaction and
// remembers the window's editing state. A command that succeeds calls commit(); one that fails or is
// refused leaves through rollback() or the destructor, which put the store (text, undo log, marks) and
// the window (caret, selection, working line and its flags, the recorded change, the view) back as they
// were, so that the window shows what the store holds. Scopes nest: a command may call another.

#include <cstdint>
#include <string>

#include "editor/refusals.h"
#include "editor/shared_state.h"
#include "store/line_store.h"
#include "store/text_pos.h"

namespace qdx {

class FileEditor;

class ChangeScope {
public:
    explicit ChangeScope(FileEditor& editor);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

    // A new undo step, unless one is grouped. The previous step stays until the outermost scope commits.
    void beginStep();
    // The store operations that follow add to the current undo step until the scope ends.
    void group();
    void commit();
    // Whether the store recorded a change since the scope began.
    bool changed() const { return store_.changed(); }
    // Everything back as it was, the whole window to be repainted; then a refusal can be told.
    void rollback() noexcept;
    // Rolls back, then tells the user why, as the refusal table says. False, for `return refuse(...)`.
    bool refuse(Operation op, Reason why);
    // Runs a store operation; if the store refuses it, refuses `op` for the store's reason. Whether
    // it ran. Other exceptions pass on, and the scope rolls back as they leave it.
    template <class StoreOperation>
    bool attempt(Operation op, StoreOperation&& run) {
        try {
            run();
        } catch (const FileEditorException& e) {
            return refuse(op, reasonOf(e));
        }
        return true;
    }

private:
    struct WindowState {
        TextPos caret, anchor, changePos;
        bool lineSelect, lineDirty, indentOnly, insertOpen;
        std::string lineText, lineOriginal;
        int32_t goalCell, topLine, leftCell, maxLineWidth;
    };
    WindowState windowState() const;
    void restore(WindowState& s) noexcept;
    void end();

    FileEditor& ed_;
    LineStore::Transaction store_;
    bool groupUndo_;
    WindowState saved_;
    ChangeRecord::Checkpoint record_;
    bool open_ = true;
};

}  // namespace qdx
