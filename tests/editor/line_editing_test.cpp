// Typing, deleting, breaking and joining lines, and the two undos.

#include <gtest/gtest.h>

#include "support/edit_helpers.h"
#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

// Besides the text after the keys, one undo must give the text before them and a second bring the change
// back.
void runRows(const std::vector<test::KeyRow>& rows, bool autoIndent = false) {
    test::expectKeyRows(rows, autoIndent, [](EditorHarness& h, const std::string& before) {
        EXPECT_TRUE(h.port.messages.empty()) << h.port.messages.front().text;
        h.ed.commitLine();
        const std::vector<std::string> changed = test::linesOf(h.ed.store);
        h.ed.anchor = TextPos::unset();
        ASSERT_TRUE(h.ed.undoChange());
        auto bare = [](std::string t) {
            t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '|' || c == '^'; }), t.end());
            return t;
        };
        EXPECT_EQ(bare(h.text()), bare(before)) << "after one undo";
        ASSERT_TRUE(h.ed.undoChange());
        EXPECT_EQ(test::linesOf(h.ed.store), changed) << "after a second undo";
        h.ed.store.checkInvariants();
    });
}

TEST(LineEditing, TypingAndDeleting) {
    runRows({
        {"typing inserts at the caret", "ab|c", "xy", "abxy|c"},
        {"a tab is typed", "ab|c", "<Tab>", "ab\t|c"},
        {"typing replaces the selection", "a^bc|d", "X", "aX|d"},
        {"typing goes on after replacing lines", "ab^c\nde|f", "XY", "abXY|f"},
        {"enter and typing after replacing lines", "ab^c\nde|f", "X<CR>Y", "abX\nY|f"},
        {"backspace", "ab|c", "<BS>", "a|c"},
        {"backspace at column 0 joins with the line above", "one\ntwo\nthree\nfour\nfive\n|six", "<BS>",
         "one\ntwo\nthree\nfour\nfive|six"},
        {"delete", "a|bc", "<Del>", "a|c"},
        {"delete at a line's end joins the next line", "ab|\ncd", "<Del>", "ab|cd"},
        {"delete removes the selection", "a^bc|d", "<Del>", "a|d"},
        {"delete a selection across lines", "ab^c\nde|f", "<Del>", "ab|f"},
        {"enter breaks the line", "ab|cd", "<CR>", "ab\n|cd"},
        {"enter at the end", "abcd|", "<CR>x", "abcd\nx|"},
        {"enter replaces the selection", "a^bc|d", "<CR>", "a\n|d"},
    });
}

TEST(LineEditing, EnterWithAutoIndent) {
    runRows(
        {
            {"the new line starts with the same indentation", "\t  ab|cd", "<CR>", "\t  ab\n\t  |cd"},
            {"enter again leaves the middle line empty", "\t  ab|", "<CR><CR>", "\t  ab\n\n\t  |"},
            {"typing after the indentation", "  a|", "<CR>b", "  a\n  b|"},
        },
        true);
}

TEST(LineEditing, BackspaceAfterAnIndentingBreakIsRecorded) {
    EditorHarness h;
    h.shared->prefs.autoIndent = true;
    h.load("  a|");
    h.press("<CR><BS>");
    EXPECT_EQ(h.text(), "  a\n |");
    EXPECT_EQ(h.shared->lastInsert, "i\r\b");
}

// A refused or failed command puts the record back as its scope found it, however the keys changed in
// between, with scopes inside scopes.
TEST(LineEditing, TheChangeRecordGoesBackToEachCheckpoint) {
    ChangeRecord r;
    r = "ab";
    ChangeRecord::Checkpoint outer, inner;
    r.openCheckpoint(outer);
    r += 'c';
    r.openCheckpoint(inner);
    r += 'd';
    r.pop_back();
    r.pop_back();
    r = "xyz";
    r.rollBack(inner);
    EXPECT_EQ(r, "abc");
    r += 'e';
    r.rollBack(outer);
    EXPECT_EQ(r, "ab");

    r.openCheckpoint(outer);
    r.openCheckpoint(inner);
    r += 'q';
    r.closeCheckpoint(inner);
    r.clear();
    r.rollBack(outer);
    EXPECT_EQ(r, "ab");
}

