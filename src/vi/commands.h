#pragma once
// The commands of the table that are not motions: the interpreter's own keys, the operators' effects
// and the editing commands.

#include "vi/command.h"
#include "vi/motions.h"

namespace qdx::vi {

// --- The interpreter's keys (vi_machine.cpp) ---
bool countDigit(const Call& c);        // 1 to 9, and 0 after a digit
bool zeroKey(const Call& c);           // 0: a count digit after a digit, else column 0
bool bufferName(const Call& c);        // the key after "
bool operatorKey(const Call& c);       // d c y < >
bool repeatLastChange(const Call& c);  // .

// --- The operators' effects (operators.cpp), on the range from the operator's start to the caret ---
// False when the operator was refused; the caller puts the caret back.
bool applyOperator(ViMachine& vm, PendingOperator op, RangeKind kind);

// --- The editing commands (edits.cpp) ---
bool insert(const Call& c);         // i a I A
bool openLine(const Call& c);       // o O
bool deleteForward(const Call& c);  // x
bool deleteBack(const Call& c);     // X
bool deleteToEnd(const Call& c);    // D
bool changeText(const Call& c);     // C S s
bool yankLines(const Call& c);      // Y
bool put(const Call& c);            // p P
bool join(const Call& c);           // J
bool toggleCase(const Call& c);     // ~
bool replaceKey(const Call& c);     // r: the characters to replace, highlighted
bool replaceWith(const Call& c);    // the key after r
bool undo(const Call& c);           // u U

}  // namespace qdx::vi
