#include "platform/text_measure.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

TEST(TextMeasure, TabsAdvanceToTheNextStopOfTheLine) {
    const TextMeasure fixed(8, 16);
    std::array<int32_t, 256> adv;
    adv.fill(8);
    adv['i'] = 3;
    adv['W'] = 13;
    const TextMeasure prop(adv, 16);
    EXPECT_TRUE(fixed.fixedPitch());
    EXPECT_FALSE(prop.fixedPitch());
    EXPECT_EQ(prop.charWidth(), 8);

    struct Case {
        const char* text;
        int32_t fixedWidth, propWidth;
    };
    const Case cases[] = {
        {"", 0, 0},           {"abc", 24, 24},    {"\t", 64, 64},        {"\t\tx", 136, 136},
        {"a\tb", 72, 72},     {"iii\tW", 72, 77}, {"WWWWW\tx", 72, 136}, {"12345678\t", 128, 128},
        {"\x1a\xe9", 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixed.width(c.text, 64), c.fixedWidth);
        EXPECT_EQ(prop.width(c.text, 64), c.propWidth);
    }
    // A tail measured on its own lines up with the whole line.
    EXPECT_EQ(fixed.advanceFrom(fixed.width("ab", 64), "\tc", 64), fixed.width("ab\tc", 64));
    EXPECT_EQ(prop.advanceFrom(prop.width("iW", 64), "\tc", 64), prop.width("iW\tc", 64));
    // A tab stop distance of 0 gives tabs no width.
    EXPECT_EQ(fixed.width("a\tb", 0), 16);
}

}  // namespace
}  // namespace qdx
