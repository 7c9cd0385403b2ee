/*
 * Measures text from one table of 256 advances, with tabs jumping to the next multiple of the tab
 * stop. The constructor detects a fixed-pitch font. Such a font takes a faster path that
 * multiplies each run between tabs by the cell width; other fonts add up each character's advance.
 */
#include "platform/text_measure.h"

#include <cstring>

namespace qdx {
namespace {

// Returns the next multiple strictly after x, so a tab already on a stop still moves a full stop:
// with a tab stop of 8, x=16 gives 24 and x=10 gives 16. A tab stop of zero or less makes tabs
// advance nothing.
int32_t nextTabStop(int32_t x, int32_t tabStop) {
    return tabStop > 0 ? (x / tabStop + 1) * tabStop : x;
}

}  // namespace

TextMeasure::TextMeasure(int32_t charWidth, int32_t lineHeight)
    : lineHeight_(lineHeight), charWidth_(charWidth), fixedPitch_(true) {
    advance_.fill(charWidth);
}

TextMeasure::TextMeasure(const std::array<int32_t, 256>& advances, int32_t lineHeight)
    : advance_(advances), lineHeight_(lineHeight), charWidth_(advances['a']) {
    fixedPitch_ = true;
    // Tabs are left out because their table entry is never used. Any other character whose width
    // differs from an 'a' makes the font proportional.
    for (int c = 0; c < 256; ++c)
        fixedPitch_ = fixedPitch_ && (c == '\t' || advance_[c] == charWidth_);
}

int32_t TextMeasure::width(std::string_view text, int32_t tabStop) const {
    return advanceFrom(0, text, tabStop);
}

int32_t TextMeasure::advanceFrom(int32_t x, std::string_view text, int32_t tabStop) const {
    if (text.empty()) return x;  // an empty view may have no data for memchr
    const char* p = text.data();
    const char* end = p + text.size();
    if (fixedPitch_) {
        const int32_t w = charWidth_;
        // Indentation first: most lines begin with tabs and have none after.
        for (; p < end && *p == '\t'; ++p)
            x = nextTabStop(x, tabStop);
        for (;;) {
            const char* tab = static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(end - p)));
            // With no tab left, each remaining character costs one cell: 5 characters at w=8 add
            // 40.
            if (!tab) return x + static_cast<int32_t>(end - p) * w;
            x = nextTabStop(x + static_cast<int32_t>(tab - p) * w, tabStop);
            p = tab + 1;
        }
    }
    // Sums each byte's own advance, read as unsigned so that bytes above 127 index the table
    // within range.
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        x = c == '\t' ? nextTabStop(x, tabStop) : x + advance_[c];
    }
    return x;
}

}  // namespace qdx
