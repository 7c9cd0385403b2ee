#pragma once
// The editor font as the windows draw with it: one advance per byte (bytes are shown as their Latin-1
// characters, control characters as '?'), the TextMeasure built from those advances, and the glyphs to
// draw each byte at exactly the place the measure gives, so that drawing and hit-testing agree.

#include <QFont>
#include <QPainter>
#include <QRawFont>
#include <QVector>
#include <string_view>

#include "platform/settings.h"
#include "platform/text_measure.h"

namespace qdx {

class EditorFont {
public:
    explicit EditorFont(const QFont& font);

    const QFont& font() const { return font_; }
    const TextMeasure& measure() const { return measure_; }
    int32_t ascent() const { return ascent_; }

    // Draws `text` with its top left at (x, y), tabs at stops every `tabStop` pixels from `tabOrigin`;
    // characters right of `clipRight` are skipped.
    void draw(QPainter& p, int32_t x, int32_t y, std::string_view text, int32_t tabOrigin, int32_t tabStop,
              int32_t clipRight) const;

    // The system's fixed-pitch font, the editor font until the user chooses another.
    static QFont defaultFont();
    // A font as the settings keep it, and back: the height negative for a size in points, positive for
    // one in pixels; the style "Regular" for none in particular.
    static QFont fromSettings(const FontSettings& f);
    static FontSettings settingsOf(const QFont& font);

private:
    QFont font_;
    QRawFont raw_;
    quint32 glyph_[256];
    TextMeasure measure_;
    int32_t ascent_;
};

QChar glyphOf(unsigned char byte);

}  // namespace qdx
