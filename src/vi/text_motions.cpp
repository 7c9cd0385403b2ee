// The word and section motions, the character find, the matching delimiter, the marks and the
// searches.

#include "vi/motions.h"

namespace qdx::vi {

MotionResult wordForward(const Call&) {
    return std::nullopt;  // FIXME: built next
}

MotionResult bigWordForward(const Call&) {
    return std::nullopt;  // FIXME: built next
}

MotionResult wordBack(const Call&) {
    return std::nullopt;  // FIXME: built next
}

MotionResult bigWordBack(const Call&) {
    return std::nullopt;  // FIXME: built next
}

MotionResult wordEnd(const Call&) {
    return std::nullopt;  // FIXME: built next
}

MotionResult bigWordEnd(const Call&) {
    return std::nullopt;  // FIXME: built next
}

MotionResult sectionForward(const Call&) {
    return std::nullopt;  // FIXME: built next
}

MotionResult sectionBack(const Call&) {
    return std::nullopt;  // FIXME: built next
}

bool findCharKey(const Call& c) {
    return c.ed.refuse();  // FIXME: built next
}

MotionResult findChar(const Call&) {
    return std::nullopt;  // FIXME: built next
}

bool repeatFind(const Call& c) {
    return c.ed.refuse();  // FIXME: built next
}

bool matchDelimiter(const Call& c) {
    return c.ed.refuse();  // FIXME: built next
}

bool setMark(const Call& c) {
    return c.ed.refuse();  // FIXME: built next
}

MotionResult jumpToMark(const Call&) {
    return std::nullopt;  // FIXME: built next
}

bool search(const Call& c) {
    return c.ed.refuse();  // FIXME: built next
}

}  // namespace qdx::vi
