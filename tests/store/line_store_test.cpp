/*
 * Tests LineStore: a new store's state and temporary file, how marks shift when lines are deleted
 * or inserted, and undo. Undo is its own inverse here. Each undo replaces the log with the records
 * that take its change back, so a second undo redoes and a third undoes again. The UndoTest
 * fixture gives each test a fresh store over its own StoreEnv. Record and Model replay a log one
 * record at a time on plain vectors, so the store's bulk undo can be compared with them on random
 * edits.
 */
#include "store/line_store.h"

#include <gtest/gtest.h>

#include <random>

#include "support/store_helpers.h"

namespace qdx {
namespace {

using test::linesOf;
using test::setLines;
using Lines = std::vector<std::string>;

TEST(LineStore, StartsWithOneEmptyLineAndCleansUpItsFile) {
    test::StoreEnv env;
    // Kept outside the block so the name can still be checked after the store is destroyed.
    std::string temp;
    {
        LineStore store(env.temp);
        EXPECT_EQ(linesOf(store), Lines{""});
        EXPECT_EQ(store.fileState, FileState::newFile);
        EXPECT_FALSE(store.modified);
        EXPECT_FALSE(store.groupUndo);
        for (const TextPos& m : store.marks)
            EXPECT_FALSE(m.isSet());
        temp = store.tempFileName();
        EXPECT_TRUE(test::fileExists(temp));
        // After the last slash, the temporary file's name begins with qdx.
        EXPECT_EQ(temp.substr(temp.rfind('/') + 1, 3), "qdx");
    }
    // Destroying the store removes its temporary file.
    EXPECT_FALSE(test::fileExists(temp));
}

TEST(LineStore, MarksFollowDeletedAndInsertedLines) {
    test::StoreEnv env;
    LineStore store(env.temp);
    // Puts marks 0, 1, 2 and so on at column 3 of the given lines and unsets all others, so each
    // case starts from known marks.
    auto marksOn = [&](std::vector<int32_t> lines) {
        store.marks.fill(TextPos::unset());
        for (size_t i = 0; i < lines.size(); ++i)
            store.marks[i] = TextPos(3, lines[i]);
    };
    auto lines = [&](size_t n) {
        std::vector<int32_t> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(store.marks[i].line);
        return out;
    };
    marksOn({4, 5, 7, 8, 20});
    store.marksDeleted(5, 7);
    EXPECT_EQ(lines(5), (std::vector<int32_t>{4, -1, -1, 5, 17}));
    EXPECT_EQ(store.marks[1], TextPos::unset());
    // The mark that moved keeps its column.
    EXPECT_EQ(store.marks[3].column, 3);

    marksOn({4, 5, 9});
    store.marksInserted(5, 6);
    EXPECT_EQ(lines(3), (std::vector<int32_t>{4, 7, 11}));
    // A last line before the first is an empty range and moves nothing.
    store.marksInserted(5, 4);  // nothing inserted
    EXPECT_EQ(lines(3), (std::vector<int32_t>{4, 7, 11}));
    // Marks that were unset stay unset and are not shifted by insertions.
    EXPECT_EQ(store.marks[26], TextPos::unset());
}

// env is declared before store, so it is built before the store that uses its temporary folder and
// destroyed after it.
class UndoTest : public ::testing::Test {
protected:
    test::StoreEnv env;
    LineStore store{env.temp};
};

TEST_F(UndoTest, NothingToUndo) {
    EXPECT_FALSE(store.undo());
    EXPECT_EQ(linesOf(store), Lines{""});
    EXPECT_FALSE(store.modified);
}

TEST_F(UndoTest, UndoAgainRedoes) {
    setLines(store, {"one", "two"});
    // Opens a new step so that this replacement is the only record undone.
    store.startUndoStep();
    store.replaceRecorded(1, "TWO");
    const Lines before{"one", "two"}, after{"one", "TWO"};
    EXPECT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), before);
    // The first undo logged the inverse records, so the second undo applies them and acts as a
    // redo.
    EXPECT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), after);
    EXPECT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), before);
    store.checkInvariants();
}

