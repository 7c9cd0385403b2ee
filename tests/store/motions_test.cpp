/*
 * Tests the caret motions on a LineStore: skipping blanks, word and WORD starts and ends, the next
 * word end, matching delimiters, sections, and positions outside the text. Each case is text with
 * a | at the caret. parseCaret splits it into lines and a position, the lines are loaded into the
 * store, the motion runs, and showCaret draws the result back into the same lines for comparison.
 */
#include "store/motions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/caret_text.h"
#include "support/store_helpers.h"

namespace qdx {
namespace {

using test::parseCaret;
using test::showCaret;
using Motion = std::function<TextPos(const LineStore&, TextPos)>;

struct Row {
    std::string before;  // the text with the caret where the motion starts
    std::string after;   // the same text with the caret at the result; without one for the unset position
};

class MotionsTest : public ::testing::Test {
protected:
    // Loads each row's lines into the one store, so every row starts from its own text. The
    // failure message names the motion and the starting text.
    void expectRows(const char* name, const Motion& motion, const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            const test::CaretText start = parseCaret(r.before);
            test::setLines(*store, start.lines);
            EXPECT_EQ(showCaret(start.lines, motion(*store, start.caret)), r.after) << name << " from\n"
                                                                                    << r.before;
        }
    }

    test::StoreEnv env;
    std::unique_ptr<LineStore> store = env.make();
};

TEST_F(MotionsTest, SkipBlanks) {
    struct SkipRow {
        bool forward;
        std::string before, after;
        // Whether the walk ended on a non-blank rather than at an end of the text.
        bool reached;
    };
    // Forward from a non-blank, the caret stays and reached is true. Otherwise it stops on the
    // next non-blank, or at the end of the text with reached false if none is left. Backward
    // mirrors this and stops at the start of the text when only blanks lie before.
    const std::vector<SkipRow> rows = {
        // The end of a line is a blank: empty lines and indentation are passed over.
        {true, "ab|\n\n\tcd", "ab\n\n\t|cd", true},
        {true, "a|b", "a|b", true},
        {true, "ab|  \n \t", "ab  \n \t|", false},
        {true, "ab|", "ab|", false},
        {false, "|  x", "|  x", false},
        {false, "|x", "|x", true},
        {false, "ab\n\n \t|", "a|b\n\n \t", true},
        // The end of the line is no character: the walk starts left of it.
        {false, "ab|", "a|b", true},
        {false, " \n\n |x", " \n\n |x", true},
        {false, " \n\n| x", "| \n\n x", false},
    };
    for (const SkipRow& r : rows) {
        const test::CaretText start = parseCaret(r.before);
        test::setLines(*store, start.lines);
        const SkipResult s = skipBlanks(*store, start.caret, r.forward);
        EXPECT_EQ(showCaret(start.lines, s.pos), r.after) << (r.forward ? "forward" : "backward") << " from\n"
                                                          << r.before;
        EXPECT_EQ(s.reached, r.reached) << r.before;
    }
}

// Without the flag, wordStart gives the start of the word under the caret. On blanks after a word,
// it takes the next word on the same line if there is one, and otherwise the word before, even
// across a line end.
TEST_F(MotionsTest, WordStart) {
    // b goes to the start of the previous word. A run of punctuation counts as a word of its own,
    // the bytes of é and ö count as word characters, and with no word before, b goes to the start
    // of the text.
    expectRows("b", [](const LineStore& s, TextPos p) { return wordStart(s, p, true); },
               {
                   {"x abc\n\n|y", "x |abc\n\ny"},
                   {"foo.bar|", "foo.|bar"},
                   {"foo.|bar", "foo|.bar"},
                   {"foo|.bar", "|foo.bar"},
                   {"foo  b|ar", "foo  |bar"},
                   {"foo  |bar", "|foo  bar"},
                   {"a ..|.b", "a |...b"},
                   {"|foo", "|foo"},
                   {"  |foo", "|  foo"},
                   {"\n\n|x", "|\n\nx"},
                   {"héllo wö|rld", "héllo |wörld"},
                   {"é|", "|é"},
               });
    // The word under the caret, as a double click selects it.
    expectRows("word under the caret", [](const LineStore& s, TextPos p) { return wordStart(s, p, false); },
               {
                   {"foo.ba|r", "foo.|bar"},
                   {"foo.|bar", "foo.|bar"},
                   {"foo|.bar", "foo|.bar"},
                   {"|foo", "|foo"},
                   {"foo| bar", "foo |bar"},
                   {"foo bar|", "foo |bar"},
                   {"foo..|", "foo|.."},
                   {"foo   |", "|foo   "},
                   {"x\n  |", "|x\n  "},
                   {"hél|lo", "|héllo"},
               });
}

TEST_F(MotionsTest, BigWordStart) {
    // B treats any run of non-blanks as one WORD, so dots do not stop it. It crosses empty lines
    // and indentation, and blanks before the first WORD lead to the start of the text.
    expectRows("B", bigWordStart,
               {
                   {"a.b c.d|", "a.b |c.d"},
                   {"a.b |c.d", "|a.b c.d"},
                   {"a.b c.|d", "a.b |c.d"},
                   {" a.b|", " |a.b"},
                   {"x\n\n  |y", "|x\n\n  y"},
                   {"x.y\n  |z", "|x.y\n  z"},
                   // Blanks before the first WORD of the file: the start of the file, as with b.
                   {"   |foo", "|   foo"},
                   {"|", "|"},
               });
}

TEST_F(MotionsTest, WordEnd) {
    const auto w = [](const LineStore& s, TextPos p) { return wordEnd(s, p, true); };
    // With false, the result is the end of the word under the caret, and the caret does not move
    // past the blanks after it.
    const auto end = [](const LineStore& s, TextPos p) { return wordEnd(s, p, false); };
    // w stops at the next word start, which after letters followed by punctuation is the
    // punctuation. On the last word of the text, w stops at the end of the line.
    expectRows("w", w,
               {
                   {"|foo.bar baz", "foo|.bar baz"},
                   {"foo|.bar baz", "foo.|bar baz"},
                   {"foo.ba|r baz", "foo.bar |baz"},
                   {"ab|c\n\n  d", "abc\n\n  |d"},
                   {"a| b", "a |b"},
                   {"ab|c", "abc|"},
                   {"|", "|"},
                   {"|\n x", "\n |x"},
                   {"|héllo wörld", "héllo |wörld"},
               });
    expectRows("end of the word under the caret", end,
               {
                   {"|foo.bar baz", "foo|.bar baz"},
                   {"foo|.bar baz", "foo.|bar baz"},
                   {"a| b", "a| b"},
                   {"ab|c\nd", "abc|\nd"},
                   {"|héllo wörld", "héllo| wörld"},
               });
    // W passes a whole WORD and the blanks and empty lines after it. Trailing blanks on the last
    // line lead to that line's end.
    expectRows("W", [](const LineStore& s, TextPos p) { return bigWordEnd(s, p, true); },
               {
                   {"|foo.bar baz", "foo.bar |baz"},
                   {"foo|\n\n  bar", "foo\n\n  |bar"},
                   {"fo|o  ", "foo  |"},
               });
    // With false, the result is the end of the WORD under the caret, and a caret on a blank stays
    // where it is.
    expectRows("end of the WORD", [](const LineStore& s, TextPos p) { return bigWordEnd(s, p, false); },
               {
                   {"|foo.bar baz", "foo.bar| baz"},
                   {"foo| bar", "foo| bar"},
               });
}

TEST_F(MotionsTest, NextWordEnd) {
    // e gives the position just past the end of a word. From inside a word it gives that word's
    // end; from the word's last character it gives the end of the next word, across line ends and
    // empty lines. With no later word, it goes to the end of the last line.
    expectRows("e", nextWordEnd,
               {
                   {"|abc def", "abc| def"},
                   {"a|bc def", "abc| def"},
                   {"ab|c def", "abc def|"},
                   {"|a.b", "a.|b"},
                   {"a|.b", "a.b|"},
                   {"ab|c\n\n  def x", "abc\n\n  def| x"},
                   {"abc|\ndef", "abc\ndef|"},
                   {"abc|", "abc|"},
                   {"ab|c   ", "abc   |"},
                   {"|ab\n  ", "ab|\n  "},
                   {"|éé.b", "éé|.b"},
               });
    // E does the same for WORDs, so a.b ends after b.
    expectRows("E", nextBigWordEnd,
               {
                   {"|a.b c", "a.b| c"},
                   {"a.|b c.d", "a.b c.d|"},
                   {"a.b|\n x.y", "a.b\n x.y|"},
                   {"abc|", "abc|"},
               });
}

TEST_F(MotionsTest, MatchDelimiter) {
    // % jumps from a delimiter to its partner of the same kind, counting nesting. When the
    // character under the caret is no delimiter, the one just before it is taken. No delimiter
    // there, or no partner, gives the unset position, and brackets inside quotes still count.
    expectRows("%", matchDelimiter,
               {
                   {"f|(a(b)c)", "f(a(b)c|)"},
                   {"f(a(b)c|)", "f|(a(b)c)"},
                   // On a character just after a delimiter the delimiter is taken.
                   {"f(a(b)|c)", "f(a|(b)c)"},
                   {"(x)|", "|(x)"},
                   {"(x)a|b", "(x)ab"},
                   {"|x(", "x("},
                   {"a|bc", "abc"},
                   {"|", ""},
                   {"|((x)", "((x)"},
                   {"|(\n   ", "(\n   "},
                   // Only the one pair counts: other brackets and quotes play no part.
                   {"|( [ ) ]", "( [ |) ]"},
                   {"|<a<b>>", "<a<b>|>"},
                   {"[ \"]\" |]", "[ \"]\" ]"},
                   // Across line ends, blanks and empty lines.
                   {"|{\n  x\n\n}", "{\n  x\n\n|}"},
                   {"{  \n\n  }|", "|{  \n\n  }"},
                   {"|(  \n  )", "(  \n  |)"},
                   {"x\n\n  )|", "x\n\n  )"},
               });
}

TEST_F(MotionsTest, Sections) {
    // ] goes to the start of the next line that begins with { at column 0, and an indented { does
    // not count. With none after the caret, it goes to the start of the last line.
    expectRows("]", sectionForward,
               {
                   {"|a\n{\nb\n{", "a\n|{\nb\n{"},
                   {"a\n|{\nb\n{", "a\n{\nb\n|{"},
                   {"a\n {\n|b\nc", "a\n {\nb\n|c"},
                   {"|a\n {\nb", "a\n {\n|b"},
                   {"a\nb|c", "a\n|bc"},
                   {"{x\nb|c", "{x\n|bc"},
               });
    // [ goes to the start of an earlier line that begins with {, never the caret's own line, or
    // else to the start of the text.
    expectRows("[", sectionBackward,
               {
                   {"{\na\n{\nb|", "{\na\n|{\nb"},
                   {"{\na\n{|\nb", "|{\na\n{\nb"},
                   {"x\n{{\nx\n|y", "x\n|{{\nx\ny"},
                   {"a\n {\n|c", "|a\n {\nc"},
                   {"ab|c", "|abc"},
                   {"{ab|c", "|{abc"},
               });
}

TEST_F(MotionsTest, PositionsOutsideTheTextStayOrAreTakenAsTheLinesEnd) {
    test::setLines(*store, {"abc def", "{"});
    EXPECT_EQ(nextWordEnd(*store, TextPos(-3, 0)), TextPos(3, 0));
    EXPECT_EQ(wordStart(*store, TextPos(99, 0), true), TextPos(4, 0));
    EXPECT_EQ(matchDelimiter(*store, TextPos(0, 2)), TextPos::unset());
    // A line past the end, a negative line and the unset position each come back unchanged from
    // these motions.
    for (TextPos bad : {TextPos(0, 2), TextPos(0, -1), TextPos::unset()}) {
        EXPECT_EQ(wordEnd(*store, bad, true), bad);
        EXPECT_EQ(sectionForward(*store, bad), bad);
        EXPECT_EQ(skipBlanks(*store, bad, false).pos, bad);
    }
}

}  // namespace
}  // namespace qdx