TEST(LineEditing, JoiningByBackspaceIsAChangeOfItsOwn) {
    struct Case {
        const char* keys;
        const char* afterUndo;
    };
    const Case cases[] = {
        {"<BS>", "ab\n|cd"},  // the caret returns to where Backspace was pressed
        {"<BS>x", "ab|cd"},   // moving to the line above ended the change: only the typing is undone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EditorHarness h;
        h.load("ab\n|cd");
        h.press(c.keys);
        ASSERT_TRUE(h.ed.undoChange());
        EXPECT_EQ(h.text(), c.afterUndo);
    }
}

TEST(LineEditing, LimitsAndEndsOfTheFile) {
    EditorHarness h;
    h.load("|" + std::string(2048, 'x'));
    h.press("y");
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "Line too long.");
    EXPECT_EQ(h.port.messages[0].caption, "Error");
    EXPECT_EQ(h.ed.lineText.size(), 2048u);

    h.load("|" + std::string(2047, 'x'));
    h.press("y");
    EXPECT_EQ(h.ed.lineText.size(), 2048u);
    EXPECT_TRUE(h.port.messages.empty());

    h.load("|ab\ncd");
    h.press("<BS>");
    EXPECT_EQ(h.port.beeps, std::vector<BeepKind>{BeepKind::exclamation});
    h.load("ab\ncd|");
    h.press("<Del>");
    EXPECT_EQ(h.port.beeps, std::vector<BeepKind>{BeepKind::exclamation});
    EXPECT_EQ(h.text(), "ab\ncd|");

    // A join that would make a line longer than the limit is refused in words.
    h.load(std::string(2000, 'a') + "|\n" + std::string(100, 'b'));
    h.press("<Del>");
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "Join would result in line overflow.");
    EXPECT_EQ(h.ed.store.count(), 2);
}

TEST(LineEditing, ARefusedDeletionLeavesTextSelectionAndWorkingLine) {
    // Deleting more lines than the undo log can record is refused: everything stays as it was, the
    // selection included, and the window is repainted in full.
    EditorHarness h;
    test::fillEmptyLines(h.ed.store, MAX_UNDO_RECORDS + 1);
    h.press("abc");  // not yet in the store
    h.ed.anchor = TextPos(0, MAX_UNDO_RECORDS);
    h.ed.lineSelect = true;
    h.port.clearRecords();
    h.press("<Del>");
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "This action would\noverflow the undo stack.");
    EXPECT_EQ(h.ed.store.count(), MAX_UNDO_RECORDS + 1);
    EXPECT_EQ(h.ed.anchor, TextPos(0, MAX_UNDO_RECORDS));
    EXPECT_TRUE(h.ed.lineSelect);
    EXPECT_EQ(h.ed.lineText, "abc");
    EXPECT_TRUE(h.ed.lineDirty);
    EXPECT_EQ(h.ed.store.line(0), "");
    EXPECT_GT(h.port.invalidatedAll, 0);
}

TEST(LineEditing, TypingOverASelectionFromAnEmptiedIndentation) {
    // Leaving the line a break indented empties it; the selection begun there keeps to its text.
    test::expectKeyRows({{"typed text replaces the selection", "\tabc|\n", "<CR><S-Down>qrs", "\tabc\nqrs|"}},
                        true, [](EditorHarness& h, const std::string&) {
                            EXPECT_TRUE(h.port.messages.empty());
                            EXPECT_NO_THROW(h.ed.checkInvariants());
                        });
}

TEST(LineEditing, TypingOverASelectionChecksTheLineItMakes) {
    // Deleting the selection would join the rest into a full line: the character cannot go in, so
    // nothing is deleted either.
    const std::string full(MAX_LINE_LENGTH, 'L');
    test::expectKeyRows({{"refused", (full + "|\nxy").c_str(), "<S-Down><S-End>q", (full + "^\nxy|").c_str()},
                         {"one short", (full.substr(1) + "|\nxy").c_str(), "<S-Down><S-End>q",
                          (full.substr(1) + "q|").c_str()}},
                        false, [](EditorHarness& h, const std::string& before) {
                            EXPECT_NO_THROW(h.ed.checkInvariants());
                            if (h.text() == before) {
                                ASSERT_EQ(h.port.messages.size(), 1u);
                                EXPECT_EQ(h.port.messages[0].text, "Line too long.");
                            }
                        });
}

TEST(LineEditing, DeletingSelectedLines) {
    EditorHarness h;
    h.load("keep\n^one\ntwo\nthree|\n   next\nlast");
    h.ed.lineSelect = true;
    h.press("<Del>");
    EXPECT_EQ(h.text(), "keep\n   |next\nlast");
    EXPECT_EQ(h.clipboard.text(), "one\r\ntwo\r\nthree\r\n");  // whole lines go to the clipboard as well
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(test::linesOf(h.ed.store),
              (std::vector<std::string>{"keep", "one", "two", "three", "   next", "last"}));
}

