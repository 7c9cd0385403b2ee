#pragma once
// The command table of vi mode: one row per key, with what it runs and its flags. The keys an operator
// accepts as its motion, and those that make it work on whole lines, are columns of this table.

#include <cstdint>

#include "editor/key_interpreter.h"
#include "vi/command.h"

namespace qdx::vi {

enum Flag : uint16_t {
    takesCount = 1 << 0,               // the command is given the count typed before it
    keepsCount = 1 << 1,               // the count stays for the next command
    operatorMotion = 1 << 2,           // an operator accepts the key as its motion
    wholeLine = 1 << 3,                // as an operator's motion, the operator works on whole lines
    changesText = 1 << 4,              // the command may change the text
    keepsSelectionIfRefused = 1 << 5,  // a motion that drops the selection only when it succeeds
};

// What a key runs: a command, or a motion the interpreter follows. An argument key's row may have
// neither, for a key that only waits.
struct Action {
    Command run = nullptr;
    Motion motion = nullptr;
};

struct CommandRow {
    char key;
    Action action;
    // The argument key the command then waits for (once `action`, if any, accepted).
    PendingKind waitsFor;
    uint16_t flags;
    const char* help;
};

// What the key after a waiting command runs.
struct ArgumentRow {
    PendingKind kind;
    Action action;
    uint16_t flags;
    const char* help;
};

// The row of `key`, or null: the key is no command.
const CommandRow* commandFor(char key);
// The row for the argument of `kind`, or null.
const ArgumentRow* argumentFor(PendingKind kind);
// Every row, for listings and tests.
const CommandRow* commandsBegin();
const CommandRow* commandsEnd();

}  // namespace qdx::vi
