// The editing commands: insert, open, the edits within the line, put, join, case, replace and undo.

#include <gtest/gtest.h>

#include "support/edit_helpers.h"
#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::told;
using test::ViHarness;

// Each row names a case and gives the text before (| caret, ^ anchor), the keys and the text
// after. i inserts at the caret, while a inserts after the character there, so from a|bc they give
// aX|bc and abX|c.
TEST(Edits, Inserts) {
    expectViRows({
        {"i", "a|bc", "iX<Esc>", "aX|bc"},
        {"a", "a|bc", "aX<Esc>", "abX|c"},
        {"a at the end", "abc|", "aX<Esc>", "abcX|"},
        {"I", "  a|bc", "IX<Esc>", "  X|abc"},
        {"A", "a|bc", "AX<Esc>", "abcX|"},
        {"i types over a selection", "a^bc|d", "iX<Esc>", "aX|d"},
        {"a drops the selection", "a^b|cd", "aX<Esc>", "abcX|d"},
        {"o", "a|b\ncd", "oX<Esc>", "ab\nX|\ncd"},
        {"O", "ab\nc|d", "OX<Esc>", "ab\nX|\ncd"},
        {"O on the first line", "a|b", "OX<Esc>", "X|\nab"},
        {"o with a count ignores it", "a|b", "3oX<Esc>", "ab\nX|"},
    });
    // Insert mode begins with the record open for the text typed.
    ViHarness h("a|b");
    // A is pressed without Escape to look at the state mid-insert: the record is open and so far
    // holds only the command key.
    h.press("A");
    EXPECT_FALSE(h.ed.viMode);
    EXPECT_TRUE(h.ed.insertOpen);
    EXPECT_EQ(h.shared->lastInsert, "A");
}

TEST(Edits, OpenWithAutoIndent) {
    // Every row runs with autoIndent set by the function given to expectViRows. In the third row
    // the new line is left untouched, so moving down with j leaves it empty, without its tab.
    expectViRows(
        {
            {"o takes the indentation", "\tab|c", "oX<Esc>", "\tabc\n\tX|"},
            {"O too", "  a|b", "OX<Esc>", "  X|\n  ab"},
            {"untouched, the indentation goes when the caret leaves", "\tab|c\nd", "o<Esc>j", "\tabc\n\nd|"},
        },
        [](ViHarness& h) { h.shared->prefs.autoIndent = true; });
}

TEST(Edits, OpenAtTheLineLimit) {
    ViHarness h("|");
    test::fillEmptyLines(h.ed.store, MAX_LINES);
    h.ed.loadLine();
    // With the store already at MAX_LINES, o must be refused with an error and leave vi mode on
    // and the line count as it was.
    h.press("o");
    EXPECT_EQ(told(h.port), "Maximum line limit reached.");
    EXPECT_EQ(h.port.messages[0].icon, Icon::error);
    EXPECT_TRUE(h.ed.viMode);
    EXPECT_EQ(h.ed.store.count(), MAX_LINES);
    EXPECT_NO_THROW(h.ed.checkInvariants());
}

TEST(Edits, DeletesWithinTheLine) {
    // A count larger than what is left is refused whole, not cut down: 5x on three characters
    // beeps and deletes nothing. 2147483649, above the largest 32-bit signed value, must not wrap
    // to a small count.
    expectViRows({
        {"x", "a|bc", "x", "a|c"},
        {"2x", "a|bcd", "2x", "a|d"},
        {"x at the end deletes the last character", "abc|", "x", "ab|"},
        {"x on an empty line", "|", "x", "|", "beep"},
        {"5x with three characters left", "|abc", "5x", "|abc", "beep"},
        {"x with a huge count", "|abc", "2147483649x", "|abc", "beep"},
        {"X", "ab|c", "X", "a|c"},
        {"2X", "abc|d", "2X", "a|d"},
        {"X at column 0", "|abc", "X", "|abc", "beep"},
        {"X past the start", "a|bc", "2X", "a|bc", "beep"},
        {"D", "a|bc", "D", "a|"},
        {"D at the end", "abc|", "D", "abc|"},
        {"D ignores the count", "a|bc\nd", "3D", "a|\nd"},
    });
    ViHarness h("a|bc");
    // The deleted text goes to the clipboard, and the count is kept apart from the key recorded
    // for repeating.
    h.press("2x");
    EXPECT_EQ(h.clipboard.text(), "bc");
    EXPECT_EQ(h.shared->lastInsert, "x");
    EXPECT_EQ(h.shared->vi.repeatCount, 2u);
}

