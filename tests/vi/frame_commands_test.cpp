// The frame's commands that run vi commands, without a frame: the keypad's Y, p and d d, Go To Line's G
// and Match Delim's %, in vi mode and outside it.

#include <gtest/gtest.h>

#include "support/edit_helpers.h"
#include "vi/vi_harness.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::told;
using test::ViHarness;

TEST(FrameCommands, TheKeypadYanksPutsAndDeletesLines) {
    expectViRows({
        {"* yanks the line, + puts it below", "one\nt|wo\nthree", "<kp*><kp+>", "one\ntwo\n|two\nthree"},
        {"- deletes the line", "one\nt|wo\nthree", "<kp->", "one\n|three"},
        {"- drops a selection reaching past the line", "a\n|b\n^c", "<kp->", "a\n|c"},
        {"a count typed before - deletes that many lines", "|a\nb\nc\nd", "2<kp->", "|c\nd"},
        {"- whose second d is refused deletes nothing", "a\n|b", "5<kp->", "a\n|b", "beep"},
        {"+ with nothing yanked", "a|b", "<kp+>", "a|b", "beep"},
        {"* with a count yanks that many lines", "|a\nb\nc", "2<kp*>G<kp+>", "a\nb\nc\n|a\nb"},
    });
    ViHarness h("a|b");
    h.ed.chooseBuffer('q');
    h.press("<kp*>$<kp+>.");
    EXPECT_EQ(h.lines(), (std::vector<std::string>{"ab", "ab", "ab"}));
    EXPECT_EQ(h.shared->lastInsert, "p");
    EXPECT_EQ(h.shared->vi.lastPutBuffer, 'q');
    EXPECT_FALSE(h.clipboard.hasText());
}

// Outside vi mode the keys do the same, type nothing, and leave the window in insert mode. The
// deletion is a change of its own: one undo takes back only it, not the typing before it.
TEST(FrameCommands, TheKeypadOutsideViMode) {
    ViHarness h("one\nt|wo\nthree");
    h.ed.viModeOff();
    h.press("x<kp->");
    EXPECT_EQ(h.text(), "one\n|three");
    EXPECT_FALSE(h.ed.viMode);
    h.ed.undoChange();
    EXPECT_EQ(h.lines(), (std::vector<std::string>{"one", "txwo", "three"}));
    h.press("<kp*><kp+>");
    EXPECT_EQ(h.lines(), (std::vector<std::string>{"one", "txwo", "txwo", "three"}));
    EXPECT_EQ(told(h.port), "");
    EXPECT_NO_THROW(h.ed.checkInvariants());
}

// A refused deletion leaves the typing before it recorded, to be repeated and taken back as one.
TEST(FrameCommands, ARefusedDeleteKeepsTheTypingBeingRecorded) {
    ViHarness h("ab|c\nd");
    h.press("ixy");
    test::fillUndo(h.ed.store, MAX_UNDO_RECORDS);
    h.ed.deleteCaretLine();
    EXPECT_EQ(told(h.port), "This action would overflow\nthe undo stack.");
    EXPECT_EQ(h.text(), "abxy|c\nd");
    EXPECT_TRUE(h.ed.insertOpen);
    EXPECT_EQ(h.shared->lastInsert, "ixy");
}

// A refused put keeps the change the repeat command replays.
TEST(FrameCommands, ARefusedPutKeepsTheLastChange) {
    ViHarness h(std::string(2000, 'a') + "|");
    h.shared->lastInsert = "iq";
    h.clipboard.setByOtherProgram(std::string(100, 'z'));
    h.ed.putAfterCaret();
    EXPECT_EQ(told(h.port), "Paste would overflow line.");
    EXPECT_EQ(h.shared->lastInsert, "iq");
}

