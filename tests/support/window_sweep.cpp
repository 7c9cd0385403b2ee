/*
 * Drives a fault sweep over one editor command. A reference run without faults records the window
 * state before and after the command; then each fault kind and position reruns the command from an
 * identical setup. The compared state covers the marked text, the lines shown, the undo log with
 * its texts, the working-line flags, modified and the last recorded insert. A run counts as failed
 * only when the port shows an out-of-memory or TEMP-full caption; failed runs must match the
 * before state, and other runs the after state.
 */
#include "support/window_sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/guard.h"
#include "support/edit_helpers.h"
#include "support/fault_sweep.h"

namespace qdx::test {
namespace {

using Lines = std::vector<std::string>;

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

    // Compares every field, so a field added to the struct must be added here too or sweeps will
    // ignore it.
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
                       recordsWithTexts(ed.store.undoLog()),
                       ed.lineSelect,
                       ed.lineDirty,
                       ed.indentOnly,
                       ed.insertOpen,
                       ed.store.modified,
                       ed.lineOriginal,
                       h.shared->lastInsert};
}

void setUp(EditorHarness& h, const SweepRow& r) {
    h.shared->prefs.autoIndent = r.autoIndent;
    if (r.clipboard) h.clipboard.setByOtherProgram(r.clipboard);
    h.load(r.before);
    h.ed.lineSelect = r.lineSelect;
    // A previous undo step, which a failed command must not throw away: the last line written again.
    LineStore& store = h.ed.store;
    // The step is made outside the command and modified is cleared afterwards, so a failed command
    // that sets modified or drops this step differs from the before state.
    store.startUndoStep();
    store.setLine(store.count() - 1, store.line(store.count() - 1));
    store.modified = false;
    if (r.prepare) r.prepare(h);
    // Messages from setup are dropped so that failureReported sees only what the command itself
    // told.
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
    // commitLine changes the editor, so any state to compare has to be taken before this check, as
    // sweepRow does.
    h.ed.commitLine();
    EXPECT_EQ(linesOf(h.ed.store), shown) << "the window shows text the store does not hold";
}

}  // namespace

Step keys(const char* k) {
    // Captures the pointer, not the text: k must outlive the step, as string literals do.
    return [k](EditorHarness& h) { h.press(k); };
}

void sweepRow(const SweepRow& r, const std::function<void(EditorHarness&, bool failed)>& alsoCheck) {
    SCOPED_TRACE(r.name);
    EditorHarness reference;
    setUp(reference, r);
    const WindowState before = stateOf(reference);
    guarded(reference.port, [&] { r.command(reference); });
    ASSERT_FALSE(failureReported(reference));
    if (alsoCheck) alsoCheck(reference, false);
    const WindowState after = stateOf(reference);

    sweepFaults([&](FaultKind kind, int n) {
        SCOPED_TRACE(std::string(nameOf(kind)) + " fault " + std::to_string(n));
        EditorHarness h;
        setUp(h, r);
        const bool fired = runWithFault(kind, n, [&] { guarded(h.port, [&] { r.command(h); }); });
        const WindowState now = stateOf(h);
        if (alsoCheck) alsoCheck(h, failureReported(h));
        if (failureReported(h)) {
            // marked is compared on its own first so that a mismatch prints readable text, while
            // operator== gives only a bool.
            EXPECT_EQ(now.marked, before.marked);
            EXPECT_TRUE(now == before) << "a failed command changed the window or the undo log";
        } else {
            EXPECT_EQ(now.marked, after.marked) << "a fault that did no harm stopped the command";
        }
        expectSound(h);
        // Undo is checked only on a run where no fault fired, which matches the reference, and
        // only if the command changed the lines shown.
        if (!fired && after.shown != before.shown) {
            h.ed.undoChange();
            EXPECT_EQ(shownLines(h.ed), before.shown) << "one undo after the command";
        }
        // sweepFaults receives whether fault n fired in this run.
        return fired;
    });
}

}  // namespace qdx::test