TEST(LineEditing, TypingOverSelectedLinesIsOneChange) {
    EditorHarness h;
    h.load("one\n^two\nthr|ee\nfour");
    h.ed.lineSelect = true;
    h.press("XY");
    EXPECT_EQ(h.text(), "one\nXY|four");
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(test::linesOf(h.ed.store), (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST(LineEditing, UndoTwiceAndTheCaret) {
    EditorHarness h;
    h.load("abc\nde|f\nghi");
    h.press("XY");
    h.ed.gotoLine(0, Move::endInsert);  // commits the line
    h.ed.caret.column = 1;
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(h.text(), "abc\nde|f\nghi");  // back where the change began
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(h.text(), "a|bc\ndeXYf\nghi");  // and then where the first undo was asked for
}

TEST(LineEditing, TypingAfterAnUndoIsANewChange) {
    EditorHarness h;
    h.load("one|\ntwo");
    h.press("abc");
    ASSERT_TRUE(h.ed.undoChange());
    h.press("x");
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(h.text(), "one|\ntwo");  // not the undone "oneabc" coming back
}

TEST(LineEditing, AfterAnUndoUndoingTheLineKeepsItsText) {
    // The undo removes the caret's line: the caret goes to a line that undoing the line must not
    // overwrite with the removed line's text.
    EditorHarness h;
    h.load("a|");
    h.press("<CR><CR>x");
    ASSERT_TRUE(h.ed.undoChange());
    EXPECT_EQ(h.text(), "a|");
    EXPECT_FALSE(h.ed.enableEditMenu().undoLine);
    h.ed.undoLine();
    EXPECT_EQ(h.text(), "a|");
}

TEST(LineEditing, AfterAnUndoOnTheSameLineUndoingTheLineChangesNothing) {
    // The undo gives the caret's line its old text back; undoing the line then must not bring in
    // text from the change just undone, which now stands on its own lines again.
    const test::KeyRow rows[] = {
        {"a join", "ab|\ncd", "<Del>", "ab|\ncd"},
        {"a deletion across lines", "ab|c\nde^f", "<Del>", "ab|c\ndef"},
    };
    for (const test::KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        EditorHarness h;
        h.load(row.before);
        h.press(row.keys);
        ASSERT_TRUE(h.ed.undoChange());
        ASSERT_EQ(h.text(), row.after);
        EXPECT_FALSE(h.ed.enableEditMenu().undoLine);
        h.ed.undoLine();
        EXPECT_EQ(h.text(), row.after);
    }
}

TEST(LineEditing, UndoWithNothingToUndoBeeps) {
    EditorHarness h;
    h.load("a|b");
    EXPECT_FALSE(h.ed.undoChange());
    EXPECT_EQ(h.port.beeps, std::vector<BeepKind>{BeepKind::standard});
}

TEST(LineEditing, UndoingTheLineKeepsWhatWasJoinedIntoIt) {
    // The line now holds the rest of another line, which is nowhere else.
    const test::KeyRow rows[] = {
        {"a deletion across lines, caret below", "ab^c\nde|f", "<Del>", "ab|f"},
        {"a deletion across lines, caret above", "ab|c\nde^f", "<Del>", "ab|f"},
        {"delete at the end", "ab|\ncd", "<Del>", "ab|cd"},
        {"backspace at the start", "ab\n|cd", "<BS>", "ab|cd"},
        {"typed, then joined", "ab|\ncd", "x<Del>", "abx|cd"},
    };
    for (const test::KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        EditorHarness h;
        h.load(row.before);
        h.press(row.keys);
        ASSERT_EQ(h.text(), row.after);
        h.ed.undoLine();
        EXPECT_EQ(h.text(), row.after);
    }
}

TEST(LineEditing, UndoLineRestoresTheLineAsItWas) {
    EditorHarness h;
    h.load("one\ntw|o");
    h.press("<BS>xyz");
    EXPECT_TRUE(h.ed.lineDirty);
    EXPECT_TRUE(h.ed.undoLine());
    EXPECT_EQ(h.text(), "one\ntwo|");  // the caret keeps its cell, at most the line's end
    EXPECT_FALSE(h.ed.lineDirty);
    h.press("<Left><Left>");
    EXPECT_TRUE(h.ed.undoLine());
    EXPECT_EQ(h.ed.caret.column, 1);
}

}  // namespace
}  // namespace qdx
