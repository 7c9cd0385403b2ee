#include "editor/refusals.h"

#include <string>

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
constexpr Refusal tell(const char* text, const char* caption, Icon icon) {
    return Refusal{Tell::message, text, caption, icon};
}
constexpr Refusal exclamation(const char* text) {
    return Refusal{Tell::message, text, "Error", Icon::exclamation};
}
constexpr Refusal beep(BeepKind kind) {
    return Refusal{Tell::beep, "", "", Icon::none, kind};
}

constexpr const char* kInvalidPattern = "The regular expression\n\"%s\" is invalid.";
constexpr const char* kReplacementBreaksLine =
    "The replacement text holds a line break or a NUL character,\nwhich a line cannot hold.";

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
    {Operation::find, Reason::emptyPattern, beep(BeepKind::standard)},
    {Operation::find, Reason::badPattern, tell(kInvalidPattern, "Search Error", Icon::error)},
    {Operation::find, Reason::patternTooLong, tell(kInvalidPattern, "Search Error", Icon::error)},
    {Operation::find, Reason::noMatch,
     tell("No string matching pattern\n\"%s\" found.", "Search Results", Icon::information)},
    {Operation::replace, Reason::lineTooLong, error("Replace would overflow line.")},
    {Operation::replace, Reason::lineBreak, error(kReplacementBreaksLine)},
    {Operation::replaceAll, Reason::badPattern, tell(kInvalidPattern, "Search Error", Icon::error)},
    {Operation::replaceAll, Reason::patternTooLong,
     tell("The regular expression is too long.", "Search Error", Icon::exclamation)},
    {Operation::replaceAll, Reason::lineBreak, error(kReplacementBreaksLine)},
    {Operation::replaceAll, Reason::noMatch,
     tell("No substitutions made.", "Replace Results", Icon::information)},
    {Operation::replaceAll, Reason::lineTooLong,
     error("Replace would overflow line.  Replace aborted.\nUndo will back out changes.")},
    {Operation::replaceAll, Reason::other,
     error("Undo stack is full.\nCannot complete replace.\nUndo will back out changes.")},
    {Operation::joinCaretLines, Reason::joinTooLong, error("Join would result in line overflow.")},
    {Operation::joinCaretLines, Reason::other, error("Join would overflow undo stack.")},
    {Operation::openLine, Reason::other, error("Maximum line limit reached.")},
    {Operation::viCount, Reason::countOverflow, exclamation("Count overflow.")},
    {Operation::goToLine, Reason::negativeLine, exclamation("Line must be positive.")},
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

void tellRefusal(Prompt& prompt, Operation op, Reason why, std::string_view detail) {
    const Refusal r = refusalFor(op, why);
    switch (r.tell) {
        case Tell::message: {
            std::string text = r.text;
            const size_t at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, detail);
            prompt.message(text, r.caption, r.icon);
            break;
        }
        case Tell::beep:
            prompt.beep(r.beep);
            break;
        case Tell::nothing:
            break;
    }
}

}  // namespace qdx
