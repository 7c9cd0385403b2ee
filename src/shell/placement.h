#pragma once
// Where a remembered window may go on this screen: places saved on a larger screen, or in a larger
// frame, are moved (and where needed shrunk) into the area there is now.

#include <QRect>

namespace qdx {

// `r` moved into `area`, and first shrunk to the area's size where it is larger.
QRect fitInside(const QRect& r, const QRect& area);

// The available area (without panels and docks) of the screen that shows `r`, or of the primary
// screen when no screen does.
QRect availableAreaFor(const QRect& r);

}  // namespace qdx
