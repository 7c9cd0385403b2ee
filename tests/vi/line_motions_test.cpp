// The cursor motions of the line and between lines: where they put the caret, and their refusals.

#include <gtest/gtest.h>

#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;

TEST(LineMotions, AlongTheLine) {
    expectViRows({
        {"h", "ab|c", "h", "a|bc"},
        {"Ctrl+H", "ab|c", "<C-h>", "a|bc"},
        {"h at column 0", "|abc", "h", "|abc", "beep"},
        {"2h past the start moves nothing", "a|bc", "2h", "a|bc", "beep"},
        {"l to the line's end", "ab|c", "l", "abc|"},
        {"space", "|abc", "2 ", "ab|c"},
        {"l at the end", "abc|", "l", "abc|", "beep"},
        {"3l with two left does not move at all", "a|bc", "3l", "a|bc", "beep"},
        {"^", "  a|b", "^", "  |ab"},
        {"0", "  a|b", "0", "|  ab"},
        {"$", "a|bc", "$", "abc|"},
        {"|", "abcdef|", "3|", "abc|def"},
        {"| without a count", "abc|", "|", "|abc"},
        {"| past a narrower line", "|abc", "9|", "abc|"},
        {"| within a tab", "|\tx", "4|", "\t|x"},
    });
}

}  // namespace
}  // namespace qdx
