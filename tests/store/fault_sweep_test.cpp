// Every store operation made of several steps is all or nothing: failed at any allocation or any write
// to a temporary file, it leaves the text, the undo log (the previous step included), the marks, the
// modified flag and every buffer as they were.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <new>

#include "platform/file_error.h"
#include "platform/memory_clipboard.h"
#include "search/pattern.h"
#include "store/yank_buffers.h"
#include "support/edit_helpers.h"
#include "support/fault_sweep.h"
#include "support/store_helpers.h"

namespace qdx {
namespace {

using test::FaultKind;
using test::Lines;

// Each run builds a fresh World, so a fault in one run cannot leak into the next; the yank buffers
// and the store share the environment's temp file, and the buffers also see the in-memory
// clipboard.
struct World {
    test::StoreEnv env;
    MemoryClipboard clipboard;
    YankBuffers buffers{clipboard, env.temp};
    LineStore store{env.temp};
};

// Everything an operation may change, texts included.
struct Snapshot {
    Lines lines;
    Lines undo;  // kind, line and text of every record
    std::array<TextPos, LineStore::kMarkCount> marks;
    bool modified;
    std::vector<Lines> buffers;  // 'a' to 'z', then the ring from its head
    std::string clipboard;

    // Compares every field, the clipboard and the buffer texts included, so any trace a failed
    // operation leaves makes the snapshots differ.
    bool operator==(const Snapshot& o) const {
        return lines == o.lines && undo == o.undo && marks == o.marks && modified == o.modified &&
               buffers == o.buffers && clipboard == o.clipboard;
    }
};

// The first entry keeps apart a missing buffer, an empty one and the same lines yanked as lines or
// as text, which would otherwise compare equal.
Lines bufferLines(const YankBuffer* b) {
    if (!b) return {"<none>"};
    Lines out{b->lineMode ? "<lines>" : "<text>"};
    for (int32_t i = 0; i < b->lines.count(); ++i)
        out.push_back(b->lines.line(i));
    return out;
}

Snapshot snapshot(const World& w) {
    Snapshot s;
    s.lines = test::linesOf(w.store);
    s.undo = test::recordsWithTexts(w.store.undoLog());
    s.marks = w.store.marks;
    s.modified = w.store.modified;
    for (char c = 'a'; c <= 'z'; ++c)
        s.buffers.push_back(bufferLines(w.buffers.named(c)));
    // The ring is listed from its head onward, so moving the head without putting it back changes
    // the snapshot as well as changing a slot does.
    for (int k = 0; k < YankBuffers::kRing; ++k)
        s.buffers.push_back(bufferLines(w.buffers.ringSlot((w.buffers.ringHead() + k) % YankBuffers::kRing)));
    s.clipboard = w.clipboard.text();
    return s;
}

// One operation under test: `changesText` is false for yanks, which skip the undo check, and
// `undone` covers the undo case, where undoing the operation's own undo brings back the deletion
// `prepare` made rather than `before`.
struct Case {
    const char* name;
    Lines before;
    std::function<void(World&)> prepare;  // buffers to fill; the previous undo step is made for all
    std::function<void(World&)> op;
    bool changesText = true;
    Lines undone = {};  // what one undo gives back, when not `before`
};

// Sets up a case: its text, a previous undo step (the last line written again), two marks, and what
// the case prepares.
void setUp(World& w, const Case& c) {
    // Writing the last line back unchanged still records it, so the log holds a previous step that
    // a failed operation must leave in place; the marks on the first and the last line give
    // line-moving edits something to shift, and clearing `modified` makes any setting of it
    // visible.
    test::setLines(w.store, c.before);
    w.store.startUndoStep();
    const int32_t last = w.store.count() - 1;
    w.store.setLine(last, w.store.line(last));
    w.store.marks[0] = TextPos(0, 1);
    w.store.marks[1] = TextPos(0, last);
    w.store.modified = false;
    if (c.prepare) c.prepare(w);
}

// A fault-free run on a reference World gives the states to expect: `before` for a failed run and
// `after` for one the fault did not stop.
void runCase(const Case& c) {
    SCOPED_TRACE(c.name);
    World reference;
    setUp(reference, c);
    const Snapshot before = snapshot(reference);
    c.op(reference);
    const Snapshot after = snapshot(reference);

    // Called for a fault kind and an index n; the lambda's result tells the sweep whether the nth
    // fault of that kind was reached.
    test::sweepFaults([&](FaultKind kind, int n) {
        SCOPED_TRACE(std::string(test::nameOf(kind)) + " fault " + std::to_string(n));
        World w;
        setUp(w, c);
        // Only out-of-memory and temp-file errors count as a failure; any other exception leaves
        // the lambda and fails the test.
        bool failed = false;
        const bool fired = test::runWithFault(kind, n, [&] {
            try {
                c.op(w);
            } catch (const std::bad_alloc&) {
                failed = true;
            } catch (const TempFileError&) {
                failed = true;
            }
        });
        // Both structures must stay consistent after every run, whether the operation failed,
        // finished or was never touched by the fault.
        w.store.checkInvariants();
        w.buffers.checkInvariants();
        const Snapshot now = snapshot(w);
        if (failed) {
            EXPECT_TRUE(now == before) << "a failed operation changed something";
        } else {
            // A fault that does no harm (a free list that cannot grow) leaves the operation done.
            EXPECT_TRUE(now == after) << "the operation did not complete";
        }
        // Only when no fault fired did the operation run exactly as in the reference, so one undo
        // must give back the case's starting text or `undone`.
        if (!fired && c.changesText) {
            EXPECT_TRUE(w.store.undo());
            EXPECT_EQ(test::linesOf(w.store), c.undone.empty() ? c.before : c.undone);
            w.store.checkInvariants();
        }
        return fired;
    });
}

TEST(StoreFaultSweep, LineEditsAreAllOrNothing) {
    const Lines text{"\tabc", "  de", "fgh", "ij"};
    // Out-parameter of joinLines, shared by reference by the two join cases; its value is not
    // checked here.
    int32_t column = 0;
    const std::vector<Case> cases = {
        {"split", text, nullptr, [](World& w) { w.store.splitLine(0, 2, false); }},
        {"split with auto indent", text, nullptr, [](World& w) { w.store.splitLine(0, 3, true); }},
        {"simple join", text, nullptr, [&](World& w) { w.store.joinLines(1, false, 0, column); }},
        {"vi join", text, nullptr, [&](World& w) { w.store.joinLines(0, true, 3, column); }},
        {"open line", text, nullptr, [](World& w) { w.store.openLine(TextPos(0, 1), 'F', true); }},
        {"shift right", text, nullptr, [](World& w) { w.store.shiftRight(TextPos(0, 0), TextPos(0, 3)); }},
        {"shift left", text, nullptr, [](World& w) { w.store.shiftLeft(TextPos(0, 3), TextPos(0, 0), 2); }},
        {"replace all", text, nullptr, [](World& w) { w.store.substituteAll(Pattern("[a-i]"), "<>"); }},
        {"undo",
         text,
         [](World& w) { w.buffers.deleteLines(w.store, 1, 2, 0, false); },
         [](World& w) { w.store.undo(); },
         true,
         {"\tabc", "ij"}},
    };
    for (const Case& c : cases)
        runCase(c);
}

// fillA yanks text into 'a' and fillB yanks lines into 'b', so the cases that name 'A' or 'B'
// append to a buffer that already holds something.
TEST(StoreFaultSweep, DeletionsYanksAndPutsAreAllOrNothingWithTheBuffers) {
    const Lines text{"one", "two", "three", "four"};
    auto fillA = [](World& w) { w.buffers.yankText(w.store, TextPos(1, 0), TextPos(2, 1), 'a'); };
    auto fillB = [](World& w) { w.buffers.yankLines(w.store, 0, 1, 'b'); };
    const std::vector<Case> cases = {
        {"delete in a line", text, fillA,
         [](World& w) { w.buffers.deleteText(w.store, TextPos(1, 1), TextPos(3, 1), 'a', false); }},
        {"delete across lines, appended", text, fillA,
         [](World& w) { w.buffers.deleteText(w.store, TextPos(1, 0), TextPos(2, 2), 'A', false); }},
        {"cut across lines", text, nullptr,
         [](World& w) { w.buffers.deleteText(w.store, TextPos(2, 3), TextPos(0, 1), 0, true); }},
        {"delete lines, appended", text, fillB,
         [](World& w) { w.buffers.deleteLines(w.store, 1, 2, 'B', true); }},
        {"delete every line",
         text,
         nullptr,
         [](World& w) { w.buffers.deleteLines(w.store, 0, 3, 0, true); }},
        {"yank text, appended", text, fillA,
         [](World& w) { w.buffers.yankText(w.store, TextPos(0, 2), TextPos(2, 3), 'A'); }, false},
        {"yank lines, appended", text, fillB, [](World& w) { w.buffers.yankLines(w.store, 2, 3, 'B'); },
         false},
        {"put within a line", text,
         [](World& w) { w.buffers.yankText(w.store, TextPos(0, 2), TextPos(3, 2), 'c'); },
         [](World& w) {
             // Out-parameter of put, filled by the call and not checked here.
             int32_t last = 0;
             w.buffers.put(w.store, 'c', TextPos(1, 3), false, last);
         }},
        {"put characters over lines", text, fillA,
         [](World& w) {
             int32_t last = 0;
             w.buffers.put(w.store, 'a', TextPos(1, 3), false, last);
         }},
        {"put lines", text, fillB,
         [](World& w) {
             int32_t last = 0;
             w.buffers.put(w.store, 'b', TextPos(0, 2), true, last);
         }},
        {"put text of other programs", text, [](World& w) { w.clipboard.setByOtherProgram("1\r\n2\r\n3"); },
         [](World& w) {
             int32_t last = 0;
             w.buffers.put(w.store, 0, TextPos(2, 0), false, last);
         }},
    };
    for (const Case& c : cases)
        runCase(c);
}

}  // namespace
}  // namespace qdx