TEST(Edits, ChangesWithinTheLine) {
    expectViRows({
        {"C", "a|bc", "CX<Esc>", "aX|"},
        {"S", "  a|bc\nd", "SX<Esc>", "X|\nd"},
        {"s", "a|bc", "sX<Esc>", "aX|c"},
        {"s at the end", "abc|", "sX<Esc>", "abX|"},
        {"s on an empty line inserts", "|", "sX<Esc>", "X|"},
    });
    ViHarness h("a|bc");
    // C alone selects from the caret to the line's end and leaves vi mode, so the typed text
    // replaces the selection.
    h.press("C");
    EXPECT_EQ(h.text(), "a|bc^");
    EXPECT_FALSE(h.ed.viMode);
}

TEST(Edits, YankLinesAndPut) {
    // In 2YGp, G moves to the last line, so the two yanked lines go below it with the caret on the
    // first of them.
    expectViRows({
        {"Yp", "a|b\ncd", "Yp", "ab\n|ab\ncd"},
        {"YP", "ab\nc|d", "YP", "ab\n|cd\ncd"},
        {"2Yp", "a|b\ncd\nef", "2YGp", "ab\ncd\nef\n|ab\ncd"},
        {"Y past the end", "ab\nc|d", "2Y", "ab\nc|d", "beep"},
        // Characters go in at the caret; p leaves the caret before them, P after.
        {"ylp", "a|bc", "ylp", "a|bbc"},
        {"ylP", "a|bc", "ylP", "ab|bc"},
        {"p of nothing", "a|b", "p", "a|b", "beep"},
        {"p of nothing leaves the change before it to undo", "a|bc", "x\"zpu", "a|bc", "beep"},
    });
    ViHarness h("a|b\ncd");
    // Y changes neither the text nor the caret; the clipboard gets the line with a CR LF ending.
    h.press("Y");
    EXPECT_EQ(h.text(), "a|b\ncd");
    EXPECT_EQ(h.clipboard.text(), "ab\r\n");
}

TEST(Edits, Join) {
    expectViRows({
        {"J", "a|b\ncd", "J", "ab| cd"},
        {"3J, the caret on the second joining space", "|a\nb\nc\nd", "3J", "a b| c\nd"},
        {"blanks at the joint become one space", "a  \n|   b", "kJ", "a| b"},
        {"1J does nothing", "|a\nb", "1J", "|a\nb"},
        {"J on the last line", "a\n|b", "J", "a\n|b", "beep"},
        {"3J past the end", "|a\nb", "3J", "|a\nb", "beep"},
        {"J with a huge count", "|a\nb", "2147483649J", "|a\nb", "beep"},
    });
    ViHarness h("|a\nb");
    EXPECT_TRUE(h.ed.runViKeys("J", 1));
}

TEST(Edits, JoinsPastTheLineLimit) {
    const std::string half(1024, 'x');
    // With its joining space the line would be 2049 characters: refused, nothing changed.
    ViHarness h(half + "y|\n" + half);
    h.press("x");  // a change before, whose undo step must stay
    h.port.clearRecords();
    h.press("J");
    EXPECT_EQ(told(h.port), "Join would result in line overflow.");
    EXPECT_EQ(h.ed.store.count(), 2);
    h.press("u");
    EXPECT_EQ(h.lines()[0], half + "y");

    // Stopped midway: the joins before stay, and the user is told.
    ViHarness m("|a\n" + half + "\n" + half);
    // The first join gives 1 + 1 + 1024 = 1026 characters, and joining the next 1024 would make
    // 2051, so 3J stops after one join.
    m.press("3J");
    EXPECT_EQ(told(m.port), "Join would result in line overflow.");
    EXPECT_EQ(m.lines(), (std::vector<std::string>{"a " + half, half}));
    EXPECT_EQ(m.ed.caret, TextPos(1, 0));
}

