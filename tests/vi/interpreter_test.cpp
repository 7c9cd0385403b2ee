// The interpreter: counts, Escape, unknown keys, the buffer prefix, the operators' machinery and the
// repeat command.

#include <gtest/gtest.h>

#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::ViHarness;

TEST(Interpreter, CountsAndTheZeroKey) {
    expectViRows({
        {"0 with no count goes to column 0", "ab|c", "0", "|abc"},
        {"1 0 j moves ten lines down", "|0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10", "10j",
         "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n|10"},
        {"d 0 deletes to column 0", "ab|c", "d0", "|c"},
        {"an unknown key beeps and drops the count", "|abc", "3Ql", "a|bc", "beep"},
    });
}

TEST(Interpreter, EscapeClearsCountAndOperatorWithoutABeep) {
    ViHarness h("a^b|c");
    h.press("3d<Esc>");
    EXPECT_EQ(h.ed.viCount(), 0u);
    EXPECT_EQ(h.ed.pendingOperator(), PendingOperator::none);
    EXPECT_EQ(test::told(h.port), "");
    h.press("l");
    EXPECT_EQ(h.text(), "abc|");
}

}  // namespace
}  // namespace qdx
