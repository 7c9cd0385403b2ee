// Vi mode as the window sees it: which keys it hands to the interpreter installed in it, the ways in
// and out of vi mode, and what it answers for the interpreter.

#include <gtest/gtest.h>

#include "support/editor_harness.h"
#include "support/scripted_interpreter.h"

namespace qdx {
namespace {

using test::EditorHarness;
using test::ScriptedInterpreter;
using Received = std::vector<std::string>;

TEST(ViMode, WithoutAnInterpreterTheKeysAreIgnored) {
    EditorHarness h;
    h.shared->prefs.viModeNever = false;
    h.load("ab|c\nd");
    h.press("<Esc>");  // with nothing to take the keys, Esc leaves the window in insert mode
    EXPECT_FALSE(h.ed.viMode);
    h.ed.viMode = true;
    h.press("xy<Left><Del><CR><BS><Down>");
    EXPECT_EQ(h.text(), "ab|c\nd");
    EXPECT_TRUE(h.port.beeps.empty());
    EXPECT_EQ(h.ed.viCount(), 0u);
    EXPECT_FALSE(h.ed.viOperatorPending());
    EXPECT_FALSE(h.ed.runViKeys("G", 3));
}

// The keypad's keys are vi commands in either mode: Y, p and d d, run at once.
TEST(ViMode, KeysAndCharactersGoToTheInterpreterAndTheKeypadRunsViCommands) {
    EditorHarness h;
    ScriptedInterpreter& vi = test::installScripted(h.ed);
    h.load("ab|c\nd");
    h.ed.viMode = true;
    h.press("x<Left><Del><kp*>");
    EXPECT_EQ(vi.received, (Received{"key", "x", "key", "key", "run:Y/-"}));
    EXPECT_EQ(h.text(), "ab|c\nd");

    h.ed.viMode = false;
    h.press("y<kp+><kp->");
    EXPECT_EQ(vi.received.size(), 7u);
    EXPECT_EQ(vi.received[5], "run:p/-");
    EXPECT_EQ(vi.received[6], "run:dd/-");
    EXPECT_FALSE(h.ed.insertOpen);  // the deletion is not part of the typing before it
    EXPECT_EQ(h.text(), "aby|c\nd");
}

TEST(ViMode, EscEntersViModeAndHandsOver) {
    EditorHarness h;
    ScriptedInterpreter& vi = test::installScripted(h.ed);
    h.load("a^b|c");
    h.press("<Esc>");  // "VI Mode Never" carries its check mark
    EXPECT_FALSE(h.ed.viMode);
    EXPECT_EQ(vi.entered, 0);

    h.shared->prefs.viModeNever = false;
    h.press("x");  // over the selection, not yet in the store
    vi.shownCount = 7;
    h.port.clearRecords();
    h.press("<Esc>");
    EXPECT_TRUE(h.ed.viMode);
    EXPECT_EQ(vi.entered, 1);
    EXPECT_EQ(vi.resets, 1);
    EXPECT_EQ(h.ed.viCount(), 0u);
    EXPECT_FALSE(h.ed.hasSelection());
    EXPECT_FALSE(h.ed.insertOpen);
    EXPECT_EQ(h.ed.store.line(0), "axc");
    for (StatusField f : {StatusField::vi, StatusField::count, StatusField::motion, StatusField::operation})
        EXPECT_NE(std::find(h.port.status.begin(), h.port.status.end(), f), h.port.status.end());
    h.press("q");
    EXPECT_EQ(vi.received.back(), "q");
}

// "VI Mode Default" puts the windows made from then on in vi mode; "VI Mode Never" refuses only Escape.
TEST(ViMode, NewWindowsStartInViModeWhenThePreferenceSaysSo) {
    EditorHarness h;
    h.shared->prefs.viModeDefault = true;
    test::RecordingPort port;
    FileEditor made(*h.shared, port, h.env.temp);
    EXPECT_TRUE(made.viMode);
    EXPECT_FALSE(h.ed.viMode);  // made before
    h.shared->prefs.viModeDefault = false;
    FileEditor later(*h.shared, port, h.env.temp);
    EXPECT_FALSE(later.viMode);
}

TEST(ViMode, AClickLeavesViModeWhenThePreferenceSaysSoAndResetsTheInterpreter) {
    EditorHarness h;
    ScriptedInterpreter& vi = test::installScripted(h.ed);
    h.load("ab|c");
    h.ed.viMode = true;
    vi.kind = PendingKind::findChar;
    vi.op = PendingOperator::del;
    h.ed.mouseDown(5, 3);
    EXPECT_TRUE(h.ed.viMode);
    EXPECT_EQ(vi.resets, 0);

    h.shared->prefs.mouseClickExitsVi = true;
    h.ed.mouseDown(5, 3);
    EXPECT_FALSE(h.ed.viMode);
    EXPECT_EQ(vi.resets, 1);
    EXPECT_EQ(h.ed.pendingKind(), PendingKind::none);
    EXPECT_FALSE(h.ed.viOperatorPending());
}

TEST(ViMode, LeavingViModeKeepsTheRecordedChangeOpenEnteringItClosesIt) {
    // An insert command leaves vi mode with the change it began still recording; Esc ends it.
    EditorHarness h;
    test::installScripted(h.ed);
    h.load("ab|c");
    h.ed.insertOpen = true;
    h.ed.viModeOff();
    EXPECT_TRUE(h.ed.insertOpen);
    h.ed.viModeOn();
    EXPECT_TRUE(h.ed.viMode);
    EXPECT_FALSE(h.ed.insertOpen);
}

TEST(ViMode, TheWindowAnswersForItsInterpreter) {
    EditorHarness h;
    ScriptedInterpreter& vi = test::installScripted(h.ed);
    vi.shownCount = 12;
    vi.op = PendingOperator::yank;
    EXPECT_EQ(h.ed.viCount(), 12u);
    EXPECT_TRUE(h.ed.viOperatorPending());
    EXPECT_TRUE(h.ed.runViKeys("G", 40));
    vi.accept = false;
    EXPECT_FALSE(h.ed.runViKeys("%"));
    EXPECT_EQ(vi.received, (Received{"run:G/40", "run:%/-"}));

    // Losing the focus while a change is recorded empties the record, and the interpreter hears of it.
    h.ed.viMode = false;
    h.press("x");
    h.ed.focusOut();
    EXPECT_EQ(vi.dropped, 1);
    EXPECT_TRUE(h.shared->lastInsert.empty());
    h.ed.focusOut();
    EXPECT_EQ(vi.dropped, 1);
}

TEST(ViMode, EveryNewWindowGetsItsOwnInterpreter) {
    EditorHarness h;
    std::vector<FileEditor*> madeFor;
    h.shared->makeKeyInterpreter = [&madeFor](FileEditor& ed) {
        madeFor.push_back(&ed);
        return std::make_unique<ScriptedInterpreter>();
    };
    test::RecordingPort port1, port2;
    FileEditor one(*h.shared, port1, h.env.temp), two(*h.shared, port2, h.env.temp);
    EXPECT_EQ(madeFor, (std::vector<FileEditor*>{&one, &two}));
    ASSERT_NE(one.keyInterpreter(), nullptr);
    EXPECT_NE(one.keyInterpreter(), two.keyInterpreter());
    EXPECT_EQ(h.ed.keyInterpreter(), nullptr);  // made before the factory was set
}

}  // namespace
}  // namespace qdx