TEST_F(UndoTest, DeletedLinesComeBackWithTheMarksBelowThem) {
    setLines(store, {"0", "1", "2", "3", "4", "5", "6", "7"});
    store.marks[0] = TextPos(0, 4);
    store.marks[1] = TextPos(1, 7);
    store.startUndoStep();
    store.deleteRecorded(3, 3);
    EXPECT_EQ(linesOf(store), (Lines{"0", "1", "2", "6", "7"}));
    EXPECT_EQ(store.marks[1], TextPos(1, 4));
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), (Lines{"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(store.marks[1], TextPos(1, 7));
    EXPECT_FALSE(store.marks[0].isSet());  // it was on a deleted line
}

TEST_F(UndoTest, GroupedOperationsAreOneStep) {
    setLines(store, {"a", "b"});
    store.startUndoStep();
    store.groupUndo = true;
    store.replaceRecorded(0, "A");
    store.startUndoStep();  // does not clear while grouping
    std::string_view extra = "c";
    store.insertRecorded(2, &extra, 1);
    store.groupUndo = false;
    // The replacement and the insertion landed in one log, so one undo takes back both.
    EXPECT_EQ(store.undoLog().count(), 2);
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), (Lines{"a", "b"}));
}

TEST_F(UndoTest, LongStepsAreUndoneCompletely) {
    Lines many;
    for (int i = 0; i < 40000; ++i)
        many.push_back(std::to_string(i));
    std::vector<std::string_view> views(many.begin(), many.end());
    // Loads 40000 lines through a recorded insert, then clears the log so that only the delete
    // below can be undone.
    store.reset();
    store.insertRecorded(0, views.data(), static_cast<int32_t>(views.size()));
    store.undoLog().clear(true);
    store.startUndoStep();
    // A single step of 40000 records must be undone and redone in full, not cut short.
    store.deleteRecorded(0, 40000);
    EXPECT_EQ(store.count(), 0);
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), many);
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(store.count(), 0);
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), many);
    store.checkInvariants();
}

TEST_F(UndoTest, UndoAfterSaveMarksTheStoreModified) {
    setLines(store, {"x"});
    store.startUndoStep();
    store.replaceRecorded(0, "y");
    // A forced save clears modified. Undoing afterwards takes the text away from what was saved,
    // so modified must come back.
    ASSERT_TRUE(store.save(env.scratch.file("f.txt"), true));
    EXPECT_FALSE(store.modified);
    ASSERT_TRUE(store.undo());
    EXPECT_TRUE(store.modified);
}

// Undo applies runs of records in bulk; the result must be exactly that of taking the records back one
// at a time. This reference does that on plain vectors.
struct Record {
    UndoKind kind;
    int32_t line;
    // For replaced and deleted records, this is the line's text before the change; undoing an
    // inserted record reads the line itself instead.
    std::string text;
    bool operator==(const Record& o) const { return kind == o.kind && line == o.line && text == o.text; }
};

// Reference state: the lines and marks that undo should produce.
struct Model {
    Lines lines;
    std::array<TextPos, LineStore::kMarkCount> marks;

