// The window model: scroll bars and their scale, the view, caret placement, the working line.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "support/edit_helpers.h"
#include "support/editor_harness.h"
#include "support/temp_env.h"

namespace qdx {
namespace {

using test::EditorHarness;

// Replaces the text by n short lines, quickly.
void manyLines(EditorHarness& h, int32_t n) {
    // The string_views point into texts, so texts is filled completely first: growing it after the
    // views were made could move the strings they point at.
    std::vector<std::string> texts;
    for (int32_t i = 0; i < n; ++i)
        texts.push_back("l" + std::to_string(i));
    std::vector<std::string_view> views(texts.begin(), texts.end());
    // The store is emptied first so the n lines replace the harness's text instead of joining it,
    // and the undo log is then cleared so the test starts with it empty.
    h.ed.store.reset();
    h.ed.store.insertRecorded(0, views.data(), n);
    h.ed.store.undoLog().clear(true);
    // The caret goes to the top before loadLine, which takes the caret's line as the working line;
    // setVerticalRange then sizes the scroll bar for the new line count.
    h.ed.caret = TextPos(0, 0);
    h.ed.loadLine();
    h.ed.topLine = 0;
    h.ed.setVerticalRange();
}

// Each case's max is (lines - 1) / scale, and a thumb position maps back to thumb × scale lines.
// Up to 32767 lines the scale stays 1; 32768 lines give scale 2, max 32767 / 2 = 16383 and top
// 16383 × 2 = 32766; 100000 lines give scale 4, max 99999 / 4 = 24999 and top 99996.
TEST(WindowModel, VerticalScrollScale) {
    struct Case {
        int32_t lines, scale, max, thumb, top;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0},
        {32767, 1, 32766, 32766, 32766},
        {32768, 2, 16383, 16383, 32766},
        {100000, 4, 24999, 24999, 99996},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EditorHarness h;
        manyLines(h, c.lines);
        EXPECT_EQ(h.ed.vScrollScale, c.scale);
        EXPECT_EQ(h.port.scrollMax(ScrollBar::vertical), c.max);
        h.ed.vScroll(ScrollCode::thumbPosition, c.thumb);
        EXPECT_EQ(h.ed.topLine, c.top);
        // The bar shows the top divided by the scale, so it lands back on the thumb position that
        // was sent.
        EXPECT_EQ(h.port.scrollPos(ScrollBar::vertical), c.top / c.scale);
    }
}

// A page is 18 lines, the window's 20 rows less the two kept from the old page: page down from 0
// reaches 18, page up from 80 reaches 62. A row is 16 pixels.
TEST(WindowModel, ScrollingByLinesPagesAndThumb) {
    EditorHarness h;
    manyLines(h, 100);
    h.ed.vScroll(ScrollCode::pageDown, 0);
    EXPECT_EQ(h.ed.topLine, 18);
    EXPECT_EQ(h.port.invalidatedAll, 1);
    h.port.clearRecords();
    h.ed.vScroll(ScrollCode::lineDown, 0);
    EXPECT_EQ(h.ed.topLine, 19);
    EXPECT_EQ(h.port.scrolled, (std::vector<std::pair<int32_t, int32_t>>{{0, -16}}));  // pixels move
    h.port.clearRecords();
    h.ed.vScroll(ScrollCode::thumbTrack, 24);  // within a window's height: pixels move
    // From top 19 to 24 is 5 lines, 5 × 16 = 80 pixels.
    EXPECT_EQ(h.port.scrolled, (std::vector<std::pair<int32_t, int32_t>>{{0, -80}}));
    h.ed.vScroll(ScrollCode::thumbTrack, 80);  // far: everything is repainted
    EXPECT_EQ(h.port.invalidatedAll, 1);
    EXPECT_EQ(h.ed.topLine, 80);
    EXPECT_EQ(h.ed.caret, TextPos(0, 0));  // the caret does not move with the view
    h.ed.vScroll(ScrollCode::pageUp, 0);
    EXPECT_EQ(h.ed.topLine, 62);

    // A file the window shows whole ignores every scroll.
    EditorHarness small;
    small.load("a\nb|\nc");
    for (ScrollCode code : {ScrollCode::lineDown, ScrollCode::pageDown, ScrollCode::thumbTrack}) {
        small.ed.vScroll(code, 2);
        EXPECT_EQ(small.ed.topLine, 0);
    }
}

// Every way of paging, from the bar or from the keyboard, moves one line from top 10, to 11 or 9.
// A window of 0 rows, too short for a whole row, is included.
TEST(WindowModel, PagingInAWindowOfOneOrTwoRowsMovesByALine) {
    // Keeping two rows of the old page would page backwards, or not at all, in so small a window.
    struct Case {
        const char* name;
        std::function<void(FileEditor&)> page;
        int32_t top;
    };
    const Case cases[] = {
        {"scroll bar page down", [](FileEditor& e) { e.vScroll(ScrollCode::pageDown, 0); }, 11},
        {"scroll bar page up", [](FileEditor& e) { e.vScroll(ScrollCode::pageUp, 0); }, 9},
        {"Ctrl+F", [](FileEditor& e) { test::pressKeys(e, "<C-f>"); }, 11},
        {"Ctrl+B", [](FileEditor& e) { test::pressKeys(e, "<C-b>"); }, 9},
    };
    for (int32_t rows : {0, 1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", rows " + std::to_string(rows));
            EditorHarness h;
            manyLines(h, 100);
            // visibleRows is set directly, without a resize, so only the paging arithmetic is
            // under test.
            h.ed.visibleRows = rows;
            h.ed.topLine = 10;
            c.page(h.ed);
            EXPECT_EQ(h.ed.topLine, c.top);
        }
    }
}

