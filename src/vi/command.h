#pragma once
// What a vi command is: a function of one window's interpreter and the key that named it, accepted
// (true: done, or waiting for a further key) or refused (false, after a beep or a message). A motion
// is a function from the window's position to where the caret goes, or nothing when it is refused;
// the interpreter moves the caret, or hands the range to a pending operator.

#include <cstdint>
#include <optional>

#include "editor/edit_types.h"
#include "editor/file_editor.h"

namespace qdx {

class ViMachine;

namespace vi {

// The character a control key types: ctrl('F') is ^F.
constexpr char ctrl(char letter) {
    return static_cast<char>(letter - 'A' + 1);
}

struct Call {
    ViMachine& vm;
    FileEditor& ed;
    char key;
    // The count typed before the key, 0 for none; always 0 for a command that takes no count.
    uint32_t count;
    // For an argument key, the kind of argument it is (after f, m, ', ...); none for a command key.
    PendingKind argumentOf = PendingKind::none;

    // The count, or `none` when none was typed. Up to 2,147,483,649: compute with it in 64 bits.
    int64_t n(int64_t none = 1) const { return count ? count : none; }
    ViValues& values() const { return ed.shared().vi; }
};

using Command = bool (*)(const Call& call);

struct MotionTarget {
    int32_t line;
    Column column;
    // The previous-context mark takes the place the caret leaves (G, the mark jumps, the searches).
    bool remember = false;
    // The caret is placed without scrolling the window to it (H, M, L, the character find).
    bool placeOnly = false;
};
using MotionResult = std::optional<MotionTarget>;

// Motions may write the working line back to read the store; they change nothing else.
using Motion = MotionResult (*)(const Call& call);

}  // namespace vi
}  // namespace qdx
