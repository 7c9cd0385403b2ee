// The vi commands that change the text through the store, failed at any allocation or any write to a
// temporary file: the window is left as it was, in vi mode with nothing pending, and what it shows is
// what the store holds.

#include <gtest/gtest.h>

#include "support/window_sweep.h"
#include "vi/vi_machine.h"

namespace qdx {
namespace {

using test::EditorHarness;
using test::keys;
using test::SweepRow;

// A vi interpreter in the window, into vi mode unless `insert`, then `before` keys (which prepare and
// are not swept).
test::Step viMode(const char* before = "", bool insert = false) {
    return [before, insert](EditorHarness& h) {
        h.shared->prefs.viModeNever = false;
        h.ed.setKeyInterpreter(std::make_unique<ViMachine>(h.ed));
        if (!insert) h.ed.enterViMode();
        h.press(before);
    };
}

void sweepInViMode(const std::vector<SweepRow>& rows, bool endsInInsertMode = false) {
    for (const SweepRow& r : rows) {
        test::sweepRow(r, [endsInInsertMode](EditorHarness& h, bool failed) {
            EXPECT_EQ(h.ed.viMode, failed || !endsInInsertMode);
            EXPECT_EQ(h.ed.pendingOperator(), PendingOperator::none);
            EXPECT_EQ(h.ed.pendingKind(), PendingKind::none);
            EXPECT_FALSE(h.ed.replaying);
        });
    }
}

TEST(ViFaultSweep, DeletionsJoinsAndShifts) {
    sweepInViMode({
        {"dd", "one\ntw|o\nthree", keys("dd"), viMode()},
        {"dj", "one\ntw|o\nthree", keys("dj"), viMode()},
        {"d$", "one\ntw|o\nthree", keys("d$"), viMode()},
        {"x", "on|e\ntwo", keys("x"), viMode()},
        {"3X", "one\ntwo|", keys("3X"), viMode()},
        {"J", "on|e\n  two\nthree", keys("J"), viMode()},
        {"3J", "on|e\n  two\nthree", keys("3J"), viMode()},
        {">>", "one\ntw|o", keys(">>"), viMode()},
        {">j", "o|ne\n\ntwo", keys(">j"), viMode()},
        {"<<", "\tone\n\ttw|o", keys("<lt><lt>"), viMode()},
        {"~", "o|ne", keys("2~"), viMode()},
    });
}

TEST(ViFaultSweep, PutsReplacesAndRepeats) {
    sweepInViMode({
        {"p lines", "one\ntw|o", keys("p"), viMode("yy")},
        {"P characters", "one\ntw|o", keys("P"), viMode("yl")},
        {"p from a numbered buffer", "one\ntw|o", keys("p"), viMode("ddk\"1")},
        {"r", "on|e\ntwo", keys("rx"), viMode()},
        {"3r", "|one\ntwo", keys("3rx"), viMode()},
        {"r Enter", "o|ne\ntwo", keys("r<CR>"), viMode()},
        {"repeat a change", "one\ntw|o", keys("."), viMode("clX<Esc>")},
        {"repeat J", "|a\nb\nc", keys("."), viMode("Ju")},
    });
}

// The frame's keypad runs vi's Y, p and d d; outside vi mode the window stays in insert mode, failed or
// not.
TEST(ViFaultSweep, TheKeypad) {
    sweepInViMode({
        {"keypad minus", "one\ntw|o\nthree", keys("<kp->"), viMode()},
        {"keypad plus", "one\ntw|o\nthree", keys("<kp+>"), viMode("<kp*>")},
        {"keypad star", "one\ntw|o\nthree", keys("<kp*>"), viMode()},
    });
    for (const SweepRow& r : {
             SweepRow{"keypad minus after typing", "one\ntw|o\nthree", keys("<kp->"), viMode("x", true)},
             SweepRow{"keypad plus after typing", "one\ntw|o\nthree", keys("<kp+>"), viMode("<kp*>x", true)},
         }) {
        test::sweepRow(r, [](EditorHarness& h, bool) {
            EXPECT_FALSE(h.ed.viMode);
            EXPECT_EQ(h.ed.pendingOperator(), PendingOperator::none);
        });
    }
}

TEST(ViFaultSweep, OpenLines) {
    sweepInViMode({{"o", "one\ntw|o", keys("o"), viMode()}, {"O", "on|e\ntwo", keys("O"), viMode()}}, true);
    sweepInViMode({{"o with auto indent", "\tone|", keys("o"), viMode(), nullptr, true}}, true);
}

}  // namespace
}  // namespace qdx
