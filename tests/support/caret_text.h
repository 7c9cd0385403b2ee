#pragma once
// Texts with a caret written inside them, for tables of position cases: lines are joined by \n and
// the caret stands where the one | is, so "ab\n|cd" is the two lines ab and cd with the caret at (0, 1).

#include <string>
#include <string_view>
#include <vector>

#include "store/text_pos.h"

namespace qdx::test {

struct CaretText {
    std::vector<std::string> lines;
    TextPos caret;  // unset when the text has no |
};

CaretText parseCaret(std::string_view marked);
// The lines joined by \n with a | at `caret`; without one for the unset position, and with the caret
// written as {column,line} after the text when it lies outside the text.
std::string showCaret(const std::vector<std::string>& lines, TextPos caret);

}  // namespace qdx::test
