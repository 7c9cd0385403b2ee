/*
 * Builds, from one QFont, a per-byte advance table and a per-byte glyph table, and draws byte
 * strings as a single glyph run whose positions come from the same advances the TextMeasure holds,
 * so that drawn text and hit-testing agree. glyphOf decides the shown character of a byte for both
 * tables. The static helpers convert between a QFont and its FontSettings form.
 */
#include "shell/editor_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <cmath>

namespace qdx {
namespace {

TextMeasure measureOf(const QFont& font) {
    const QFontMetricsF fm(font);
    std::array<int32_t, 256> advances;
    for (int c = 0; c < 256; ++c) {
        // Each advance is rounded to the nearest pixel and kept at least 1, so that no byte is
        // zero-width. The line height is rounded up and likewise kept at least 1.
        advances[c] = std::max<int32_t>(
            1,
            static_cast<int32_t>(std::lround(fm.horizontalAdvance(glyphOf(static_cast<unsigned char>(c))))));
    }
    return TextMeasure(advances, std::max<int32_t>(1, static_cast<int32_t>(std::ceil(fm.height()))));
}

}  // namespace

QChar glyphOf(unsigned char byte) {
    // C0 controls, DEL and the C1 range 128–159 have no printable Latin-1 form and are shown as
    // '?'.
    if (byte < 32 || byte == 127 || (byte >= 128 && byte < 160)) return QLatin1Char('?');
    return QChar(static_cast<char16_t>(byte));
}

QFont EditorFont::defaultFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QFont EditorFont::fromSettings(const FontSettings& f) {
    QFont font(QString::fromStdString(f.face));
    // A negative height is a point size: -12 gives 12 pt.
    if (f.height < 0) {
        font.setPointSize(-f.height);
    } else {
        font.setPixelSize(f.height);
    }
    font.setWeight(static_cast<QFont::Weight>(f.weight));
    if (f.style != "Regular") font.setStyleName(QString::fromStdString(f.style));
    return font;
}

FontSettings EditorFont::settingsOf(const QFont& font) {
    FontSettings f;
    f.face = font.family().toStdString();
    f.style = font.styleName().isEmpty() ? std::string("Regular") : font.styleName().toStdString();
    // pointSize() is -1 for a font sized in pixels, so that case stores the positive pixel size.
    f.height = font.pointSize() > 0 ? -font.pointSize() : font.pixelSize();
    f.weight = font.weight();
    f.charSet = 0;
    return f;
}

EditorFont::EditorFont(const QFont& font)
    : font_(font),
      raw_(QRawFont::fromFont(font)),
      measure_(measureOf(font)),
      ascent_(static_cast<int32_t>(std::lround(QFontMetricsF(font).ascent()))) {
    for (int c = 0; c < 256; ++c) {
        const QChar ch = glyphOf(static_cast<unsigned char>(c));
        const QVector<quint32> g = raw_.glyphIndexesForString(QString(ch));
        // Glyph 0 is used when the raw font has no glyph for the character.
        glyph_[c] = g.isEmpty() ? 0 : g.first();
    }
}

void EditorFont::draw(QPainter& p, int32_t x, int32_t y, std::string_view text, int32_t tabOrigin,
                      int32_t tabStop, int32_t clipRight) const {
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    glyphs.reserve(static_cast<int>(text.size()));
    positions.reserve(static_cast<int>(text.size()));
    // Positions are kept relative to tabOrigin so that tabs land on multiples of tabStop from it.
    // With tabStop 32, a tab at 40 goes to (40/32+1)*32 = 64; a tab at exactly 64 goes on to 96.
    // With tabStop 0 a tab takes no width.
    int32_t at = x - tabOrigin;  // measured from the tab origin
    const qreal baseline = y + ascent_;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Drawing stops at the first character whose start is past clipRight; one straddling the
        // edge is still drawn.
        if (tabOrigin + at > clipRight) break;
        if (c == '\t') {
            at = tabStop > 0 ? (at / tabStop + 1) * tabStop : at;
            continue;
        }
        // Spaces get no glyph but still advance the pen.
        if (c != ' ') {
            glyphs.append(glyph_[c]);
            positions.append(QPointF(tabOrigin + at, baseline));
        }
        at += measure_.advance(c);
    }
    if (glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // The positions are already absolute, so the run is drawn at the origin.
    p.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace qdx
