// Copy, paste and the Edit menu's enabling.

#include <gtest/gtest.h>

#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

TEST(ClipboardCommands, LinesCopiedArePastedAsLines) {
    EditorHarness h;
    h.load("^one\ntwo\nthree|\n  four");
    h.ed.lineSelect = true;
    h.ed.yankSelection();
    // Each copied line ends in CR LF, the last one too, so three lines give three CR LF pairs and
    // no partial line.
    EXPECT_EQ(h.clipboard.text(), "one\r\ntwo\r\nthree\r\n");
    EXPECT_TRUE(h.ed.hasSelection());  // the selection stays
    h.ed.clearSelection();
    h.ed.gotoLine(3, Move::endInsert);
    // A column inside the line is set on purpose: a line paste ignores it and inserts above the
    // whole line.
    h.ed.caret.column = 3;
    h.ed.paste(PutWhere::before);
    EXPECT_EQ(h.text(), "one\ntwo\nthree\n|one\ntwo\nthree\n  four");
    EXPECT_EQ(h.ed.lineOriginal, "one");  // several lines: undoing the line starts afresh
}

// "a^bc|d" selects "bc" (anchor at ^, caret at |). The paste deletes it and inserts "XY" as a
// single undo step, so one undoChange brings back "abcd" whole.
TEST(ClipboardCommands, PasteReplacesTheSelectionAsOneStep) {
    EditorHarness h;
    h.clipboard.setByOtherProgram("XY");
    h.load("a^bc|d");
    h.ed.paste(PutWhere::before);
    EXPECT_EQ(h.text(), "aXY|d");
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(test::linesOf(h.ed.store), std::vector<std::string>{"abcd"});
}

// Text with no line break stays within the caret line. Only that line's row is invalidated: row 1
// runs from 3 + 16 = 19 to 19 + 16 = 35. The line's original stays "two", the text before the
// paste, unlike the multi-line case above.
TEST(ClipboardCommands, OneLineOfTextRepaintsOnlyItsRow) {
    EditorHarness h;
    h.clipboard.setByOtherProgram("XY");
    h.load("one\nt|wo\nthree");
    h.ed.paste(PutWhere::before);
    EXPECT_EQ(h.text(), "one\ntXY|wo\nthree");
    ASSERT_FALSE(h.port.invalidated.empty());
    EXPECT_EQ(h.port.invalidated.front(), (Rect{0, 19, 645, 35}));
    EXPECT_EQ(h.ed.lineOriginal, "two");
}

// Three refusals. An empty clipboard still deletes the selection before beeping. 2000 plus 100
// characters is refused with a message, and the line keeps its 2000 characters with no undo group
// left open. A clipboard that cannot be opened leaves the text as it was.
TEST(ClipboardCommands, PasteRefusals) {
    EditorHarness h;
    h.load("a^b|c");
    h.ed.paste(PutWhere::before);  // an empty clipboard: the selection goes, then a beep
    EXPECT_EQ(h.text(), "a|c");
    EXPECT_EQ(h.port.beeps, std::vector<BeepKind>{BeepKind::standard});

    h.clipboard.setByOtherProgram(std::string(100, 'z'));
    h.load(std::string(2000, 'a') + "|");
    h.ed.paste(PutWhere::before);
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "Paste would overflow line.");
    EXPECT_EQ(h.ed.lineText.size(), 2000u);
    EXPECT_FALSE(h.ed.store.groupUndo);

    // Unlike the empty clipboard, no check is made for a beep or message here, only that the text
    // is untouched.
    h.clipboard.setOpenable(false);
    h.load("a|b");
    h.ed.paste(PutWhere::before);
    EXPECT_EQ(h.text(), "a|b");
}

// The menu state follows the window. A freshly loaded file enables nothing. Typing "x" dirties the
// line and adds an undo record, Shift-Right makes a one-character selection, and clipboard text
// enables Paste.
TEST(ClipboardCommands, EditMenuEnabling) {
    EditorHarness h;
    h.load("a|bc\ndef");
    FileEditor::EditMenu m = h.ed.enableEditMenu();
    EXPECT_FALSE(m.undoLine);
    EXPECT_FALSE(m.undo);
    EXPECT_FALSE(m.paste);
    EXPECT_FALSE(m.cutCopyDelete);
    h.press("x<S-Right>");
    h.clipboard.setByOtherProgram("t");
    m = h.ed.enableEditMenu();
    EXPECT_TRUE(m.undoLine);
    EXPECT_TRUE(m.undo);
    EXPECT_TRUE(m.paste);
    EXPECT_TRUE(m.cutCopyDelete);
    // Leaving the line commits the working line, so Undo Line has nothing left to revert while
    // Undo still has the change.
    h.press("<Down><Up>");
    EXPECT_FALSE(h.ed.enableEditMenu().undoLine);  // away and back: nothing to undo in the line
}

}  // namespace
}  // namespace qdx

namespace qdx {
namespace {

TEST(ShiftCommands, ShiftTheSelectedLines) {
    test::EditorHarness h;
    h.load("^a\n\n  b|\nc");
    h.ed.shiftLines(h.ed.anchor, Shift::right);
    EXPECT_EQ(h.text(), "\t|a\n\n\t  b\nc");
    h.ed.caret = TextPos(0, 2);
    h.ed.loadLine();
    h.ed.shiftLines(TextPos(0, 0), Shift::left);
    EXPECT_EQ(h.text(), "|a\n\n  b\nc");
    // One undo reverts only the left shift, leaving the right-shifted text.
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(test::linesOf(h.ed.store), (std::vector<std::string>{"\ta", "", "\t  b", "c"}));

    // Adding a tab to a 2048-character line is refused with a message.
    h.load("|" + std::string(2048, 'x'));
    h.ed.shiftLines(TextPos(0, 0), Shift::right);
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "Shift would overflow line.");
}

TEST(ShiftCommands, AShiftStoppedMidwayKeepsWhatItShiftedAndOneUndoTakesItBack) {
    test::EditorHarness h;
    const std::string full(MAX_LINE_LENGTH, 'x');
    h.load("|a\n" + full + "\nb");
    // The typed z is stored before the shift starts, so the undo below returns "za", not "a".
    h.press("z");  // the working line, written back before the shift
    h.ed.shiftLines(TextPos(0, 2), Shift::right);
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "Shift would overflow line.");
    EXPECT_EQ(test::linesOf(h.ed.store), (std::vector<std::string>{"\tza", full, "b"}));
    EXPECT_NO_THROW(h.ed.checkInvariants());
    EXPECT_EQ(h.ed.caret, TextPos(0, 2));  // on the line the shift began at
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(test::linesOf(h.ed.store), (std::vector<std::string>{"za", full, "b"}));
}

}  // namespace
}  // namespace qdx
