// The mouse: clicks, drags by characters and by lines, the right button's toggle, double clicks.

#include <gtest/gtest.h>

#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

// The client point of the left edge of cell `cell` in row `row`, plus `dx` pixels.
int32_t xOf(int32_t cell, int32_t dx = 0) {
    // The window's text begins 5 pixels from the left and each cell is 8 pixels wide. For example,
    // xOf(2, 3) is 24, in the left half of cell 2.
    return 5 + cell * 8 + dx;
}
// Rows are 16 pixels high below a 3-pixel top margin, and adding 8 aims at the middle of the row.
// For example, yOf(1) is 27.
int32_t yOf(int32_t row) {
    return 3 + row * 16 + 8;
}

// A point in a cell's left half lands before that character and a point in its right half lands
// behind it. A y of 1 in the margin and a y of -10 both map to row 0, while -20 goes to the start
// of the file. For a tab, only the left half of its first cell lands before it. A click that ends
// never leaves the pointer captured.
TEST(Mouse, ClicksPlaceTheCaret) {
    struct Case {
        const char* name;
        const char* text;
        int32_t x, y;
        const char* after;
    };
    const Case cases[] = {
        {"left half of a cell: before it", "|abcdef", xOf(2, 3), yOf(0), "ab|cdef"},
        {"right half of a cell: behind it", "|abcdef", xOf(2, 5), yOf(0), "abc|def"},
        {"right of the line's end", "|abc\nxy", xOf(30), yOf(0), "abc|\nxy"},
        {"below the last line", "|abc\nxy", xOf(1), yOf(10), "abc\nxy|"},
        {"in the top margin", "abc\nx|y", xOf(1), 1, "a|bc\nxy"},
        {"less than a row above the window: row 0", "abc\nx|y", xOf(1), -10, "a|bc\nxy"},
        {"farther above: before the first line", "abc\nx|y", xOf(1), -20, "|abc\nxy"},
        {"left half of a tab's first cell", "|\tab", xOf(0, 3), yOf(0), "|\tab"},
        {"anywhere else on the tab", "|\tab", xOf(6), yOf(0), "\t|ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.load(c.text);
        h.ed.mouseDown(c.x, c.y);
        h.ed.mouseUp(c.x, c.y);
        EXPECT_EQ(h.text(), c.after);
        EXPECT_FALSE(h.port.captured);
    }
}

// Pressing the button captures the pointer and starts the timer. Moving with the button held moves
// the caret while the anchor stays at the press point.
TEST(Mouse, DragSelectsAndTheTimerScrolls) {
    EditorHarness h;
    std::string text = "|";
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    h.load(text);
    h.ed.mouseDown(xOf(2), yOf(1));
    EXPECT_TRUE(h.port.captured);
    EXPECT_TRUE(h.port.timerRunning);
    h.ed.mouseMove(xOf(4), yOf(3), true);
    EXPECT_EQ(h.ed.anchor, TextPos(2, 1));
    EXPECT_EQ(h.ed.caret, TextPos(4, 3));
    // Held below the window, every tick scrolls toward the pointer.
    h.port.pointerAt = Point{xOf(1), 3 + 20 * 16 + 40};
    h.ed.dragTimer();
    EXPECT_EQ(h.ed.topLine, 3);
    for (int i = 0; i < 30; ++i)
        h.ed.dragTimer();
    EXPECT_EQ(h.ed.caret.line, 60);
    EXPECT_EQ(h.ed.topLine, 60 - 19);
    h.ed.mouseUp(xOf(1), 3 + 20 * 16 + 40);
    EXPECT_FALSE(h.port.timerRunning);
    EXPECT_EQ(h.ed.anchor, TextPos(2, 1));
}

// Pressing the right button while the left is held switches to selecting lines, and the anchor
// stays at the press point.
TEST(Mouse, LineDragAndTheRightButton) {
    EditorHarness h;
    std::string text = "|";
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\n";
    h.load(text);
    h.ed.mouseDown(xOf(2), yOf(10));
    h.ed.rightDown(true);
    EXPECT_TRUE(h.ed.lineSelect);
    EXPECT_EQ(h.ed.anchor, TextPos(2, 10));
    h.ed.mouseMove(xOf(2), yOf(12), true);
    h.port.clearRecords();
    // Going from row 12 back to row 8 drops rows 11 and 12 and adds rows 8 and 9. That is four
    // rectangles: the first starts at 3 + 11 * 16 = 179 and the last at 3 + 9 * 16 = 147.
    h.ed.mouseMove(xOf(2), yOf(8), true);
    // Lines 11 and 12 left the selection and 8 and 9 joined it: both runs repainted, nothing else.
    ASSERT_EQ(h.port.invalidated.size(), 4u);
    EXPECT_EQ(h.port.invalidated[0].top, 3 + 11 * 16);
    EXPECT_EQ(h.port.invalidated[3].top, 3 + 9 * 16);
    h.ed.rightDown(true);  // and back to characters
    EXPECT_FALSE(h.ed.lineSelect);
    h.ed.rightDown(false);  // without the left button it does nothing
    EXPECT_FALSE(h.ed.lineSelect);
}

// Cell 2 lies inside "count", so the whole identifier is selected with the anchor at its start.
// Cell 5 is '(', which selects "(+" and stops at the letter.
TEST(Mouse, DoubleClickSelectsARun) {
    struct Case {
        const char* name;
        int32_t cell;
        const char* after;
    };
    const Case cases[] = {
        {"a letter of an identifier", 2, "^count|(+x)"},
        {"the parenthesis and the punctuation next to it", 5, "count^(+|x)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.load("|count(+x)");
        h.ed.mouseDown(xOf(c.cell, 2), yOf(0));
        h.ed.mouseUp(xOf(c.cell, 2), yOf(0));
        h.ed.doubleClick(xOf(c.cell, 2), yOf(0));
        h.ed.mouseUp(xOf(c.cell, 2), yOf(0));  // finds no drag
        EXPECT_EQ(h.text(), c.after);
    }
}

// By default a click leaves vi mode on. Only the mouseClickExitsVi preference makes a click end
// it.
TEST(Mouse, ClickLeavesViModeWhenThePreferenceSaysSo) {
    EditorHarness h;
    h.load("ab|c");
    h.ed.viMode = true;
    h.ed.mouseDown(xOf(0), yOf(0));
    EXPECT_TRUE(h.ed.viMode);
    h.shared->prefs.mouseClickExitsVi = true;
    h.ed.mouseDown(xOf(0), yOf(0));
    EXPECT_FALSE(h.ed.viMode);
}

}  // namespace
}  // namespace qdx
