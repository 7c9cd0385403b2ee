#include "editor/refusals.h"

namespace qdx {
namespace {

struct Row {
    Operation op;
    Reason why;
    Refusal refusal;
};

constexpr Refusal error(const char* text) {
    return Refusal{Tell::message, text, "Error", Icon::error};
}
constexpr Refusal warning(const char* text) {
    return Refusal{Tell::message, text, "Error", Icon::warning};
}
constexpr Refusal exclamation(const char* text) {
    return Refusal{Tell::message, text, "Error", Icon::exclamation};
}
constexpr Refusal beep(BeepKind kind) {
    return Refusal{Tell::beep, "", "", Icon::none, kind};
}

// The store's refusals that an operation does not name here are told by nobody: the store changed
// nothing, and the user sees that nothing happened.
constexpr Row kRows[] = {
    {Operation::commitLine, Reason::undoFull, error("This action would overflow\nthe undo stack.")},
    {Operation::commitLine, Reason::lineTooLong, warning("Line too long.")},
    {Operation::typeChar, Reason::lineTooLong, warning("Line too long.")},
    {Operation::breakLine, Reason::tooManyLines, error("Maximum number of lines reached.")},
    {Operation::breakLine, Reason::other, error("This line break would\noverflow the undo stack.")},
    {Operation::join, Reason::fileEnd, beep(BeepKind::exclamation)},
    {Operation::join, Reason::joinTooLong, error("Join would result in line overflow.")},
    {Operation::join, Reason::other, error("Join would overflow the undo stack.")},
    {Operation::deleteLines, Reason::undoFull, error("This action would\noverflow the undo stack.")},
    {Operation::deleteLines, Reason::other, error("This action would\noverflow the buffer.")},
    {Operation::deleteText, Reason::bufferFull, error("This action would overflow the buffer.")},
    {Operation::deleteText, Reason::undoFull, error("This action would overflow the undo stack.")},
    {Operation::deleteText, Reason::lineTooLong, error("This action would result in line overflow.")},
    {Operation::undoChange, Reason::nothingToUndo, beep(BeepKind::standard)},
    {Operation::yank, Reason::other, error("The yank would\noverflow the buffer.")},
    {Operation::paste, Reason::emptyBuffer, beep(BeepKind::standard)},
    {Operation::paste, Reason::lineTooLong, error("Paste would overflow line.")},
    {Operation::paste, Reason::other, error("Paste would exceed\nmaximum line limit.")},
    {Operation::shift, Reason::lineTooLong, error("Shift would overflow line.")},
    {Operation::shift, Reason::other, error("Shift would overflow\nthe undo stack.")},
    {Operation::joinCaretLines, Reason::joinTooLong, error("Join would result in line overflow.")},
    {Operation::joinCaretLines, Reason::other, error("Join would overflow undo stack.")},
    {Operation::openLine, Reason::other, error("Maximum line limit reached.")},
    {Operation::viCount, Reason::countOverflow, exclamation("Count overflow.")},
};

}  // namespace

Refusal refusalFor(Operation op, Reason why) {
    const Row* other = nullptr;
    for (const Row& row : kRows) {
        if (row.op != op) continue;
        if (row.why == why) return row.refusal;
        if (row.why == Reason::other) other = &row;
    }
    return other ? other->refusal : Refusal{};
}

void tellRefusal(Prompt& prompt, Operation op, Reason why) {
    const Refusal r = refusalFor(op, why);
    switch (r.tell) {
        case Tell::message:
            prompt.message(r.text, r.caption, r.icon);
            break;
        case Tell::beep:
            prompt.beep(r.beep);
            break;
        case Tell::nothing:
            break;
    }
}

}  // namespace qdx
