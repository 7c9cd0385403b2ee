/*
 * Tests LineTable, which holds a number of lines whose text takes stretches of a TempFile. It
 * covers editing and byte counts, reading lines through the read cache, rewriting in place,
 * reusing freed stretches, clearing, and failed allocations or writes that leave the table as it
 * was. The fixture opens a fresh temporary file in SetUp and builds the table over it with
 * capacity 3. The last test runs random inserts, deletes and replaces and checks each result
 * against a plain vector.
 */
#include "store/line_table.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/fault.h"
#include "platform/file_error.h"
#include "support/store_helpers.h"

namespace qdx {
namespace {

class LineTableTest : public ::testing::Test {
protected:
    void SetUp() override { file.open(env.temp.createFile()); }
    std::vector<std::string> all() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < table.count(); ++i)
            out.push_back(table.line(i));
        return out;
    }
    test::StoreEnv env;
    TempFile file;
    // Starts with room for three lines, as the capacity checks below expect.
    LineTable table{file, 3};
};

TEST_F(LineTableTest, EditsLinesAndCountsTheirBytes) {
    table.appendLine("ab");
    table.appendLine("");
    table.appendLine("c");
    // Text bytes are 2 + 0 + 1 = 3. File bytes add two per line over three lines, so 3 + 6 = 9.
    EXPECT_EQ(table.textBytes(), 3);
    EXPECT_EQ(table.fileBytes(), 9);
    EXPECT_TRUE(table.isLineEmpty(1));
    EXPECT_EQ(table.lineLength(1), 0);

    // A fourth line outgrows capacity 3, so the capacity grows by kGrowth and does not shrink when
    // a line is deleted later.
    table.insertLine(0, "first");
    table.appendToLine(1, "cd");
    table.appendToLine(2, "");
    table.replaceLine(3, "");
    table.deleteLine(2);
    EXPECT_EQ(all(), (std::vector<std::string>{"first", "abcd", ""}));
    EXPECT_EQ(table.capacity(), 3 + LineTable::kGrowth);
    table.checkInvariants();
}

TEST_F(LineTableTest, LineViewsMatchTheLinesAcrossCacheBlocksAndEdits) {
    // Lines of 1000 bytes: some straddle the read cache's 128 KB blocks, and 700 of them fill more
    // blocks than it holds.
    for (int i = 0; i < 700; ++i)
        table.appendLine(std::string(1000, static_cast<char>('a' + i % 26)));
    table.replaceLine(131, "short");
    table.insertLine(0, "");
    table.deleteLine(400);
    std::string scratch;
    // Reads from the last line back across the edited lines. Each view, filled through scratch
    // when needed, must equal the copy from line().
    for (int32_t i = table.count() - 1; i >= 0; --i)
        ASSERT_EQ(table.lineView(i, scratch), table.line(i)) << "line " << i;
}

TEST_F(LineTableTest, SameLengthReplaceWritesInPlace) {
    table.appendLine("hello");
    table.appendLine("x");
    const int64_t end = file.endOffset();
    table.replaceLine(0, "HELLO");
    // With the same length, the old stretch is rewritten, so the file does not grow and no free
    // stretch is left behind.
    EXPECT_EQ(file.endOffset(), end);
    EXPECT_EQ(file.freeCount(), 0);
    EXPECT_EQ(table.line(0), "HELLO");
}

TEST_F(LineTableTest, DeletedTextIsReusedFirstFit) {
    table.appendLine("aaaa");
    table.appendLine("bbbb");
    table.appendLine("cc");
    const Stretch freed = table.stretch(1);
    table.deleteLine(1);
    // The four bytes freed by bbbb take dddd, as the first free stretch that fits.
    table.appendLine("dddd");
    EXPECT_EQ(table.stretch(2).offset, freed.offset);
    // The last line's stretch at the end of the file lowers the end when deleted.
    const int64_t end = file.endOffset();
    table.deleteLine(1);
    EXPECT_LT(file.endOffset(), end);
    EXPECT_EQ(all(), (std::vector<std::string>{"aaaa", "dddd"}));
}

