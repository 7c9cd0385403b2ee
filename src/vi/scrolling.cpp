// The scrolling commands and the window placement of z.

#include "vi/motions.h"

namespace qdx::vi {

bool scroll(const Call& c) {
    return c.ed.refuse();  // FIXME: built next
}

bool placeWindow(const Call& c) {
    return c.ed.refuse();  // FIXME: built next
}

}  // namespace qdx::vi
