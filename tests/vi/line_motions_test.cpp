// The cursor motions of the line and between lines: where they put the caret, and their refusals.

#include <gtest/gtest.h>

#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::ViHarness;

// Lines "0" to "n-1", the caret at the start of line `at`.
std::string numberedLines(int n, int at) {
    // For example, numberedLines(3, 1) gives "0\n|1\n2".
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += '\n';
        if (i == at) text += '|';
        text += std::to_string(i);
    }
    return text;
}

TEST(LineMotions, AlongTheLine) {
    // In "3^l", ^ takes the count and drops it, so l moves one column from the first non-blank.
    // "9|" on a three-character line stops at its end. "4|" names a column inside the tab, and the
    // caret goes behind the tab.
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
        {"^ ignores the count", "  a|b", "3^l", "  a|b"},
        {"0", "  a|b", "0", "|  ab"},
        {"$", "a|bc", "$", "abc|"},
        {"|", "abcdef|", "3|", "abc|def"},
        {"| without a count", "abc|", "|", "|abc"},
        {"| past a narrower line", "|abc", "9|", "abc|"},
        {"| within a tab goes behind it", "|\tx", "4|", "\t|x"},
        {"the arrows and Delete", "a|bcd", "<Right><Right><Left><Del>", "ab|d"},
        {"Home and End as outside vi mode", "  a|b", "<End>", "  ab|"},
    });
}

TEST(LineMotions, BetweenLines) {
    // Each refusal beeps without moving: 5j needs five lines below and finds three, and k on the
    // first line has none above.
    expectViRows({
        {"j", "a|b\ncd", "j", "ab\nc|d"},
        {"Ctrl+J, Ctrl+N and the Down key's code", "|a\nb\nc\nd", "<C-j><C-n>(", "a\nb\nc\n|d"},
        {"k, Ctrl+P and the Up key's code", "a\nb\nc\n|d", "k<C-p>&", "|a\nb\nc\nd"},
        {"the arrow keys", "a|b\ncd", "<Down><Up>", "a|b\ncd"},
        {"5j with three lines below", "|a\nb\nc\nd", "5j", "|a\nb\nc\nd", "beep"},
        {"k on the first line", "a|b\ncd", "k", "a|b\ncd", "beep"},
        {"+ and Enter to the first non-blank", "|a\n  b\n\tc", "+<CR>", "a\n  b\n\t|c"},
        {"+ past the end", "a\n|b", "+", "a\n|b", "beep"},
        {"-", "  a\nb|c", "-", "  |a\nbc"},
        {"2- before the first line", "a\nb|c", "2-", "a\nb|c", "beep"},
    });
}

TEST(LineMotions, VerticalMovesKeepTheirCell) {
    // The caret's column, 9, is kept through the short line ab: j stops at that line's end, and
    // the next j returns to column 9. After $, every j goes to the end of its line.
    expectViRows({
        {"through a short line and back", "012345678|9\nab\n0123456789", "jj", "0123456789\nab\n012345678|9"},
        {"up the same way", "0123456789\nab\n012345678|9", "kk", "012345678|9\nab\n0123456789"},
        {"after $ the caret keeps to the line ends", "a|b\nabcdef\nxyz", "$jj", "ab\nabcdef\nxyz|"},
        {"a tab is passed whole", "0123456789|\n\tx\n0123456789", "9|jj", "0123456789\n\tx\n012345678|9"},
    });
}

TEST(LineMotions, GoToLine) {
    const std::string ten = numberedLines(10, 3);
    // In "20Gk" the refused G also clears the 20, so k moves one line up, from 3 to 2.
    expectViRows({
        {"G to the last line", ten.c_str(), "G", "0\n1\n2\n3\n4\n5\n6\n7\n8\n|9"},
        {"1G to the first", ten.c_str(), "1G", "|0\n1\n2\n3\n4\n5\n6\n7\n8\n9"},
        {"G to the first non-blank", "|a\n  b", "G", "a\n  |b"},
        {"20G in ten lines", ten.c_str(), "20G", ten.c_str(), "beep"},
        {"the refused count is cleared", ten.c_str(), "20Gk", "0\n1\n|2\n3\n4\n5\n6\n7\n8\n9", "beep"},
    });
    // G remembers where the caret was: the previous-context mark.
    ViHarness h(ten);
    h.press("G");
    EXPECT_EQ(h.ed.store.marks[LineStore::kPreviousContextMark], TextPos(0, 3));
}

TEST(LineMotions, WindowRows) {
    // The window shows 20 rows.
    const std::string thirty = numberedLines(30, 25);
    ViHarness h(thirty);
    h.ed.topLine = 5;
    struct Case {
        const char* keys;
        int32_t line;
    };
    // The cases run in turn on one harness. H goes to the top row, 5. M goes to 5 + 10 = 15, and L
    // to the bottom row, 5 + 19 = 24. 3H also lands on 5. None of them moves topLine, and each
    // clears the count.
    for (const Case& c : {Case{"H", 5}, Case{"M", 15}, Case{"L", 24}, Case{"3H", 5}}) {
        SCOPED_TRACE(c.keys);
        h.press(c.keys);
        EXPECT_EQ(h.ed.caret.line, c.line);
        EXPECT_EQ(h.ed.topLine, 5);
        EXPECT_EQ(h.ed.viCount(), 0u);
    }
    expectViRows({
        {"M in a text shorter than the window", "|0\n1\n2\n3\n4", "M", "0\n1\n|2\n3\n4"},
        {"L to its last line", "|0\n1\n2\n3\n 4", "L", "0\n1\n2\n3\n |4"},
    });
}

TEST(LineMotions, FrameRunsGoToLineOutsideViMode) {
    ViHarness h(numberedLines(5, 0));
    h.ed.viModeOff();
    // Outside vi mode runViKeys still runs G with the count 3, moving to the third line, index 2,
    // and reports success.
    EXPECT_TRUE(h.ed.runViKeys("G", 3));
    EXPECT_EQ(h.ed.caret.line, 2);
    // A count of 9, past the five lines, fails, keeps the caret where it was and leaves no count
    // behind.
    EXPECT_FALSE(h.ed.runViKeys("G", 9));
    EXPECT_EQ(h.ed.caret.line, 2);
    EXPECT_EQ(h.ed.viCount(), 0u);
}

}  // namespace
}  // namespace qdx
