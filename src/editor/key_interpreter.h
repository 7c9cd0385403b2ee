#pragma once
// The hook through which a window in vi mode hands its keys to an interpreter. The editor knows only
// this interface; vi mode implements it. The program and the tests install one per window (see
// SharedState::makeKeyInterpreter); a window without one ignores its keys while in vi mode.
//
// The interpreter keeps its own per-window state (the count, the pending argument key and operator)
// and works on the window only through the window's operations.

#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/keys.h"

namespace qdx {

// The kind of argument key the interpreter waits for; the values are the ones the status bar and vi
// mode's documents use.
enum class PendingKind : int16_t {
    none = 0,
    scroll = 1,     // after z: the window placement
    mark = 2,       // after m: the mark letter
    jumpExact = 3,  // after backquote: the mark to go to, exact column
    jumpLine = 4,   // after ': the mark to go to, line only
    findChar = 5,   // after f, F, t, T: the character to find
    buffer = 6,     // after ": the buffer name
    replace = 7,    // after r: the replacement character
};

// The operator waiting for its motion.
enum class PendingOperator : int16_t {
    none = 0,
    del = 1,  // d
    change = 2,
    yank = 3,
    shiftLeft = 4,
    shiftRight = 5,
};

// The names the status bar shows; empty for none, "Unknown" for a value outside the lists.
const char* pendingKindName(PendingKind kind);
const char* pendingOperatorName(PendingOperator op);

class KeyInterpreter {
public:
    virtual ~KeyInterpreter() = default;

    // A key went down in vi mode. True when the character the key types must be discarded.
    virtual bool keyDown(Key key, Modifiers mods) = 0;
    // A character typed in vi mode. True when accepted: done, or waiting for a further key.
    virtual bool charTyped(unsigned char c) = 0;
    // Runs `keys` as commands now, in vi mode or not, as the frame's commands do (Go To Line runs G,
    // Match Delim %, the keypad Y, p and d d). A key or operator still waiting is dropped first, as
    // Escape drops it. `count` replaces the count typed so far (0: none); without it the typed count
    // stays for the keys. Stops at the first key refused; true when every key was accepted.
    virtual bool run(std::string_view keys, std::optional<uint32_t> count) = 0;

    // No count, no pending key or operator. The window repaints their status fields.
    virtual void reset() = 0;
    // The window went into vi mode by Escape, after its own steps.
    virtual void enteredViMode() {}
    // The window lost the focus while a change was being recorded, and the record was emptied.
    virtual void changeRecordDropped() {}

    // What the status bar shows.
    virtual uint32_t count() const = 0;
    virtual PendingKind pendingKind() const = 0;
    virtual PendingOperator pendingOperator() const = 0;
};

}  // namespace qdx