TEST_F(LineTableTest, ClearWithOrWithoutReleasingTexts) {
    table.appendLine("one");
    table.appendLine("two");
    table.clear(true);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(file.endOffset(), 0);  // both stretches came back and the end dropped
    table.appendLine("three");
    // After a clear that does not release texts, the end is still 0 and no text bytes are counted.
    table.clear(false);
    EXPECT_EQ(file.endOffset(), 0);
    EXPECT_EQ(table.textBytes(), 0);
}

TEST_F(LineTableTest, FailedGrowthLeavesTheTableAsItWas) {
    table.appendLine("1");
    table.appendLine("2");
    table.appendLine("3");
    {
        // The table is full at capacity 3, so this append has to grow it, and that growth throws.
        fault::AllocationFault fail(0);
        EXPECT_THROW(table.appendLine("4"), std::bad_alloc);
    }
    {
        fault::AllocationFault fail(0);
        EXPECT_THROW(table.setCapacity(10), std::bad_alloc);
    }
    // Neither failed growth changed the capacity or the lines.
    EXPECT_EQ(table.capacity(), 3);
    EXPECT_EQ(all(), (std::vector<std::string>{"1", "2", "3"}));
    table.checkInvariants();
}

TEST_F(LineTableTest, AFailedWriteAddsNoRecord) {
    table.appendLine("keep");
    // Allows only two bytes past the current end of the file.
    test::FileSizeLimit limit(static_cast<rlim_t>(file.endOffset() + 2));
    EXPECT_THROW(table.appendLine("too long for the disk"), TempFileError);
    // Both writes need more than those two bytes and throw, and neither leaves a record or a
    // changed line.
    EXPECT_THROW(table.replaceLine(0, "longer than before"), TempFileError);
    EXPECT_EQ(all(), (std::vector<std::string>{"keep"}));
    table.checkInvariants();
}

}  // namespace
}  // namespace qdx

namespace qdx {
namespace {

// Inserting and deleting at wandering places (the free room follows them) keeps every line where a
// plain vector would have it, across growth of the table.
TEST(LineTableGap, EditsAnywhereMatchAPlainVector) {
    test::StoreEnv env;
    TempFile file;
    file.open(env.temp.createFile());
    // Capacity 2, so the table has to grow early and often.
    LineTable table(file, 2);
    std::vector<std::string> model;
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 3000; ++step) {
        const int32_t n = table.count();
        // Half the steps insert and three in ten delete up to three lines; the rest replace. With
        // no lines, the delete and replace steps do nothing.
        const int op = pick(0, 9);
        if (op < 5) {
            const int32_t at = pick(0, n);
            const std::string text = pick(0, 4) ? "x" + std::to_string(step) : "";
            table.insertLine(at, text);
            model.insert(model.begin() + at, text);
        } else if (op < 8 && n > 0) {
            const int32_t at = pick(0, n - 1);
            const int32_t k = pick(1, std::min(3, n - at));
            table.deleteLines(at, k);
            model.erase(model.begin() + at, model.begin() + at + k);
        } else if (n > 0) {
            const int32_t at = pick(0, n - 1);
            table.replaceLine(at, "r" + std::to_string(step));
            model[at] = "r" + std::to_string(step);
        }
        // Every 97 steps the capacity is set to between the count and 50 more, never below the
        // count.
        if (step % 97 == 0) table.setCapacity(table.count() + pick(0, 50));
    }
    table.checkInvariants();
    ASSERT_EQ(table.count(), static_cast<int32_t>(model.size()));
    for (int32_t i = 0; i < table.count(); ++i)
        ASSERT_EQ(table.line(i), model[i]) << i;
}

}  // namespace
}  // namespace qdx
