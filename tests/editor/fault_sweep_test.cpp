// Every editing command, failed at any allocation or any write to a temporary file, leaves the window
// as it was: the text, the caret and selection, the working line and its flags, the undo log. What the
// window shows is what the store holds, and after a command that did succeed one undo brings the old
// text back.

#include <gtest/gtest.h>

#include <functional>

#include "editor/guard.h"
#include "support/edit_helpers.h"
#include "support/editor_harness.h"
#include "support/fault_sweep.h"

namespace qdx {
namespace {

using test::EditorHarness;
using test::FaultKind;
using Lines = std::vector<std::string>;
using Step = std::function<void(EditorHarness&)>;

Step keys(const char* k) {
    return [k](EditorHarness& h) { h.press(k); };
}

struct Row {
    const char* name;
    const char* before;  // with the caret as |, the anchor as ^
    Step command;
    Step prepare = nullptr;
    const char* clipboard = nullptr;  // put there by another program
    bool autoIndent = false;
    bool lineSelect = false;
};

// The lines as the window shows them: the working line in place of the caret line.
Lines shownLines(const FileEditor& ed) {
    Lines out;
    for (int32_t i = 0; i < ed.store.count(); ++i)
        out.push_back(ed.textOf(i));
    return out;
}

// What a failed command must leave as it was.
struct WindowState {
    std::string marked;  // the text with caret and anchor
    Lines shown, undo;
    bool lineSelect, lineDirty, indentOnly, insertOpen, modified;
    std::string lineOriginal, lastInsert;

