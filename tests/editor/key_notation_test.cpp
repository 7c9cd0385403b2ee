// The key notation the tests, the benchmark and the fuzzer write keys in.

#include "editor/key_notation.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

std::string describe(const std::vector<KeyStroke>& keys) {
    std::string out;
    for (const KeyStroke& k : keys)
        out += std::to_string(static_cast<int>(k.key)) + "/" + std::to_string(k.mods) + "/" +
               std::to_string(k.ch) + " ";
    return out;
}

TEST(KeyNotation, CharactersNamesAndModifiers) {
    const std::vector<KeyStroke> expected = {
        {Key::other, noModifier, 'd'}, {Key::escape, noModifier, 27}, {Key::home, shift | control, -1},
        {Key::other, control, 6},      {Key::other, noModifier, '<'}, {Key::keypadMinus, noModifier, '-'},
        {Key::other, noModifier, '>'},
    };
    EXPECT_EQ(describe(parseKeys("d<Esc><S-C-Home><C-f><lt><kp->>")), describe(expected));
    EXPECT_TRUE(parseKeys("").empty());
}

TEST(KeyNotation, UnknownNamesAndAnUnclosedBracketAreErrors) {
    for (const char* bad : {"<Escape>", "<C-1>", "<S-a>", "a<", "<Esc", "<>"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseKeys(bad), std::invalid_argument);
    }
}

}  // namespace
}  // namespace qdx