TEST(FrameCommands, GoToLineSetsTheCountAndRunsG) {
    struct Case {
        const char* name;
        int32_t n;
        const char* typed;  // before the command, in vi mode
        int32_t line;
        const char* told;
    };
    const Case cases[] = {
        {"line 3", 3, "", 2, ""},
        {"0 is G without a count: the last line", 0, "", 4, ""},
        {"the number replaces a count typed before", 0, "2", 4, ""},
        {"past the last line", 6, "", 1, "beep"},
        {"a negative number", -5, "", 1, "Line must be positive."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViHarness h("a\nb|\n  c\nd\n  e");
        h.press(c.typed);
        h.ed.goToLine(c.n);
        EXPECT_EQ(h.ed.caret.line, c.line);
        EXPECT_EQ(told(h.port), c.told);
        EXPECT_EQ(h.ed.viCount(), 0u);
    }
    ViHarness h("a\nb|\n  c");
    h.ed.goToLine(-1);
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].caption, "Error");
    EXPECT_EQ(h.port.messages[0].icon, Icon::exclamation);

    // Outside vi mode: the typed line goes to the store, the caret to the first non-blank, and the
    // previous-context mark remembers where it was.
    h.ed.viModeOff();
    h.press("x");
    h.ed.goToLine(3);
    EXPECT_EQ(h.text(), "a\nbx\n  |c");
    EXPECT_FALSE(h.ed.viMode);
    EXPECT_FALSE(h.ed.insertOpen);
    EXPECT_EQ(h.ed.store.marks[LineStore::kPreviousContextMark], TextPos(2, 1));
}

TEST(FrameCommands, MatchDelimRunsPercent) {
    ViHarness h("x|(a\n b)c");
    h.ed.matchDelimiter();
    EXPECT_EQ(h.text(), "x(a\n b|)^c");  // the delimiter selected
    h.ed.viModeOff();
    h.ed.matchDelimiter();
    EXPECT_EQ(h.text(), "x|(^a\n b)c");
    EXPECT_FALSE(h.ed.viMode);
    h.load("a|b");
    h.ed.matchDelimiter();
    EXPECT_EQ(h.text(), "a|b");
    EXPECT_EQ(told(h.port), "beep");
}

// A frame command means its own keys: what waits for a key in vi mode is dropped first, as Escape
// drops it, and a count typed before stays for the command.
TEST(FrameCommands, WhatWaitsForAKeyIsDroppedFirst) {
    struct Case {
        const char* name;
        const char* typed;
        void (*command)(FileEditor&);
        const char* after;
    };
    const Case cases[] = {
        {"Go To Line after d", "d", [](FileEditor& e) { e.goToLine(3); }, "a(b)\nc\n|d"},
        {"Go To Line after f", "f", [](FileEditor& e) { e.goToLine(2); }, "a(b)\n|c\nd"},
        {"Match Delim after d", "d", [](FileEditor& e) { e.matchDelimiter(); }, "a(b|)^\nc\nd"},
        {"Match Delim after m", "m", [](FileEditor& e) { e.matchDelimiter(); }, "a(b|)^\nc\nd"},
        {"keypad - after d", "d", [](FileEditor& e) { e.deleteCaretLine(); }, "|c\nd"},
        {"keypad * after the buffer prefix", "\"", [](FileEditor& e) { e.yankCaretLine(); }, "a|(b)\nc\nd"},
        {"keypad - after 2d", "2d", [](FileEditor& e) { e.deleteCaretLine(); }, "|d"},
        {"keypad * after r", "r", [](FileEditor& e) { e.yankCaretLine(); }, "a|(b)\nc\nd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViHarness h("a|(b)\nc\nd");
        h.press(c.typed);
        c.command(h.ed);
        EXPECT_EQ(h.text(), c.after);
        EXPECT_EQ(told(h.port), "");
        EXPECT_EQ(h.ed.pendingKind(), PendingKind::none);
        EXPECT_EQ(h.ed.pendingOperator(), PendingOperator::none);
        EXPECT_EQ(h.ed.viCount(), 0u);
    }
}

}  // namespace
}  // namespace qdx
