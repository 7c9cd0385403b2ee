#pragma once
// The program's icon, painted here rather than read from an image file: a window manager, the About
// box and the task bar get it even where no image plugin for the installed SVG icon is present.

#include <QIcon>

namespace qdx {

// A sheet of text lines under a magnifying glass, at the usual icon sizes.
QIcon programIcon();

}  // namespace qdx
