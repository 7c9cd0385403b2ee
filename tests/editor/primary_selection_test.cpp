// The primary selection: what the mouse or Shift and the keys select is offered to other programs'
// middle clicks, and a middle click pastes what is selected anywhere at the point clicked.

#include <gtest/gtest.h>

#include "support/caret_text.h"
#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

int32_t xOf(int32_t cell) {
    return 5 + cell * 8;
}
int32_t yOf(int32_t row) {
    return 3 + row * 16 + 8;
}

void drag(FileEditor& ed, int32_t fromCell, int32_t fromRow, int32_t toCell, int32_t toRow) {
    ed.mouseDown(xOf(fromCell), yOf(fromRow));
    ed.mouseMove(xOf(toCell), yOf(toRow), true);
    ed.mouseUp(xOf(toCell), yOf(toRow));
}

TEST(PrimarySelection, WhatTheUserSelectsIsOffered) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(EditorHarness&)> select;
        std::string offered;
    };
    const Case cases[] = {
        {"a drag over two lines", "|one two\nthree\nfour", [](EditorHarness& h) { drag(h.ed, 4, 0, 2, 1); },
         "two\r\nth"},
        {"a drag with the right button: whole lines", "|one\ntwo\nthree",
         [](EditorHarness& h) {
             h.ed.mouseDown(xOf(1), yOf(0));
             h.ed.mouseMove(xOf(1), yOf(1), true);
             h.ed.rightDown(true);
             h.ed.mouseUp(xOf(1), yOf(1));
         },
         "one\r\ntwo\r\n"},
        {"a double click: the word", "|alpha beta",
         [](EditorHarness& h) {
             drag(h.ed, 7, 0, 7, 0);  // the first click of the two
             h.ed.doubleClick(xOf(7), yOf(0));
         },
         "beta"},
        {"Shift and the keys", "a|bcd\nef", [](EditorHarness& h) { h.press("<S-Right><S-Right>"); }, "bc"},
        {"Shift and the keys, upwards over a line", "ab\nc|d", [](EditorHarness& h) { h.press("<S-Up>"); },
         "b\r\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.load(c.text);
        c.select(h);
        EXPECT_TRUE(h.clipboard.offersSelection(&h.ed));
        EXPECT_EQ(h.clipboard.selectionText(), c.offered);
        EXPECT_FALSE(h.clipboard.hasText());  // the clipboard commands' own is untouched
    }
}

// The offer follows the selection while it lasts, and keeps its last text when it goes, whether by a
// click, a deletion, or the window closing.
TEST(PrimarySelection, TheOfferKeepsTheLastTextSelected) {
    EditorHarness h;
    h.load("|hello world\nsecond");
    h.press("<S-Right><S-Right>");
    h.press("<S-Right>");
    EXPECT_EQ(h.clipboard.selectionText(), "hel");
    h.ed.mouseDown(xOf(3), yOf(1));  // a click elsewhere drops the selection
    h.ed.mouseUp(xOf(3), yOf(1));
    EXPECT_FALSE(h.ed.hasSelection());
    EXPECT_EQ(h.clipboard.selectionText(), "hel");

    h.press("<S-End>");
    h.press("<Del>");  // the selected text is deleted
    EXPECT_EQ(h.text(), "hello world\nsec|");
    EXPECT_EQ(h.clipboard.selectionText(), "ond");

    {
        test::RecordingPort port;
        FileEditor other(*h.shared, port, h.env.temp);
        test::pressKeys(other, "xyz<S-Home>");
        EXPECT_EQ(h.clipboard.selectionText(), "xyz");  // another window's selection takes over
    }
    EXPECT_EQ(h.clipboard.selectionText(), "xyz");  // and stays when that window is gone
    h.press("<S-Left>");
    EXPECT_EQ(h.clipboard.selectionText(), "c");
}

// A selection the user did not make (a jump to a line) is not offered.
TEST(PrimarySelection, AJumpsSelectionIsNotOffered) {
    EditorHarness h;
    h.clipboard.selectByOtherProgram("theirs");
    h.load("|one\ntwo");
    h.ed.jumpToLine(2);
    EXPECT_TRUE(h.ed.hasSelection());
    EXPECT_EQ(h.clipboard.selectionText(), "theirs");
}

TEST(PrimarySelection, AMiddleClickPastesAtThePointAsOneChange) {
    struct Case {
        const char* name;
        std::string selected;
        const char* after;
    };
    const Case cases[] = {
        {"text on one line", "XY", "one\ntwXY|o\nthree"},
        {"lines", "A\r\nB", "one\ntwA\nB|o\nthree"},
        {"whole lines go in as text", "A\r\n", "one\ntwA\n|o\nthree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.load("o^ne|\ntwo\nthree");
        h.clipboard.selectByOtherProgram(c.selected);
        h.ed.pasteSelectionAt(xOf(2), yOf(1));
        EXPECT_EQ(h.text(), c.after);
        EXPECT_FALSE(h.ed.hasSelection());
        EXPECT_TRUE(h.port.beeps.empty());
        ASSERT_TRUE(h.ed.undoChange());
        EXPECT_EQ(test::linesOf(h.ed.store), (std::vector<std::string>{"one", "two", "three"}));
        ASSERT_TRUE(h.ed.undoChange());  // undoing again brings it back
        EXPECT_EQ(test::linesOf(h.ed.store), test::parseCaret(c.after).lines);
    }
}

// Our own selection is the usual one to paste: it goes in at the point, and the selection goes.
TEST(PrimarySelection, AMiddleClickPastesOurOwnSelection) {
    EditorHarness h;
    h.load("|alpha\nbeta");
    drag(h.ed, 0, 0, 3, 0);
    h.ed.pasteSelectionAt(xOf(4), yOf(1));
    EXPECT_EQ(h.text(), "alpha\nbetaalp|");
    EXPECT_EQ(h.clipboard.selectionText(), "alp");
    EXPECT_TRUE(h.ed.store.modified);
}

TEST(PrimarySelection, AMiddleClickWithNothingSelectedAnywhereDoesNothing) {
    EditorHarness h;
    h.load("ab|c");
    h.ed.pasteSelectionAt(xOf(0), yOf(0));
    EXPECT_EQ(h.text(), "ab|c");
    EXPECT_TRUE(h.port.beeps.empty());
    EXPECT_FALSE(h.ed.store.modified);
}

}  // namespace
}  // namespace qdx
