// The five operators with the motions: what each does with the range, where the caret ends, and what
// the user is told.

#include <gtest/gtest.h>

#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::told;
using test::ViHarness;

TEST(Operators, Delete) {
    expectViRows({
        {"dl", "a|bc", "dl", "a|c"},
        {"dh", "ab|c", "dh", "a|c"},
        {"d$", "a|bc", "d$", "a|"},
        {"d^", "  ab|c", "d^", "  |c"},
        {"dj takes whole lines", "a|b\n  cd\nef", "dj", "|ef"},
        {"dk", "ab\n  c|d\nef", "dk", "|ef"},
        {"dG to the first non-blank of what follows", "ab\nc|d\nef", "dG", "|ab"},
        {"d+ from the last line but one", "ab\nc|d\n  ef", "d+", "|ab"},
        {"dj on the last line", "ab\nc|d", "dj", "ab\nc|d", "beep"},
        {"3dd", "|1\n2\n3\n4", "3dd", "|4"},
        {"dd in the middle", "1\n2|2\n  3", "dd", "1\n  |3"},
        {"d with a selection drops it first", "a^bc|d", "dl", "abc|"},
    });
    // The whole lines deleted went to the clipboard as lines.
    ViHarness h("a|b\ncd\nef");
    h.press("dj");
    EXPECT_EQ(h.clipboard.text(), "ab\r\ncd\r\n");
}

TEST(Operators, ChangeSelectsTheRangeForInsertMode) {
    expectViRows({
        {"cl", "a|bc", "clX<Esc>", "aX|c"},
        {"c$", "a|bc", "c$XY<Esc>", "aXY|"},
        {"ch from before", "ab|c", "chX<Esc>", "aX|c"},
        {"cc keeps the indentation", "\tfo|o\nbar", "ccabc<Esc>", "\tabc|\nbar"},
        {"cc on an empty line", "a\n|\nb", "ccX<Esc>", "a\nX|\nb"},
        {"cj keeps the indentation and the line break after", "  a|b\n  cd\nef", "cjX<Esc>", "  X|\nef"},
        {"ck", "  ab\n c|d\nef", "ckX<Esc>", "  X|\nef"},
        {"cc with a count", "|a\nb\nc", "2ccX<Esc>", "X|\nc"},
    });
    // Before anything is typed the range is selected and the window in insert mode.
    ViHarness h("a|bcd");
    h.press("c2l");
    EXPECT_FALSE(h.ed.viMode);
    EXPECT_EQ(h.text(), "a|bc^d");
    // The count between operator and motion is the repeat command's count, not one of its keys.
    EXPECT_EQ(h.shared->lastInsert, "cl");
    EXPECT_EQ(h.shared->vi.repeatCount, 2u);
}

TEST(Operators, YankLeavesTheCaret) {
    struct Case {
        const char* before;
        const char* keys;
        const char* clipboard;
    };
    for (const Case& c : {Case{"a|bc\ndef", "yy", "abc\r\n"}, Case{"a|bc\ndef", "yj", "abc\r\ndef\r\n"},
                          Case{"a|bc\ndef", "yl", "b"}, Case{"a|bc\ndef", "y$", "bc"},
                          Case{"abc\nd|ef", "yk", "abc\r\ndef\r\n"}, Case{"ab|c\ndef", "yh", "b"}}) {
        SCOPED_TRACE(c.keys);
        ViHarness h(c.before);
        h.press(c.keys);
        EXPECT_EQ(h.text(), c.before);
        EXPECT_EQ(h.clipboard.text(), c.clipboard);
        EXPECT_EQ(told(h.port), "");
    }
    ViHarness h("a|bc");
    h.press("2yy");
    EXPECT_EQ(told(h.port), "beep");
}

TEST(Operators, Shifts) {
    expectViRows({
        {">>", "a|b\ncd", ">>", "\t|ab\ncd"},
        {"<<", "\ta|b", "<lt><lt>", "|ab"},
        {"<< on spaces takes one tab's width", "          a|b", "<lt><lt>", "  |ab"},
        {"<< on a line with no text changes nothing", "|\nab", "<lt><lt>", "|\nab"},
        {">j shifts both lines, the caret on the first", "a\n|b\nc", ">j", "a\n\t|b\n\tc"},
        {"3>> skips empty lines", "|a\n\nc\nd", "3>>", "\t|a\n\n\tc\nd"},
        {"<G", "\ta\n\t|b\n\tc", "<lt>G", "\ta\n|b\nc"},
        {"> past the end", "a\n|b", ">j", "a\n|b", "beep"},
    });
    // A full line cannot take another tab.
    ViHarness h(std::string(MAX_LINE_LENGTH, 'x'));
    h.press(">>");
    EXPECT_EQ(told(h.port), "Shift would overflow line.");
    EXPECT_EQ(h.lines()[0], std::string(MAX_LINE_LENGTH, 'x'));
}

}  // namespace
}  // namespace qdx
