// The window's one caret move and the step after every store change: where the caret lands, what
// becomes of the goal cell, the mark and the recorded change, and what is measured and repainted.

#include <gtest/gtest.h>

#include "support/edit_helpers.h"
#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

// A tab (cells 0 to 7) and x (cell 8); an indented line; a line of 18 characters.
const char kText[] = "a|bc\n\tx\n   ind\na much longer line";

TEST(CaretMoves, ColumnKindsAndTheGoalCell) {
    struct Row {
        const char* name;
        int32_t line;
        Column column;
        TextPos caret;
        int32_t goal;
    };
    // Every move starts from column 1 of line 0 with the goal at cell 5.
    const Row rows[] = {
        {"a column is clamped to the line's end", 0, Column::at(99), {3, 0}, 0},
        {"and to its start", 3, Column::at(-5), {0, 3}, 0},
        {"behind the indentation", 2, Column::firstNonBlank(), {3, 2}, 0},
        {"the line's end", 3, Column::end(), {18, 3}, 0},
        {"the end that later moves keep to", 0, Column::stayAtEnds(), {3, 0}, -1},
        {"a vertical move aims for the goal, not the cell it leaves", 3, Column::goal(12), {5, 3}, 0},
        {"the goal inside a tab: behind it, and the goal stays", 1, Column::goal(12), {1, 1}, 5},
        {"a fresh goal", 3, Column::goalFrom(2), {2, 3}, 0},
        {"a cell inside a tab, as a click finds it", 1, Column::atCell(4), {1, 1}, 0},
        {"a cell past the line's end", 1, Column::atCell(50), {2, 1}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        h.load(kText);
        h.ed.goalCell = 5;
        EXPECT_TRUE(h.ed.moveCaret(r.line, r.column, Move::endInsert));
        EXPECT_EQ(h.ed.caret, r.caret);
        EXPECT_EQ(h.ed.goalCell, r.goal);
        EXPECT_EQ(h.ed.lineText, h.ed.store.line(r.line));
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

TEST(CaretMoves, TheMarkAndTheRecordedChange) {
    EditorHarness h;
    h.load(kText);
    TextPos& mark = h.ed.store.marks[LineStore::kPreviousContextMark];
    h.ed.moveCaret(TextPos(0, 2), Move::endInsert);
    EXPECT_FALSE(mark.isSet());
    h.ed.moveCaret(TextPos(0, 3), Move::remember);
    EXPECT_EQ(mark, TextPos(0, 2));

    // Only endInsert closes the change, and only by leaving the line.
    h.ed.insertOpen = true;
    h.ed.moveCaret(TextPos(0, 2), Move::plain);
    EXPECT_TRUE(h.ed.insertOpen);
    h.ed.moveCaret(TextPos(2, 2), Move::endInsert);
    EXPECT_TRUE(h.ed.insertOpen);
    h.ed.moveCaret(TextPos(0, 1), Move::endInsert);
    EXPECT_FALSE(h.ed.insertOpen);
}

TEST(CaretMoves, ReloadReadsTheLineTheStoreChanged) {
    EditorHarness h;
    h.load(kText);
    h.ed.store.setLine(0, "wxyz");  // under the window, as a store operation does
    h.ed.moveCaret(TextPos(4, 0), Move::reload);
    EXPECT_EQ(h.ed.lineText, "wxyz");
    EXPECT_EQ(h.ed.caret, TextPos(4, 0));

    // A caret line the change took away is left without being read.
    h.load("one\ntwo|");
    h.ed.store.deleteRecorded(1, 1);
    h.ed.moveCaret(0, Column::end(), Move::reload);
    EXPECT_EQ(h.text(), "one|");
    EXPECT_NO_THROW(h.ed.checkInvariants());
}

TEST(CaretMoves, ARefusedWorkingLineKeepsTheCaretOnIt) {
    EditorHarness h;
    h.load(kText);
    h.press("q");
    test::fillUndo(h.ed.store, MAX_UNDO_RECORDS);
    EXPECT_FALSE(h.ed.moveCaret(3, Column::end(), Move::endInsert));
    EXPECT_EQ(h.ed.caret.line, 0);
    EXPECT_EQ(h.ed.lineText, "aqbc");
    EXPECT_TRUE(h.ed.lineDirty);
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "This action would overflow\nthe undo stack.");
}

TEST(AfterStoreChange, MeasuresRepaintsAndSetsTheRange) {
    struct Row {
        const char* name;
        int32_t first, last;
        Repaint rows;
        std::vector<Rect> invalidated;
        int all;
    };
    // 8-pixel cells, 16-pixel rows below a 3-pixel margin, a client area 645 by 323.
    const Row rows[] = {
        {"the rows of the lines", 1, 2, Repaint::lines, {Rect{0, 19, 645, 51}}, 0},
        {"and every row below", 1, 2, Repaint::linesAndBelow, {Rect{0, 19, 645, 323}}, 0},
        {"the whole window", 1, 2, Repaint::all, {}, 1},
        {"lines below the view repaint nothing", 30, 31, Repaint::linesAndBelow, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        std::string text = "|";
        for (int i = 0; i < 40; ++i)
            text += "l\n";
        h.load(text + "end");
        // Lines as a store operation leaves them: wider, and more of them.
        h.ed.store.setLine(r.first, std::string(100, 'w'));
        h.ed.store.insertRecorded(40, std::vector<std::string_view>{"x", "y"}.data(), 2);
        h.ed.afterStoreChange(r.first, r.last, r.rows);
        EXPECT_EQ(h.port.invalidated, r.invalidated);
        EXPECT_EQ(h.port.invalidatedAll, r.all);
        EXPECT_EQ(h.ed.maxLineWidth, 800);
        EXPECT_EQ(h.port.scrollMax(ScrollBar::horizontal), 100 - 80 / 2);
        EXPECT_EQ(h.port.scrollMax(ScrollBar::vertical), 42);
        EXPECT_EQ(h.port.status, std::vector<StatusField>{StatusField::modified});
    }
}

}  // namespace
}  // namespace qdx
