/*
 * Test helpers that print an undo log in short or full form, check the undo round trip, fill a
 * store cheaply and snapshot what a refused operation must leave unchanged.
 */
#include "support/edit_helpers.h"

#include <gtest/gtest.h>

#include "support/store_helpers.h"

namespace qdx::test {

std::string recordsOf(const UndoLog& log) {
    std::string out;
    for (int32_t i = 0; i < log.count(); ++i) {
        if (i) out += ' ';
        out += "RID"[static_cast<int>(log.kind(i))];
        out += std::to_string(log.lineOf(i));
    }
    return out;
}

std::vector<std::string> recordsWithTexts(const UndoLog& log) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < log.count(); ++i)
        out.push_back(std::to_string(int(log.kind(i))) + ":" + std::to_string(log.lineOf(i)) + ":" +
                      log.text(i));
    return out;
}

void expectUndoRedo(LineStore& store, const Lines& before, const Lines& after) {
    ASSERT_TRUE(store.undo());
    store.checkInvariants();
    EXPECT_EQ(linesOf(store), before) << "after one undo";
    ASSERT_TRUE(store.undo());
    store.checkInvariants();
    EXPECT_EQ(linesOf(store), after) << "after a second undo";
}

void fillEmptyLines(LineStore& store, int32_t n) {
    store.reset();
    int32_t left = n;
    // The callback gets room for up to max lines and returns how many it filled; left counts down,
    // so n empty lines are handed over in total, however the store splits the calls.
    store.insertRecorded(0, n, [&](std::string_view* out, int32_t max) {
        const int32_t k = std::min(left, max);
        for (int32_t i = 0; i < k; ++i)
            out[i] = {};
        left -= k;
        return k;
    });
    // Clearing the log and the modified flag afterwards leaves nothing to undo.
    store.undoLog().clear(true);
    store.modified = false;
}

void fillUndo(LineStore& store, int32_t count) {
    UndoLog& log = store.undoLog();
    log.reserveMore(count - log.count());
    while (log.count() < count)
        log.push(UndoKind::replaced, 0);
}

StoreState stateOf(const LineStore& store) {
    StoreState s;
    s.lineCount = store.count();
    // Only the first 20 lines are kept, which bounds the snapshot for large stores.
    for (int32_t i = 0; i < store.count() && i < 20; ++i)
        s.firstLines.push_back(store.line(i));
    s.undoCount = store.undoLog().count();
    s.marks = store.marks;
    return s;
}

}  // namespace qdx::test