TEST(WindowModel, CaretOutOfViewIsParkedOutsideTheWindow) {
    EditorHarness h;
    manyLines(h, 300);
    h.ed.gotoLine(120, Move::endInsert);
    h.ed.placeCaret();
    EXPECT_EQ(h.port.caretY, (h.ed.visibleRows + 4) * 16 + 3);
    EXPECT_EQ(h.port.status.back(), StatusField::position);  // the position is shown all the same
    h.ed.ensureCaretVisible();
    EXPECT_EQ(h.ed.topLine, 101);
    EXPECT_EQ(h.port.caretY, 19 * 16 + 3);
}

// The range leaves half of the window's 80 columns as slack, 300 - 40 = 260. With the caret at 120
// the view scrolls until the caret is 8 cells from the right edge, left 48; back at column 10 it
// keeps 8 cells on the left, left 2.
TEST(WindowModel, HorizontalViewFollowsTheCaret) {
    EditorHarness h;
    h.load("|" + std::string(300, 'x'));
    EXPECT_EQ(h.port.scrollMax(ScrollBar::horizontal), 300 - 40);  // half a window of slack
    h.ed.caret.column = 120;
    h.ed.ensureCaretVisible();
    EXPECT_EQ(h.ed.leftCell, 120 - 80 + 8);  // the margin is the tab width (8) but at least 4
    EXPECT_EQ(h.port.scrollPos(ScrollBar::horizontal), 48);
    h.ed.caret.column = 10;
    h.ed.ensureCaretVisible();
    EXPECT_EQ(h.ed.leftCell, 2);
}

TEST(WindowModel, LeavingAnUntypedIndentationEmptiesTheLine) {
    EditorHarness h;
    h.shared->prefs.autoIndent = true;
    h.load("    x|\nnext");
    h.press("<CR>");
    EXPECT_TRUE(h.ed.indentOnly);
    h.press("<Up>");
    EXPECT_EQ(h.ed.store.line(1), "");
}

TEST(WindowModel, CommitReportsRefusalsAndKeepsTheWorkingLine) {
    EditorHarness h;
    h.load("ab|c\nnext");
    // Typing x puts "abxc" in the working line only; the store still holds "abc".
    h.press("x");
    // Fill the undo log to the brim: the commit cannot record the old line.
    while (h.ed.store.undoLog().count() < MAX_UNDO_RECORDS)
        h.ed.store.undoLog().push(UndoKind::inserted, 0);
    h.press("<Down>");
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "This action would overflow\nthe undo stack.");
    EXPECT_EQ(h.port.messages[0].icon, Icon::error);
    EXPECT_EQ(h.ed.store.line(0), "abc");
}