    bool operator==(const WindowState& o) const {
        return marked == o.marked && shown == o.shown && undo == o.undo && lineSelect == o.lineSelect &&
               lineDirty == o.lineDirty && indentOnly == o.indentOnly && insertOpen == o.insertOpen &&
               modified == o.modified && lineOriginal == o.lineOriginal && lastInsert == o.lastInsert;
    }
};

WindowState stateOf(const EditorHarness& h) {
    const FileEditor& ed = h.ed;
    return WindowState{h.text(),
                       shownLines(ed),
                       test::recordsWithTexts(ed.store.undoLog()),
                       ed.lineSelect,
                       ed.lineDirty,
                       ed.indentOnly,
                       ed.insertOpen,
                       ed.store.modified,
                       ed.lineOriginal,
                       h.shared->lastInsert};
}

void setUp(EditorHarness& h, const Row& r) {
    h.shared->prefs.autoIndent = r.autoIndent;
    if (r.clipboard) h.clipboard.setByOtherProgram(r.clipboard);
    h.load(r.before);
    h.ed.lineSelect = r.lineSelect;
    // A previous undo step, which a failed command must not throw away: the last line written again.
    LineStore& store = h.ed.store;
    store.startUndoStep();
    store.setLine(store.count() - 1, store.line(store.count() - 1));
    store.modified = false;
    if (r.prepare) r.prepare(h);
    h.port.clearRecords();
}

bool failureReported(const EditorHarness& h) {
    for (const auto& m : h.port.messages)
        if (m.caption == "Out Of Memory" || m.caption == "TEMP Full") return true;
    return false;
}

// After any run the window must be sound and, once its line is written back, show the store's text.
void expectSound(EditorHarness& h) {
    EXPECT_NO_THROW(h.ed.checkInvariants());
    EXPECT_NO_THROW(h.shared->buffers().checkInvariants());
    const Lines shown = shownLines(h.ed);
    h.ed.commitLine();
    EXPECT_EQ(test::linesOf(h.ed.store), shown) << "the window shows text the store does not hold";
}

void sweepRow(const Row& r) {
    SCOPED_TRACE(r.name);
    EditorHarness reference;
    setUp(reference, r);
    const WindowState before = stateOf(reference);
    guarded(reference.port, [&] { r.command(reference); });
    ASSERT_FALSE(failureReported(reference));
    const WindowState after = stateOf(reference);

    test::sweepFaults([&](FaultKind kind, int n) {
        SCOPED_TRACE(std::string(test::nameOf(kind)) + " fault " + std::to_string(n));
        EditorHarness h;
        setUp(h, r);
        const bool fired = test::runWithFault(kind, n, [&] { guarded(h.port, [&] { r.command(h); }); });
        const WindowState now = stateOf(h);
        if (failureReported(h)) {
            EXPECT_EQ(now.marked, before.marked);
            EXPECT_TRUE(now == before) << "a failed command changed the window or the undo log";
        } else {
            EXPECT_EQ(now.marked, after.marked) << "a fault that did no harm stopped the command";
        }
        expectSound(h);
        if (!fired && after.shown != before.shown) {
            h.ed.undoChange();
            EXPECT_EQ(shownLines(h.ed), before.shown) << "one undo after the command";
        }
        return fired;
    });
}

void paste(EditorHarness& h) {
    h.ed.paste(PutWhere::before);
}

TEST(FaultSweep, TypingAndLineBreaks) {
    const std::vector<Row> rows = {
        {"type", "ab|cd", keys("x")},
        {"type over a selection", "a^bc|d", keys("x")},
        {"type over lines", "a^b\ncd\ne|f", keys("x")},
        {"Enter", "ab|cde", keys("<CR>")},
        // The split writes "ab" into the hole line 0 left, then the disk is full for "cde".
        {"Enter after a line was emptied", "xx|\nabcde", keys("<CR>"),
         keys("<BS><BS><Down><Home><Right><Right>")},
        {"Enter with auto indent", "\tab|c", keys("<CR>"), nullptr, nullptr, true},
        {"Enter on an untouched indentation", "\tabc|", keys("<CR>"), keys("<CR><Left>"), nullptr, true},
        {"Enter over a selection", "a^bc|d", keys("<CR>")},
    };
    for (const Row& r : rows)
        sweepRow(r);
}

TEST(FaultSweep, JoinsAndDeletions) {
    const std::vector<Row> rows = {
        {"Backspace joins", "ab\n|cd", keys("<BS>")},
        {"Backspace joins onto an empty line", "x\n\n|y", keys("<BS>")},
        {"Backspace joins typed text", "ab\nc|d", keys("<BS>"), keys("<Home>z<Home>")},
        {"Delete joins", "ab|\ncd", keys("<Del>")},
        {"Delete in a line", "ab|cd", keys("<Del>")},
        {"Delete a selection across lines", "o^ne\ntwo\nth|ree", keys("<Del>")},
        {"Delete selected lines", "one\n^two\nthr|ee\nfour", keys("<Del>"), nullptr, nullptr, false, true},
        {"cut", "a^bc|d", [](EditorHarness& h) { h.ed.deleteSelection(KeepText::yes); }},
        {"cut across lines", "o^ne\ntwo\nth|ree",
         [](EditorHarness& h) { h.ed.deleteSelection(KeepText::yes); }},
        {"keypad minus", "one\ntw|o\nthree", keys("<kp->")},
    };
    for (const Row& r : rows)
        sweepRow(r);
}

TEST(FaultSweep, PastesAndYanks) {
    const std::vector<Row> rows = {
        {"paste characters", "ab|cd", paste, nullptr, "xyz"},
        {"paste lines", "ab|cd", paste, nullptr, "1\r\n2\r\n3"},
        {"paste over a selection", "a^bc|d", paste, nullptr, "X\r\nY"},
        {"paste whole lines", "one\ntw|o\nthree", paste, keys("<kp*>")},
        {"keypad plus", "one\ntw|o\nthree", keys("<kp+>"), keys("<kp*>")},
        {"keypad star", "one\ntw|o\nthree", keys("<kp*>")},
        {"middle click", "one\ntw|o\nthree",
         [](EditorHarness& h) { h.ed.pasteSelectionAt(5 + 8, 3 + 16 * 2); },
         [](EditorHarness& h) { h.clipboard.selectByOtherProgram("X\r\nY"); }},
    };
    for (const Row& r : rows)
        sweepRow(r);
}

TEST(FaultSweep, UndoUndoLineAndShifts) {
    const std::vector<Row> rows = {
        {"undo a line break", "ab|c", [](EditorHarness& h) { h.ed.undoChange(); }, keys("<CR>")},
        {"undo a deletion across lines", "o^ne\ntwo\nth|ree", [](EditorHarness& h) { h.ed.undoChange(); },
         keys("<Del>")},
        {"Undo Line", "ab|cd", [](EditorHarness& h) { h.ed.undoLine(); },
         [](EditorHarness& h) {
             h.press("xy");
             h.ed.commitLine();
         }},
        {"shift right", "^one\n\ntw|o", [](EditorHarness& h) { h.ed.shiftLines(h.ed.anchor, Shift::right); }},
        {"shift left", "\t^one\n  tw|o", [](EditorHarness& h) { h.ed.shiftLines(h.ed.anchor, Shift::left); }},
    };
    for (const Row& r : rows)
        sweepRow(r);
}

}  // namespace
}  // namespace qdx
