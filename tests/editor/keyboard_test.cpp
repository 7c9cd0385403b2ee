// Keys outside vi mode, as rows of (text with caret, keys) -> (text with caret and selection).

#include <gtest/gtest.h>

#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

TEST(Keyboard, CaretMovesAndSelections) {
    test::expectKeyRows({
        {"Shift+Right three times", "ab|cdefg", "<S-Right><S-Right><S-Right>", "ab^cde|fg"},
        {"then Shift+Left shrinks", "ab|cdefg", "<S-Right><S-Right><S-Right><S-Left>", "ab^cd|efg"},
        {"a plain move ends it", "ab|cdefg", "<S-Right><S-Right><Right>", "abcde|fg"},
        {"Shift+Down across lines", "01234|56789\nabcdefghij", "<S-Down>", "01234^56789\nabcde|fghij"},
        {"Home goes to the first non-blank, then column 0", "    ab|c", "<Home>", "    |abc"},
        {"second Home", "    ab|c", "<Home><Home>", "|    abc"},
        {"third Home", "    ab|c", "<Home><Home><Home>", "    |abc"},
        {"another key resets the toggle", "    ab|c", "<Home><Right><Home>", "    |abc"},
        {"End", "a|bc\nx", "<End>", "abc|\nx"},
        {"End keeps the caret at line ends going down", "a|bc\nxyzzy\nq", "<End><Down><Down>",
         "abc\nxyzzy\nq|"},
        {"and going up", "abc\nxyzzy\nq|", "<End><Up><Up>", "abc|\nxyzzy\nq"},
        {"Ctrl+End", "|abc\nxyz", "<C-End>", "abc\nxyz|"},
        {"Left at column 0 stays", "|abc", "<Left>", "|abc"},
        {"Right at the end stays", "abc|", "<Right>", "abc|"},
        {"Ctrl+Right past the WORD and blanks", "|foo.bar baz", "<C-Right>", "foo.bar |baz"},
        {"Ctrl+Right into the next line", "foo |bar\n  next", "<C-Right>", "foo bar\n  |next"},
        {"Ctrl+Left to the WORD's start", "foo.bar baz|", "<C-Left>", "foo.bar |baz"},
        {"Up from line 0 stays", "a|bc\nxyz", "<Up>", "a|bc\nxyz"},
        {"Down on the last line stays", "abc\nx|yz", "<Down>", "abc\nx|yz"},
    });
}

TEST(Keyboard, VerticalMovesKeepTheGoalCell) {
    EditorHarness h;
    // Down from cell 40 through a short line to a long one comes back to cell 40.
    const std::string longLine(60, 'x');
    h.load(longLine.substr(0, 40) + "|" + longLine.substr(40) + "\nshort\n" + longLine);
    h.press("<Down>");
    EXPECT_EQ(h.ed.caret, TextPos(5, 1));
    h.press("<Down>");
    EXPECT_EQ(h.ed.caret, TextPos(40, 2));

    // Down from cell 5 onto a tab and a letter: the goal falls inside the tab, the caret goes behind
    // it and the goal stays for the next line.
    h.load("abcde|fghijk\n\tx\nabcdefghijkl");
    h.press("<Down>");
    EXPECT_EQ(h.ed.caret, TextPos(1, 1));
    EXPECT_EQ(h.ed.goalCell, 5);
    h.press("<Down>");
    EXPECT_EQ(h.ed.caret, TextPos(5, 2));
    EXPECT_EQ(h.ed.goalCell, 0);
}

TEST(Keyboard, HomeToggleOverTheView) {
    EditorHarness h;
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + (i == 150 ? "|" : "") + "\n";
    text += "end";
    h.load(text);
    h.ed.topLine = 100;
    h.press("<C-Home>");
    EXPECT_EQ(h.ed.caret, TextPos(0, 100));
    h.press("<C-Home>");
    EXPECT_EQ(h.ed.caret, TextPos(0, 0));
    h.ed.topLine = 100;
    h.ed.gotoLine(150, Move::endInsert);
    h.press("<C-Home><Home><C-Home>");  // Home in between starts the toggle afresh
    EXPECT_EQ(h.ed.caret.line, 100);
}

TEST(Keyboard, UntypableCharactersBeep) {
    EditorHarness h;
    h.load("a|b");
    h.press("<C-k>");
    h.ed.keyDown(Key::other, noModifier);
    h.ed.charTyped(0xE9);
    EXPECT_EQ(h.text(), "a|b");
    EXPECT_EQ(h.port.beeps, (std::vector<BeepKind>{BeepKind::exclamation, BeepKind::exclamation}));
    EXPECT_FALSE(h.ed.lineDirty);
}

TEST(Keyboard, EscWithViModeNeverDoesNothing) {
    EditorHarness h;
    h.load("a|b^c");
    h.press("<Esc>");
    EXPECT_EQ(h.text(), "a|b^c");
    EXPECT_FALSE(h.ed.viMode);
    EXPECT_TRUE(h.port.beeps.empty());
}

TEST(Keyboard, EnterWhileMinimizedRestoresOnly) {
    EditorHarness h;
    h.load("a|b");
    h.port.minimized = true;
    h.press("<CR>");
    EXPECT_EQ(h.port.restored, 1);
    EXPECT_EQ(h.text(), "a|b");
    EXPECT_FALSE(h.port.minimized);
}

TEST(Keyboard, PageKeysScrollAndBringTheCaretAlong) {
    EditorHarness h;
    std::string text = "|";
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    h.load(text);
    h.press("<PgDn>");
    EXPECT_EQ(h.ed.topLine, 18);  // two rows of the old page stay
    EXPECT_EQ(h.ed.caret.line, 18);
    h.press("<S-PgDn>");
    EXPECT_EQ(h.ed.topLine, 36);
    EXPECT_FALSE(h.ed.hasSelection());  // a caret moved by paging leaves no selection
    h.press("<C-Down><C-Down>");
    EXPECT_EQ(h.ed.topLine, 38);
    EXPECT_EQ(h.ed.caret.line, 38);
    h.press("<C-e>");  // Ctrl+E scrolls one line as well
    EXPECT_EQ(h.ed.topLine, 39);
    h.press("<C-b>");
    EXPECT_EQ(h.ed.topLine, 21);
}

}  // namespace
}  // namespace qdx
