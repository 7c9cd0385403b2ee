/*
 * Fits a remembered rectangle into a screen's free area, shrinking it first and then shifting it;
 * availableAreaFor picks the screen and fitInside does the fitting.
 */
#include "shell/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace qdx {

QRect fitInside(const QRect& r, const QRect& area) {
    if (area.isEmpty()) return r;
    const int width = std::min(r.width(), area.width()), height = std::min(r.height(), area.height());
    // Width is at most the area's, so the clamp's bounds stay ordered: for an area 1920 wide
    // starting at 0, left 1800 with width 400 becomes 1520.
    const int left = std::clamp(r.left(), area.left(), area.right() + 1 - width);
    const int top = std::clamp(r.top(), area.top(), area.bottom() + 1 - height);
    return QRect(left, top, width, height);
}

QRect availableAreaFor(const QRect& r) {
    QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace qdx
