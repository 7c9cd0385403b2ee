#include "editor/status_texts.h"

#include <cstdio>

#include "editor/file_editor.h"

namespace qdx {
namespace {

std::string countText(unsigned long count) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Count: %lu", count);
    return buf;
}

// The line counted from 1 and the caret's cell counted from 0.
std::string positionText(const FileEditor& e) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%07lu.%04d", static_cast<unsigned long>(e.caret.line) + 1,
                  static_cast<int>(e.caretCell()));
    return buf;
}

StatusText& at(StatusTexts& t, StatusField f) {
    return t[static_cast<size_t>(f)];
}

}  // namespace

const char* pendingKindName(PendingKind kind) {
    switch (kind) {
        case PendingKind::none:
            return "";
        case PendingKind::scroll:
            return "Scroll";
        case PendingKind::mark:
            return "Mark";
        case PendingKind::jumpExact:
        case PendingKind::jumpLine:
            return "Jump";
        case PendingKind::findChar:
            return "Find Char";
        case PendingKind::buffer:
            return "Buffer";
        case PendingKind::replace:
            return "Replace";
    }
    return "Unknown";
}

const char* pendingOperatorName(PendingOperator op) {
    switch (op) {
        case PendingOperator::none:
            return "";
        case PendingOperator::del:
            return "Delete";
        case PendingOperator::change:
            return "Change";
        case PendingOperator::yank:
            return "Yank";
        case PendingOperator::shiftLeft:
            return "Left Shift";
        case PendingOperator::shiftRight:
            return "Right Shift";
    }
    return "Unknown";
}

StatusTexts statusTexts(const FileEditor* e, char currentBuffer, const std::tm& now) {
    StatusTexts t;
    if (e) {
        at(t, StatusField::vi) = {"VI", !e->viMode};
        const auto count = static_cast<unsigned long>(e->viCount());
        at(t, StatusField::count) =
            e->viMode ? StatusText{countText(count), count == 0} : StatusText{"Count: 0", true};
        at(t, StatusField::modified) = {"M", !(e->lineDirty || e->store.modified)};
        at(t, StatusField::position) = {positionText(*e), false};
        const std::string motion = pendingKindName(e->pendingKind());
        at(t, StatusField::motion) = motion.empty() ? StatusText{"Move", true} : StatusText{motion, false};
        const std::string op = pendingOperatorName(e->pendingOperator());
        at(t, StatusField::operation) = op.empty() ? StatusText{"Manip", true} : StatusText{op, false};
        at(t, StatusField::buffer) = {std::string("Buf: ") + (currentBuffer ? currentBuffer : '-'), false};
    } else {
        at(t, StatusField::vi) = {"VI", true};
        at(t, StatusField::count) = {"Count: 0", true};
        at(t, StatusField::modified) = {"M", true};
        at(t, StatusField::position) = {"0000000.0000", true};
        at(t, StatusField::buffer) = {"Buf:", true};
        at(t, StatusField::motion) = {"Move", true};
        at(t, StatusField::operation) = {"Manip", true};
    }
    char buf[16];
    std::strftime(buf, sizeof buf, "%I:%M", &now);
    at(t, StatusField::time) = {buf, false};
    std::strftime(buf, sizeof buf, "%m/%d", &now);
    at(t, StatusField::date) = {buf, false};
    return t;
}

}  // namespace qdx