    // Mirrors how a deleted line moves marks: marks on it become unset and marks below it move up
    // by one.
    void deleted(int32_t L) {
        for (auto& m : marks) {
            if (m.line == L)
                m = TextPos::unset();
            else if (m.line > L)
                --m.line;
        }
    }
    // A line inserted at L pushes down every mark on L or below, so a mark on a line that comes
    // back ends up below it again.
    void inserted(int32_t L) {
        for (auto& m : marks)
            if (m.line >= L) ++m.line;
    }
    // Walks the log from the last record to the first and applies each one's inverse. Returns, in
    // the order applied, the records that would undo this undo; the store's log after undo must
    // equal this list.
    std::vector<Record> undo(const std::vector<Record>& log) {
        std::vector<Record> inverse;
        for (size_t i = log.size(); i-- > 0;) {
            const Record& r = log[i];
            switch (r.kind) {
                case UndoKind::replaced:
                    inverse.push_back({UndoKind::replaced, r.line, lines[r.line]});
                    lines[r.line] = r.text;
                    break;
                case UndoKind::inserted:
                    inverse.push_back({UndoKind::deleted, r.line, lines[r.line]});
                    lines.erase(lines.begin() + r.line);
                    deleted(r.line);
                    break;
                case UndoKind::deleted:
                    // The inverse of a reinsertion carries no text; undoing it reads the line from
                    // the lines.
                    inverse.push_back({UndoKind::inserted, r.line, ""});
                    lines.insert(lines.begin() + r.line, r.text);
                    inserted(r.line);
                    break;
            }
        }
        return inverse;
    }
};

std::vector<Record> recordsOf(const UndoLog& log) {
    std::vector<Record> out;
    for (int32_t i = 0; i < log.count(); ++i)
        out.push_back({log.kind(i), log.lineOf(i), log.text(i)});
    return out;
}

TEST_F(UndoTest, BulkUndoMatchesRecordByRecordUndo) {
    // A fixed seed, so a failing round number can be replayed.
    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // About one text in four is empty, so empty lines also appear in runs.
    auto text = [&] { return pick(0, 3) == 0 ? std::string() : "t" + std::to_string(pick(0, 999)); };

    for (int round = 0; round < 300; ++round) {
        Lines start;
        for (int i = pick(1, 12); i > 0; --i)
            start.push_back(text());
        setLines(store, start);
        for (auto& m : store.marks)
            m = pick(0, 2) ? TextPos::unset() : TextPos(pick(0, 3), pick(0, 14));

        // One step of one to four changes of every kind, some making runs.
        store.startUndoStep();
        // Grouping keeps all of this round's changes in one step.
        store.groupUndo = true;
        for (int op = pick(1, 4); op > 0; --op) {
            const int32_t n = store.count();
            switch (pick(0, 3)) {
                case 0:
                    if (n > 0) store.replaceRecorded(pick(0, n - 1), text());
                    break;
                case 1: {
                    Lines add;
                    for (int k = pick(1, 5); k > 0; --k)
                        add.push_back(text());
                    std::vector<std::string_view> v(add.begin(), add.end());
                    store.insertRecorded(pick(0, n), v.data(), static_cast<int32_t>(v.size()));
                    break;
                }
                case 2:
                    if (n > 0) {
                        const int32_t first = pick(0, n - 1);
                        // The count runs from 1 to the lines left from first, so a delete never
                        // runs past the end.
                        store.deleteRecorded(first, pick(1, n - first));
                    }
                    break;
                case 3: {  // single insertions on one line: a run of a different shape
                    const int32_t at = pick(0, n);
                    for (int k = pick(1, 4); k > 0; --k) {
                        std::string t = text();
                        std::string_view v = t;
                        store.insertRecorded(at, &v, 1);
                    }
                    break;
                }
            }
        }
        store.groupUndo = false;

        // Undo three times (undo, redo, undo), comparing each time with the reference.
        for (int u = 0; u < 3; ++u) {
            Model model{linesOf(store), store.marks};
            std::vector<Record> log = recordsOf(store.undoLog());
            // A round whose changes recorded nothing has nothing to undo.
            if (log.empty()) break;
            std::vector<Record> inverse = model.undo(log);
            ASSERT_TRUE(store.undo());
            ASSERT_EQ(linesOf(store), model.lines) << "round " << round << " undo " << u;
            // The new log must equal the reference's inverse, record by record and in order.
            ASSERT_EQ(recordsOf(store.undoLog()), inverse) << "round " << round << " undo " << u;
            for (int m = 0; m < LineStore::kMarkCount; ++m)
                ASSERT_EQ(store.marks[m], model.marks[m]);
            store.checkInvariants();
        }
    }
}

}  // namespace
}  // namespace qdx
