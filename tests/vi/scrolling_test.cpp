// The scrolling commands and z: where the window's first row and the caret end, on a text of 100 lines
// in a window of 20 rows.

#include <gtest/gtest.h>

#include <string>

#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::ViHarness;

std::string hundredLines() {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += (i ? "\nline " : "|line ") + std::to_string(i);
    return text;
}

struct ScrollRow {
    const char* keys;
    int32_t top;
    int32_t caretLine;
    // The pending kind expected afterwards, none unless a row sets it.
    PendingKind pending = PendingKind::none;
};

void expectScrollRows(const std::vector<ScrollRow>& rows) {
    for (const ScrollRow& r : rows) {
        SCOPED_TRACE(r.keys);
        // Each row starts from a fresh 100-line text, and the expected numbers rely on the 20-row
        // window checked next.
        ViHarness h(hundredLines());
        ASSERT_EQ(h.ed.visibleRows, 20);
        h.press(r.keys);
        EXPECT_EQ(h.ed.topLine, r.top);
        EXPECT_EQ(h.ed.caret.line, r.caretLine);
        EXPECT_EQ(h.ed.pendingKind(), r.pending);
        EXPECT_EQ(h.ed.viCount(), 0u);
        EXPECT_EQ(test::told(h.port), "");
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

TEST(Scrolling, PagesAndLines) {
    expectScrollRows({
        {"<C-f>", 18, 18},
        {"2<C-f>", 36, 36},
        {"2147483649<C-f>", 99, 99},
        {"2147483649<C-e><C-f>", 99, 99},  // on the last line nothing moves
        {"<C-b>", 0, 0},
        {"G<C-b>", 62, 81},
        {"G2147483649<C-b>", 0, 19},
        {"<C-d>", 10, 10},
        {"<C-d><C-u>", 0, 10},
        {"<C-e>", 1, 1},
        {"5<C-e>2<C-y>", 3, 5},
        {"<C-y>", 0, 0},
        {"50<C-e>2147483649<C-y>", 0, 19},
        {"G<C-d>", 90, 99},
    });
}

TEST(Scrolling, HalfPageAmountHoldsUntilAnotherCount) {
    ViHarness h(hundredLines());
    // 3<C-d> scrolls three lines and keeps 3 as the amount, so the next two <C-d> and the <C-u>
    // give 3 + 3 + 3 - 3 = 6.
    h.press("3<C-d>");
    EXPECT_EQ(h.ed.topLine, 3);
    h.press("<C-d><C-d><C-u>");
    EXPECT_EQ(h.ed.topLine, 6);
    EXPECT_EQ(h.shared->scrollAmount, 3);
    // Its low 16 bits: 65,536 means half the window again.
    h.press("65536<C-d>");
    EXPECT_EQ(h.shared->scrollAmount, 0);
    EXPECT_EQ(h.ed.topLine, 16);
}

TEST(Scrolling, WindowPlacement) {
    expectScrollRows({
        {"50z<CR>", 49, 49},
        {"50z<C-j>", 49, 49},
        {"50z.", 39, 49},
        {"50z-", 30, 49},
        {"5z.", 0, 4},
        {"z<CR>", 0, 0},
        {"2147483649z<CR>", 99, 99},
        {"50z<CR>``", 0, 0},  // the line given by the count is a jump
        {"zx", 0, 0, PendingKind::scroll},
        {"zxz<C-e>", 1, 1, PendingKind::scroll},
        {"zx<Esc>", 0, 0},
        {"zx<CR>", 0, 0},
    });
}

TEST(Scrolling, PlacementKeepsTheColumnWithinTheNewLine) {
    ViHarness h("line 1\nline 2\nline 333|");
    h.press("2z.");
    EXPECT_EQ(h.text(), "line 1\nline 2|\nline 333");
    h.press("z.");
    EXPECT_EQ(h.text(), "line 1\nline 2|\nline 333");
}

TEST(Scrolling, NoMotionForAnOperator) {
    expectViRows({
        {"d then ^F", "|a\nb", "d<C-f>", "|a\nb", "beep"},
        {"d then z", "|a\nb", "dz", "|a\nb", "beep"},
    });
}

}  // namespace
}  // namespace qdx
