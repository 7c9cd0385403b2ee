#pragma once
// What a refused operation tells the user, in one table: for each operation and reason the message
// with its caption and icon, or a beep, or nothing at all. The vi commands' and find's refusals are
// rows of the same table.

#include <cstdint>
#include <string_view>

#include "platform/prompt.h"
#include "store/file_editor_exception.h"

namespace qdx {

enum class Operation : uint8_t {
    commitLine,
    typeChar,
    breakLine,
    join,
    deleteLines,
    deleteText,
    undoChange,
    yank,
    paste,
    shift,
    find,
    replace,  // the selection replaced, before the next match is found
    replaceAll,
    joinCaretLines,  // vi J
    openLine,
    viCount,
    goToLine,
};

enum class Reason : int16_t {
    // The store's limits, numbered as FileEditorException's causes.
    tooManyLines = FileEditorException::tooManyLines,
    bufferFull = FileEditorException::bufferFull,
    undoFull = FileEditorException::undoFull,
    lineTooLong = FileEditorException::lineTooLong,
    // The operations' own checks.
    joinTooLong,     // the joined line would be longer than the limit
    fileEnd,         // nothing before the first line or after the last
    nothingToUndo,   // the undo log is empty
    emptyBuffer,     // nothing to put: an empty buffer, no text on the clipboard
    emptyPattern,    // nothing to search for
    badPattern,      // the pattern does not compile
    patternTooLong,  // the pattern compiles to more than a program holds
    noMatch,         // nothing in the file matches
    lineBreak,       // the text would put a line break or a NUL inside a line
    countOverflow,   // a count beyond the largest the commands take
    negativeLine,    // a line number below 0
    // In the table only: every reason the operation has no row of its own for.
    other,
};

inline Reason reasonOf(const FileEditorException& e) {
    return static_cast<Reason>(e.cause());
}

enum class Tell : uint8_t { nothing, message, beep };

struct Refusal {
    Tell tell = Tell::nothing;
    const char* text = "";  // a %s stands for the detail the operation gives (a pattern)
    const char* caption = "";
    Icon icon = Icon::none;
    BeepKind beep = BeepKind::standard;
};

// The operation's row for the reason, else its row for every other reason, else nothing to tell.
Refusal refusalFor(Operation op, Reason why);

// Tells the user as the table says, with `detail` in place of the message's %s.
void tellRefusal(Prompt& prompt, Operation op, Reason why, std::string_view detail = {});

}  // namespace qdx
