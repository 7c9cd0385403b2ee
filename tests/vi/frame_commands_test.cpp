// The frame's commands that are vi commands, run on a window with its vi interpreter: the keypad's
// yank, put and delete of lines, the context menu's Put, Go To Line and Match Delim, in vi mode and
// out of it.

#include <gtest/gtest.h>

#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::ViHarness;

// The window as the frame finds it: in vi mode, or typing.
class FrameCommandsOnAWindow : public ::testing::TestWithParam<bool> {
protected:
    void load(std::string_view marked) {
        h.load(marked);
        if (!GetParam()) h.ed.viModeOff();
        h.port.clearRecords();
    }
    ViHarness h;
};

TEST_P(FrameCommandsOnAWindow, KeypadYankPutAndDelete) {
    load("one\nt|wo\nthree");
    h.press("<kp*>");
    EXPECT_EQ(h.clipboard.text(), "two\r\n");
    EXPECT_EQ(h.text(), "one\nt|wo\nthree");
    h.press("<kp+>");
    EXPECT_EQ(h.text(), "one\ntwo\n|two\nthree");
    EXPECT_EQ(h.shared->lastInsert, "p");
    h.press("<kp->");
    EXPECT_EQ(h.text(), "one\ntwo\n|three");
    EXPECT_EQ(h.ed.lineText, "three");  // no '-' typed
    EXPECT_EQ(h.ed.viMode, GetParam());
    EXPECT_EQ(test::told(h.port), "");
    // With a count running past the text, d d is refused (a count is typed in vi mode only).
    load("one\n|two");
    h.press(GetParam() ? "2<kp->" : "<kp->");
    EXPECT_EQ(h.text(), GetParam() ? "one\n|two" : "|one");
    EXPECT_EQ(test::told(h.port), GetParam() ? "beep" : "");
    // A selection reaching past the deleted line goes first: its anchor would be beyond the text.
    load("a\n|b\n^c");
    h.press("<kp->");
    EXPECT_EQ(h.text(), "a\n|c");
    EXPECT_FALSE(h.ed.hasSelection());
}

// The keypad's - ends what is being typed, and is itself the change the repeat command makes again.
TEST_P(FrameCommandsOnAWindow, KeypadDeleteIsTheLastChange) {
    load("|a\nb\nc\nd");
    h.press("x<kp->");
    EXPECT_EQ(h.text(), "|b\nc\nd");
    h.ed.viModeOn();
    h.press(".");
    EXPECT_EQ(h.text(), "|c\nd");
}

// The context menu's choice holds for its Put and the keypad's yank; an upper-case letter appends.
TEST_P(FrameCommandsOnAWindow, TheChosenBufferTakesYanksAndPuts) {
    load("one\ntw|o");
    h.ed.chooseBuffer('c');
    h.ed.yankCaretLine();
    h.ed.chooseBuffer('C');
    h.ed.yankCaretLine();
    EXPECT_FALSE(h.clipboard.hasText());
    load("|x");
    h.ed.chooseBuffer('c');
    h.ed.putAfterCaret();
    EXPECT_EQ(h.text(), "x\n|two\ntwo");
    EXPECT_EQ(h.shared->lastInsert, "p");
}

// Put drops a selection rather than replacing it. A refused put leaves the recorded change as it was.
TEST_P(FrameCommandsOnAWindow, PutAfterTheCaret) {
    load("^ab|c");
    h.clipboard.setByOtherProgram("X");
    h.ed.putAfterCaret();
    EXPECT_EQ(h.text(), "ab|Xc");  // characters go in at the caret, which stays before them
    h.shared->lastInsert = "iq";
    h.clipboard.setByOtherProgram(std::string(100, 'z'));
    load(std::string(2000, 'a') + "|");
    h.ed.putAfterCaret();
    EXPECT_EQ(test::told(h.port), "Paste would overflow line.");
    EXPECT_EQ(h.shared->lastInsert, "iq");
}

TEST_P(FrameCommandsOnAWindow, GoToLine) {
    struct Row {
        int32_t n;
        const char* after;
        const char* told;
    };
    const Row rows[] = {
        {2, "a\n  |b\nc", ""},
        {0, "a\n  b\n|c", ""},  // no count: the last line
        {1, "|a\n  b\nc", ""},
        {4, "a\n  b\n|c", "beep"},
        {2147483647, "a\n  b\n|c", "beep"},
        {-5, "a\n  b\n|c", "Line must be positive."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        load("a\n  b\n|c");
        h.ed.menuGoToLine(r.n);
        EXPECT_EQ(h.text(), r.after);
        EXPECT_EQ(test::told(h.port), r.told);
        EXPECT_EQ(h.ed.viMode, GetParam());
    }
    // The line left is remembered, and what vi had pending does not take the keys: no find, no delete.
    load("a\n  b\n|c");
    if (GetParam()) h.press("3df");
    h.ed.menuGoToLine(1);
    h.press(GetParam() ? "``" : "");
    EXPECT_EQ(h.text(), GetParam() ? "a\n  b\n|c" : "|a\n  b\nc");
    EXPECT_EQ(h.ed.pendingKind(), PendingKind::none);
    EXPECT_EQ(h.ed.pendingOperator(), PendingOperator::none);
}

TEST_P(FrameCommandsOnAWindow, MatchDelim) {
    load("f|(a)\nb");
    h.ed.menuMatchDelim();
    EXPECT_EQ(h.text(), "f(a|)^\nb");
    load("f|a\nb");
    h.ed.menuMatchDelim();
    EXPECT_EQ(h.text(), "f|a\nb");
    EXPECT_EQ(test::told(h.port), "beep");
    if (!GetParam()) {
        // Typed over, the delimiter found is replaced.
        load("f|(a)");
        h.ed.menuMatchDelim();
        h.press("]");
        EXPECT_EQ(h.text(), "f(a]|");
    }
}

INSTANTIATE_TEST_SUITE_P(ViModeOrNot, FrameCommandsOnAWindow, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InViMode" : "Typing"; });

}  // namespace
}  // namespace qdx
