// The key notation the tests and the bench write keys in.

#include "editor/key_notation.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qdx {
namespace {

// Turns each stroke into its key number, modifier bits and character code, so that EXPECT_EQ can
// compare and print whole sequences as strings. For example, {Key::other, noModifier, 'd'} ends in
// "/100 ".
std::string describe(const std::vector<KeyStroke>& strokes) {
    std::string out;
    for (const KeyStroke& k : strokes)
        out += std::to_string(static_cast<int>(k.key)) + "/" + std::to_string(k.mods) + "/" +
               std::to_string(k.ch) + " ";
    return out;
}

// <lt> stands for a literal '<'. Ctrl with a letter carries that letter's place in the alphabet,
// so d gives 4 and F gives 6. Named keys without a character carry -1, and an empty string gives
// no strokes.
TEST(KeyNotation, NamesModifiersAndControlLetters) {
    struct Row {
        const char* keys;
        std::vector<KeyStroke> strokes;
    };
    const Row rows[] = {
        {"d<lt>", {{Key::other, noModifier, 'd'}, {Key::other, noModifier, '<'}}},
        {"<Esc><CR><BS><Tab><Space>",
         {{Key::escape, noModifier, 27},
          {Key::enter, noModifier, 13},
          {Key::backspace, noModifier, 8},
          {Key::tab, noModifier, 9},
          {Key::other, noModifier, ' '}}},
        {"<C-d><C-F>", {{Key::other, control, 4}, {Key::other, control, 6}}},
        {"<S-End><C-S-Left><PgDn>",
         {{Key::end, shift, -1}, {Key::left, control | shift, -1}, {Key::pageDown, noModifier, -1}}},
        {"<kp*><kp+><kp->",
         {{Key::keypadMultiply, noModifier, '*'},
          {Key::keypadPlus, noModifier, '+'},
          {Key::keypadMinus, noModifier, '-'}}},
        {"", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(describe(parseKeys(r.keys)), describe(r.strokes)) << r.keys;
}

// Each row must throw: an unknown name, an unclosed bracket, Ctrl with a digit, Shift with a
// letter, and empty brackets.
TEST(KeyNotation, UnknownNamesAndUnclosedBracketsAreErrors) {
    for (const char* bad : {"<Escape>", "ab<Esc", "<C-1>", "<S-x>", "<>"})
        EXPECT_THROW(parseKeys(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace qdx