TEST(Edits, JoinWithAFullUndoLog) {
    ViHarness h("|a\nb");
    // With the undo log filled to MAX_UNDO_RECORDS, J is refused and neither line changes.
    test::fillUndo(h.ed.store, MAX_UNDO_RECORDS);
    h.press("J");
    EXPECT_EQ(told(h.port), "Join would overflow undo stack.");
    EXPECT_EQ(h.lines(), (std::vector<std::string>{"a", "b"}));
}

TEST(Edits, ToggleCase) {
    expectViRows({
        {"~", "a|bc", "~", "aB|c"},
        {"~ on the last character", "ab|c", "~", "abC|"},
        {"3~ leaves what is no letter", "a|bC1d", "3~", "aBc1|d"},
        {"~ at the end", "abc|", "~", "abc|", "beep"},
    });
    ViHarness h("a|bc");
    // Only two characters lie between the caret and the end of the line, so 3~ beeps and changes
    // nothing.
    h.press("3~");
    EXPECT_EQ(told(h.port), "beep");
    EXPECT_EQ(h.ed.viCount(), 3u);  // the count stays
}

TEST(Edits, Replace) {
    expectViRows({
        {"r", "a|bc", "rX", "a|Xc"},
        {"3rx replaces three characters by one", "|abcdef", "3rx", "|xdef"},
        {"r at the end replaces the last character", "abc|", "rX", "abX|"},
        {"r on an empty line", "|", "r", "|", "beep"},
        {"2r with one character left", "ab|c", "2r", "ab|c", "beep"},
        {"r then Enter breaks the line there", "a|bc", "r<CR>", "a\n|c"},
        {"r then Escape replaces nothing", "a|bc", "r<Esc>iX<Esc>", "aX|bc"},
        {"r.", "|abcd", "rXl.", "X|Xcd", "", "Xbcd"},
    });
    ViHarness h("a|bc");
    // r alone waits for a key with the character under the caret selected; Escape drops that
    // selection and stays in vi mode.
    h.press("r");
    EXPECT_EQ(h.ed.pendingKind(), PendingKind::replace);
    EXPECT_EQ(h.text(), "a|b^c");
    h.press("<Esc>");
    EXPECT_FALSE(h.ed.hasSelection());
    EXPECT_TRUE(h.ed.viMode);
}

TEST(Edits, UndoAndUndoLine) {
    // The second u undoes the first one, bringing the x back.
    expectViRows({
        {"u takes back the last change, u again redoes it", "a|bc", "xuu", "a|c"},
        {"U restores the line as the caret found it", "a|bc", "iXY<Esc>U", "abc|"},
    });
    // After a command that rewrote the line in the store, Undo Line never brings back less text.
    expectViRows({
        {"J then U keeps the joined line", "|ab\ncd", "JU", "ab| cd", "", "ab cd"},
        {"~ then U", "|ab", "~U", "A|b", "", "Ab"},
        {"r then U", "|ab", "rXU", "|Xb", "", "Xb"},
        {"p then U", "|ab", "ylpU", "|aab", "", "aab"},
        {">> then U", "|ab", ">>U", "\t|ab", "", "\tab"},
    });
    // After u, Undo Line starts from what u gave back: it never brings back the undone text.
    expectViRows({
        {"J u U", "a|b\ncd", "JuU", "a|b\ncd"},
        {"dd u U", "a|b\ncd", "dduU", "|ab\ncd"},
        {"~ u U", "|ab", "~uU", "|ab"},
    });
}

}  // namespace
}  // namespace qdx
