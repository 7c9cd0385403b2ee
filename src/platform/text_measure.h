#pragma once
// The widths of the editor font's characters: one table of 256 advances that measuring, drawing and
// hit-testing all use, so that they always agree. Tabs advance to the next multiple of the tab stop
// distance, counted from where the text starts.

#include <array>
#include <cstdint>
#include <string_view>

namespace qdx {

class TextMeasure {
public:
    // Every character `charWidth` pixels wide, rows `lineHeight` high.
    explicit TextMeasure(int32_t charWidth = 8, int32_t lineHeight = 16);
    // A font whose characters may differ in width; its character cell is as wide as an 'a'.
    TextMeasure(const std::array<int32_t, 256>& advances, int32_t lineHeight);

    int32_t advance(unsigned char c) const { return advance_[c]; }
    int32_t lineHeight() const { return lineHeight_; }
    // The width of a character cell, the unit of columns and horizontal scrolling.
    int32_t charWidth() const { return charWidth_; }
    bool fixedPitch() const { return fixedPitch_; }

    // The width of `text` drawn with tab stops every `tabStop` pixels.
    int32_t width(std::string_view text, int32_t tabStop) const;
    // The x where the character after `text` begins when `text` starts at x = `start`.
    int32_t advanceFrom(int32_t start, std::string_view text, int32_t tabStop) const;

private:
    std::array<int32_t, 256> advance_;
    int32_t lineHeight_;
    int32_t charWidth_;
    bool fixedPitch_;
};

}  // namespace qdx
