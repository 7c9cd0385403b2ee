/*
 * Paints the program icon with QPainter instead of loading an image, drawing each size on its own
 * transparent pixmap. Every size is drawn on a 64-unit grid that is scaled to the pixmap, and all
 * the sizes are gathered into one QIcon.
 */
#include "shell/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace qdx {
namespace {

// Drawn on a grid of 64 units, the grid of resources/quendrix.svg, which it follows.
QPixmap paintIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // One grid unit becomes size/64 pixels: at 16 px that is 0.25 px, at 256 px it is 4 px.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(QColor(0x3a, 0x4a, 0x5c), 3));
    p.setBrush(QColor(0xfd, 0xfd, 0xf8));
    p.drawRoundedRect(QRectF(6, 4, 46, 56), 3, 3);
    p.setPen(QPen(QColor(0x5b, 0x70, 0x88), 3, Qt::SolidLine, Qt::RoundCap));
    // These are the right ends of the five text lines, which are drawn at y = 16, 24, 32, 40 and
    // 48.
    const int lineEnds[] = {38, 44, 32, 40, 28};
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(14, 16 + 8 * i), QPointF(lineEnds[i], 16 + 8 * i));
    const QColor red(0xc0, 0x39, 0x2b);
    p.setPen(QPen(red, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(44, 44), 9, 9);
    p.drawLine(QPointF(50, 50), QPointF(58, 58));
    return pixmap;
}

}  // namespace

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(paintIcon(size));
    return icon;
}

}  // namespace qdx