// Every case types x so the working line differs from the store, fills the undo log, and then runs
// one action that first needs the line committed. Each must report the overflow, keep both texts
// as they were and stop.
TEST(WindowModel, WhatNeedsTheWorkingLineInTheStoreStopsWhenTheStoreRefusesIt) {
    // Each would otherwise work on, or write, text the window does not show.
    struct Case {
        const char* name;
        std::function<void(EditorHarness&)> run;
        std::function<void(EditorHarness&)> check;
    };
    const Case cases[] = {
        {"yank", [](EditorHarness& h) { EXPECT_FALSE(h.ed.yankRange(RangeKind::lines, h.ed.caret)); },
         [](EditorHarness& h) { EXPECT_EQ(h.clipboard.text(), "before"); }},
        {"Ctrl+Right", [](EditorHarness& h) { h.press("<C-Right>"); },
         [](EditorHarness& h) { EXPECT_EQ(h.ed.caret, TextPos(3, 0)); }},
        {"double click", [](EditorHarness& h) { h.ed.doubleClick(5, 3); },
         [](EditorHarness& h) { EXPECT_FALSE(h.ed.hasSelection()); }},
        {"jump to a line", [](EditorHarness& h) { h.ed.jumpToLine(2); },
         [](EditorHarness& h) {
             EXPECT_EQ(h.ed.caret.line, 0);
             EXPECT_EQ(h.port.messages.size(), 1u);  // told once, not again by the move
         }},
        {"save",
         [](EditorHarness& h) {
             // Bytes are put on disk first, so a save that went ahead would show as a change to
             // them.
             h.ed.fileName = h.env.scratch.file("kept.txt");
             test::writeBytes(h.ed.fileName, "on disk\n");
             EXPECT_FALSE(h.ed.saveFile());
         },
         [](EditorHarness& h) {
             EXPECT_EQ(test::readBytes(h.ed.fileName), "on disk\n");
             // lineDirty stays true: the typed x is still waiting to be committed.
             EXPECT_TRUE(h.ed.lineDirty);
         }},
        {"close, asking all the same",
         [](EditorHarness& h) {
             // The queued cancel answers the close prompt. queryClose asks even though the commit
             // failed, and it returns false.
             h.port.answers.push_back(Answer::cancel);
             EXPECT_FALSE(h.ed.queryClose());
         },
         [](EditorHarness& h) { EXPECT_EQ(h.port.messages.back().caption, "Close Window"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.clipboard.setByOtherProgram("before");
        // x goes after "ab", making the working line "abxc d" and the caret column 3, where the
        // Ctrl+Right case expects it to stay.
        h.load("ab|c d\nnext");
        h.press("x");
        test::fillUndo(h.ed.store, MAX_UNDO_RECORDS);
        c.run(h);
        // The ASSERT comes before indexing, so an empty list stops the case instead of reading
        // past the end.
        ASSERT_FALSE(h.port.messages.empty());
        EXPECT_EQ(h.port.messages[0].text, "This action would overflow\nthe undo stack.");
        EXPECT_EQ(h.ed.lineText, "abxc d");
        EXPECT_EQ(h.ed.store.line(0), "abc d");
        c.check(h);
    }
}

TEST(WindowModel, JumpToLineSelectsTheLineNearTheMiddle) {
    EditorHarness h;
    manyLines(h, 200);
    h.ed.jumpToLine(100);
    EXPECT_EQ(h.ed.topLine, 90);
    EXPECT_EQ(h.ed.caret, TextPos(0, 99));
    EXPECT_EQ(h.ed.anchor, TextPos(3, 99));
    EXPECT_EQ(h.ed.store.marks[LineStore::kPreviousContextMark], TextPos(0, 0));
    h.ed.jumpToLine(1000);  // beyond the end: the last line
    EXPECT_EQ(h.ed.caret.line, 199);
    h.ed.jumpToLine(-5);
    EXPECT_EQ(h.ed.caret.line, 0);
}

// The extremes of int32_t clamp to the first and last line whatever the window's height, and at
// the last line the top is that line as well.
TEST(WindowModel, JumpsToAny32BitLineAreClamped) {
    for (int32_t rows : {0, 1, 2, 20}) {
        SCOPED_TRACE("rows " + std::to_string(rows));
        EditorHarness h;
        manyLines(h, 50);
        h.ed.visibleRows = rows;
        h.ed.jumpToLine(INT32_MIN);
        EXPECT_EQ(h.ed.caret.line, 0);
        EXPECT_EQ(h.ed.topLine, 0);
        EXPECT_NO_THROW(h.ed.checkInvariants());
        h.ed.jumpToLine(INT32_MIN + 1);
        EXPECT_EQ(h.ed.caret.line, 0);
        h.ed.jumpToLine(INT32_MAX);
        EXPECT_EQ(h.ed.caret.line, 49);
        EXPECT_EQ(h.ed.topLine, 49);
        EXPECT_NO_THROW(h.ed.checkInvariants());
    }
}

TEST(WindowModel, WindowsOfNoneOneOrTwoRowsKeepTheViewOnTheLines) {
    // The caret's line is in view however small the window: a window without a whole row shows one.
    for (int32_t rows : {0, 1, 2}) {
        for (const char* keys :
             {"<Down><C-f>", "<Down><PgDn><C-e><C-d>", "<C-Home><Up><C-b><C-y>", "<C-End>"}) {
            SCOPED_TRACE(std::string(keys) + ", rows " + std::to_string(rows));
            EditorHarness h;
            h.load("a\nb\nc|");
            // The height is the 3 pixels above the first row, rows × 16, and 5 pixels short of
            // another row, so visibleRows comes out as rows, including 0.
            h.port.client = Size{100, 3 + rows * 16 + 5};
            h.ed.resize(SizeKind::restored, h.port.client.width, h.port.client.height);
            ASSERT_EQ(h.ed.visibleRows, rows);
            h.press(keys);
            EXPECT_NO_THROW(h.ed.checkInvariants());
            EXPECT_GE(h.ed.caret.line, h.ed.topLine);
            EXPECT_LT(h.ed.caret.line, h.ed.topLine + std::max(rows, 1));
        }
    }
}

// Down from column 4 keeps its x position, 4 × 8 = 32 pixels, which eight i's of 4 pixels fill:
// column 8. On row 1, a click 16 pixels past the 5-pixel margin is four i's in: column 4. On row
// 0, a click 2 pixels into cell 2 still gives column 2.
TEST(WindowModel, NarrowCharactersAreFoundWhereTheyAreDrawn) {
    // A font whose i is half a cell wide: cell 4 ends after eight i's, cell 2 after four.
    std::array<int32_t, 256> advances;
    advances.fill(8);
    advances['i'] = 4;
    EditorHarness h;
    h.shared->setEditorFont(TextMeasure(advances, 16));
    h.load("abcd|\niiiiiiiiiix");
    h.press("<Down>");
    EXPECT_EQ(h.ed.caret, TextPos(8, 1));
    h.ed.mouseDown(5 + 2 * 8, 3 + 16 + 8);
    h.ed.mouseUp(5 + 2 * 8, 3 + 16 + 8);
    EXPECT_EQ(h.ed.caret, TextPos(4, 1));
    h.ed.mouseDown(5 + 2 * 8 + 2, 3 + 8);  // and with whole cells it is as before
    h.ed.mouseUp(5 + 2 * 8 + 2, 3 + 8);
    EXPECT_EQ(h.ed.caret, TextPos(2, 0));
}

// moved() keeps the frame as the restored rectangle only while the window is neither maximised nor
// minimised, so the maximised 0,0 frame is not kept.
TEST(WindowModel, OnlyAMoveInTheNormalStateIsRemembered) {
    EditorHarness h;
    const Rect normal{10, 20, 300, 200};
    h.port.frame = normal;
    h.ed.moved();
    EXPECT_EQ(h.ed.restoredRect, normal);
    h.port.frame = Rect{0, 0, 800, 600};
    h.port.maximized = true;  // maximising moves the window to the corner
    h.ed.moved();
    h.port.maximized = false;
    h.port.minimized = true;
    h.ed.moved();
    EXPECT_EQ(h.ed.restoredRect, normal);
}

// 80 columns of 8 pixels give a slack of 40, so the range is 260; at 16 pixels only 40 columns
// fit, the slack is 20 and the range 280.
TEST(WindowModel, ANewFontSetsTheHorizontalRangeAfresh) {
    EditorHarness h;
    h.load("|" + std::string(300, 'x'));
    EXPECT_EQ(h.port.scrollMax(ScrollBar::horizontal), 300 - 80 / 2);
    h.shared->setEditorFont(TextMeasure(16, 16));  // half as many cells fit
    EXPECT_EQ(h.port.scrollMax(ScrollBar::horizontal), 300 - 40 / 2);
}

TEST(WindowModel, ResizeAndTabWidth) {
    EditorHarness h;
    h.load("|\tx\nabc");
    // Width 5 + 40 × 8 and height 3 + 10 × 16 + 7 give 40 columns and 10 rows; the 7 spare pixels
    // make no row.
    h.ed.resize(SizeKind::restored, 5 + 40 * 8, 3 + 10 * 16 + 7);
    EXPECT_EQ(h.ed.visibleRows, 10);
    EXPECT_EQ(h.ed.visibleCols, 40);
    EXPECT_EQ(h.ed.restoredRect, h.port.frame);
    // The widest line is "\tx": the tab reaches cell 8 and x takes cell 9, 9 × 8 = 72 pixels.
    EXPECT_EQ(h.ed.maxLineWidth, 9 * 8);
    // Widths out of range are clamped: a negative one gives 8, a huge one MAX_LINE_LENGTH.
    h.shared->setTabWidth(-1);
    EXPECT_EQ(h.shared->tabWidth(), 8);
    h.shared->setTabWidth(INT32_MAX);  // at most as wide as the longest line
    EXPECT_EQ(h.shared->tabWidth(), MAX_LINE_LENGTH);
    // Setting 4 a second time still leaves "\tx" at 5 cells, 40 pixels.
    h.shared->setTabWidth(4);
    h.shared->setTabWidth(4);
    EXPECT_EQ(h.ed.maxLineWidth, 5 * 8);
    h.shared->setEditorFont(TextMeasure(10, 20));
    EXPECT_EQ(h.ed.maxLineWidth, 5 * 10);  // rescaled, not measured
    // The column count follows the new font's 10-pixel cells across the client width less the
    // 5-pixel left margin.
    EXPECT_EQ(h.ed.visibleCols, (h.port.client.width - 5) / 10);
}

}  // namespace
}  // namespace qdx
