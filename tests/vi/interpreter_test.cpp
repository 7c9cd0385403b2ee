// The interpreter: counts, Escape, unknown keys, the buffer prefix, the operators' machinery and the
// repeat command.

#include <gtest/gtest.h>

#include "vi/vi_harness.h"
#include "vi/vi_machine.h"

namespace qdx {
namespace {

using test::expectViRows;
using test::told;
using test::ViHarness;

// Each row gives a name, the text with | as the caret, the keys, the text expected after them and,
// where present, what the user is told. In "3Ql" the Q beeps and takes the 3 with it, so l moves a
// single column.
TEST(Interpreter, CountsAndTheZeroKey) {
    expectViRows({
        {"0 with no count goes to column 0", "ab|c", "0", "|abc"},
        {"0 after a digit is a digit: 1 0 j moves ten lines down", "|0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10", "10j",
         "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n|10"},
        {"d 0 deletes to column 0", "ab|c", "d0", "|c"},
        {"d 0 at column 0 changes nothing", "|abc", "d0", "|abc"},
        {"an unknown key beeps and drops the count", "|abc", "3Ql", "a|bc", "beep"},
        {"a control key the table lacks", "|abc", "<C-a>", "|abc", "beep"},
    });
}

TEST(Interpreter, TheCountGoesUpTo2147483649ThenOverflows) {
    ViHarness h("|abc");
    // Nine digits build 214748364; one more digit, 9, gives 2147483649, which is still accepted
    // without a message.
    h.press("214748364");
    EXPECT_EQ(h.ed.viCount(), 214748364u);
    h.press("9");
    EXPECT_EQ(h.ed.viCount(), 2147483649u);
    EXPECT_EQ(told(h.port), "");
    // Appending 0 would make 21474836490. That count is refused: it is reset to zero and a single
    // error box is shown.
    h.press("0");
    EXPECT_EQ(h.ed.viCount(), 0u);
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "Count overflow.");
    EXPECT_EQ(h.port.messages[0].caption, "Error");
    EXPECT_EQ(h.port.messages[0].icon, Icon::exclamation);
    // The count starts again from nothing.
    h.press("2l");
    // From column 0, 2l moves exactly two columns, so the count typed after the overflow holds
    // just 2.
    EXPECT_EQ(h.text(), "ab|c");
    EXPECT_EQ(h.ed.viCount(), 0u);
}

TEST(Interpreter, CountsTooLargeForAnyTextAreRefusedEverywhere) {
    // 2,147,483,649 is past the signed 32-bit range: nothing may wrap around.
    const char* text = "a\nb|c\nd";
    // Each command below is prefixed with the count 2147483649 and must beep, leaving the text and
    // the caret as they were.
    std::vector<std::string> keys;
    for (const char* command : {"h", "l", "j", "k",  "+",  "-",  "G",  "<C-h>",    " ", "x", "X",
                                "~", "r", "J", "dd", "cc", "yy", ">>", "<lt><lt>", "Y", "dl"})
        keys.push_back(std::string("2147483649") + command);
    std::vector<test::ViRow> rows;
    for (const std::string& k : keys)
        rows.push_back({k.c_str(), text, k.c_str(), text, "beep"});
    // | clamps the huge count to the line: from b|c it goes to the end of "bc".
    rows.push_back({"| with a huge count goes to the end", text, "2147483649|", "a\nbc|\nd"});
    // The digit after the operator overflows the count: the operator is dropped, l moves alone.
    rows.push_back({"an overflow between operator and motion", text, "2147483649d2l", "a\nbc|\nd",
                    "Count overflow. + beep"});
    expectViRows(rows);
}

TEST(Interpreter, EscapeClearsCountAndOperatorWithoutABeepOrASelectionChange) {
    ViHarness h("a^b|c");
    h.press("3y<Esc>");
    EXPECT_EQ(h.ed.viCount(), 0u);
    EXPECT_EQ(h.ed.pendingOperator(), PendingOperator::none);
    EXPECT_EQ(told(h.port), "");
    EXPECT_EQ(h.text(), "a^b|c");
    // Had the count 3 survived, 3l with one character left would be refused. A single step right
    // shows the count was cleared.
    h.press("l");
    EXPECT_EQ(h.text(), "abc|");
}

TEST(Interpreter, CountsBeforeAndAfterAnOperator) {
    // 2d3l joins the digits into 23 and deletes 23 of the 26 letters. With only eight letters the
    // same count is refused and nothing goes.
    expectViRows({
        {"d3l", "|abcdefgh", "d3l", "|defgh"},
        {"3dl", "|abcdefgh", "3dl", "|defgh"},
        {"2d3l: the digits after the operator go on the count (23)", "|abcdefghijklmnopqrstuvwxyz", "2d3l",
         "|xyz"},
        {"2d3l with fewer characters", "|abcdefgh", "2d3l", "|abcdefgh", "beep"},
        {"2dd on the last line", "a\n|b", "2dd", "a\n|b", "beep"},
        {"2dd", "|a\nb\nc", "2dd", "|c"},
        // The empty line the store keeps goes again with the undo.
        {"dd on the only line", "a|b", "dd", "|"},
    });
}

TEST(Interpreter, AnOperatorRefusesKeysThatAreNoMotion) {
    expectViRows({
        {"d x", "a|bc", "dx", "a|bc", "beep"},
        {"another operator", "a|bc", "dc", "a|bc", "beep"},
        {"a refused motion", "a|bc", "d5l", "a|bc", "beep"},
    });
    // No operator pending afterwards, and nothing to repeat: the record was emptied.
    ViHarness h("a|bcd");
    // x deletes the b and leaves a|cd. The dx after it is refused because x is no motion.
    h.press("x");
    h.press("dx");
    EXPECT_EQ(h.ed.pendingOperator(), PendingOperator::none);
    EXPECT_EQ(h.ed.viCount(), 0u);
    // Clearing the records lets told report only what the . does.
    h.port.clearRecords();
    h.press(".");
    EXPECT_EQ(told(h.port), "beep");
    // The refused operator left the undo step of the x before it.
    h.press("u");
    EXPECT_EQ(h.text(), "a|bcd");
}

TEST(Interpreter, TheBufferPrefix) {
    ViHarness h("a|bc\ndef");
    // "a names buffer a and completes the prefix, so nothing is left pending.
    h.press("\"a");
    EXPECT_EQ(h.shared->currentBuffer, 'a');
    EXPECT_EQ(h.ed.pendingKind(), PendingKind::none);
    // yy yanks into buffer a, and "" then sets the current buffer back to 0.
    h.press("yy\"\"");
    EXPECT_EQ(h.shared->currentBuffer, 0);
    // % is no buffer name: it beeps and leaves the current buffer unchanged.
    h.press("\"%");
    EXPECT_EQ(told(h.port), "beep");
    EXPECT_EQ(h.shared->currentBuffer, 0);
    // The count typed before it stays for the next command.
    h.press("2\"ap");
    EXPECT_EQ(h.text(), "abc\n|abc\ndef");
    EXPECT_EQ(h.ed.viCount(), 2u);
}

TEST(Interpreter, TheStatusFieldsAreRepaintedAsTheyChange) {
    ViHarness h("a|bc");
    // The lambda reports whether field f was repainted since the last check. It then clears the
    // records, so the next check sees only the keys pressed after it.
    auto repainted = [&h](StatusField f) {
        const auto& s = h.port.status;
        const bool found = std::find(s.begin(), s.end(), f) != s.end();
        h.port.clearRecords();
        return found;
    };
    h.press("2");
    EXPECT_TRUE(repainted(StatusField::count));
    h.press("d");
    EXPECT_TRUE(repainted(StatusField::operation));
    EXPECT_EQ(h.ed.pendingOperator(), PendingOperator::del);
    // Escape drops the pending d. The quote that follows waits for a buffer name, and that
    // repaints the motion field.
    h.press("<Esc>\"");
    EXPECT_TRUE(repainted(StatusField::motion));
    EXPECT_EQ(h.ed.pendingKind(), PendingKind::buffer);
    h.press("b");
    EXPECT_TRUE(repainted(StatusField::buffer));
    // i leaves vi mode for insert mode.
    h.press("i");
    EXPECT_TRUE(repainted(StatusField::vi));
}

TEST(Interpreter, TheRepeatCommand) {
    // The sixth field of each row equals the text as it stood just before the . ran. In "x3." the
    // count 3 given to . deletes three characters where the recorded x deleted one.
    expectViRows({
        {"x.", "|abcdef", "x.", "|cdef", "", "bcdef"},
        {"3x. repeats with the count", "|abcdefgh", "3x.", "|gh", "", "defgh"},
        {"a count given to . wins", "|abcdefgh", "x3.", "|efgh", "", "bcdefgh"},
        {"2dd.", "|1\n2\n3\n4\n5", "2dd.", "|5", "", "3\n4\n5"},
        {"a change with its text, elsewhere", "|one\ntwo", "clX<Esc>j0.", "Xne\nX|wo", "", "Xne\ntwo"},
        {"an insert", "|ab", "iX<Esc>l.", "XaX|b", "", "Xab"},
        {"a yank repeats nothing: the change before", "|abcd", "xyl.", "|cd", "", "bcd"},
        {"nothing to repeat", "|ab", ".", "|ab", "beep"},
        {"Escape empties the record", "|abc", "x<Esc>.", "|bc", "beep"},
        {"o", "|a", "ox<Esc>.", "a\nx\nx|", "", "a\nx"},
    });
}

// A second window on the same shared state, in vi mode.
struct OtherWindow {
    // The window shares *h.shared and h.env.temp with the harness but reports to its own port. Its
    // lines are set in the store before loadLine.
    OtherWindow(ViHarness& h, const std::vector<std::string>& lines) : ed(*h.shared, port, h.env.temp) {
        ed.setKeyInterpreter(std::make_unique<ViMachine>(ed));
        ed.enterViMode();
        test::setLines(ed.store, lines);
        ed.loadLine();
    }
    // port is declared before ed, so it is built first and already exists when ed's constructor
    // receives it.
    test::RecordingPort port;
    FileEditor ed;
};

TEST(Interpreter, TheCountIsTheWindowsTheLastChangeEveryWindows) {
    ViHarness h("|abcdef");
    OtherWindow w(h, {"uvwxyz"});
    FileEditor& other = w.ed;
    // Each window keeps its own count: the 2 stays pending here while 3x in the other window
    // deletes uvw.
    h.press("2");
    test::pressKeys(other, "3x");
    EXPECT_EQ(other.lineText, "xyz");
    EXPECT_EQ(h.ed.viCount(), 2u);
    EXPECT_EQ(other.viCount(), 0u);
    // The change made in the other window is repeated here, with the count still pending here.
    h.press(".");
    // Two characters go, not three: the count pending here overrides the 3 recorded with the other
    // window's change.
    EXPECT_EQ(h.text(), "|cdef");
}

TEST(Interpreter, AnOperatorPendingInOneWindowKeepsItsRangeWhileAnotherWindowUsesOne) {
    ViHarness h("a\n|b\nc\nd");
    OtherWindow w(h, {"1", "2", "3", "4", "5", "6"});
    FileEditor& other = w.ed;
    // The d waits here, with the caret on line b.
    h.press("d");
    test::pressKeys(other, "4jdd3x");
    EXPECT_EQ(test::linesOf(other.store), (std::vector<std::string>{"1", "2", "3", "4", "6"}));
    // j completes the d from this window's own caret, so lines b and c go.
    h.press("j");
    EXPECT_EQ(h.text(), "a\n|d");
    // The shared record now holds this window's dj, without a count, in place of the other
    // window's changes.
    EXPECT_EQ(h.shared->lastInsert, "dj");
    EXPECT_EQ(h.shared->vi.repeatCount, 0u);
}

TEST(Interpreter, LosingTheFocusDropsTheRecordOfAnOpenChange) {
    ViHarness h("|abc");
    // After cl the window is in insert mode with the change still open. Losing the focus leaves
    // the shared record empty, so the 3x recorded before is gone as well.
    h.press("3x");
    h.press("clX");
    h.ed.focusOut();
    EXPECT_EQ(h.shared->lastInsert, "");
    EXPECT_EQ(h.shared->vi.repeatCount, 0u);
}

TEST(Interpreter, NumberedBufferPutsAdvanceWhenRepeated) {
    // Three deletions fill buffers 1 (the latest), 2 and 3.
    ViHarness h("|a\nb\nc\nend");
    // Each dd deletes the first line (a, then b, then c), leaving only end.
    h.press("dddddd");
    ASSERT_EQ(h.text(), "|end");
    // "1p puts c below end. Each . moves on to the next numbered buffer, putting b and then a, and
    // leaves buffer 3 current.
    h.press("\"1p..");
    EXPECT_EQ(h.lines(), (std::vector<std::string>{"end", "c", "b", "a"}));
    EXPECT_EQ(h.shared->currentBuffer, '3');
    // Undo removes only the last put, the line a.
    h.press("u");
    EXPECT_EQ(h.lines(), (std::vector<std::string>{"end", "c", "b"}));
}

}  // namespace
}  // namespace qdx
