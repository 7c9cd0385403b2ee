/*
 * Tests a scratch file that hands out byte stretches first-fit from a list of free extents, merges
 * released neighbours up to TempFile::kMaxExtent, grows that list in steps of a hundred, and reads
 * and writes through a block cache. SetUp opens a fresh file in the run's temp folder; each
 * allocator test lays out stretches from offset 0, releases some, then compares the free list,
 * endOffset and checkInvariants. The cache tests check reads and views against the bytes last
 * written, and the fault tests check that a failed transfer throws TempFileError.
 */
#include "store/temp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/file_error.h"
#include "support/store_helpers.h"

namespace qdx {
namespace {

using Extents = std::vector<std::pair<int64_t, int>>;

class TempFileTest : public ::testing::Test {
protected:
    void SetUp() override { file.open(env.temp.createFile()); }

    // Copies the free list in its own order, so comparing with an Extents literal checks the order
    // as well as the contents.
    Extents extents() const {
        Extents out;
        for (int i = 0; i < file.freeCount(); ++i)
            out.emplace_back(file.freeExtent(i).offset, file.freeExtent(i).length);
        return out;
    }
    // Hands out `sizes` in order from an empty file, so offsets are predictable.
    std::vector<int64_t> lay(const std::vector<int>& sizes) {
        std::vector<int64_t> at;
        for (int s : sizes)
            at.push_back(file.allocate(s));
        return at;
    }

    test::StoreEnv env;
    TempFile file;
};

TEST_F(TempFileTest, AllocatesFirstFitThenAtTheEnd) {
    // Each stretch goes at the end of the last one: 0, 0+10, 10+20, 30+30, which leaves the end at
    // 100.
    auto at = lay({10, 20, 30, 40});
    EXPECT_EQ(at, (std::vector<int64_t>{0, 10, 30, 60}));
    // [10,30) has no free neighbour yet, so it is recorded as it is.
    file.release(10, 20);
    file.release(60 - 30, 30);  // merges with [10,30) into [10,60)
    EXPECT_EQ(extents(), (Extents{{10, 50}}));

    EXPECT_EQ(file.allocate(15), 10);  // front part of the extent
    EXPECT_EQ(extents(), (Extents{{25, 35}}));
    EXPECT_EQ(file.allocate(35), 25);  // exactly the extent: it goes
    EXPECT_EQ(extents(), Extents{});
    EXPECT_EQ(file.allocate(5), 100);  // nothing free: at the end
    // The four stretches ended at 100; the 5 bytes placed there move the end to 105.
    EXPECT_EQ(file.endOffset(), 105);
    file.checkInvariants();
}

TEST_F(TempFileTest, ReleaseAtTheEndLowersItAndAbsorbsTheHighestExtent) {
    // Three stretches of 10 leave the end at 30.
    lay({10, 10, 10});
    // [10,20) does not touch the end, so it goes on the list.
    file.release(10, 10);
    EXPECT_EQ(extents(), (Extents{{10, 10}}));
    file.release(20, 10);  // ends at endOffset: the end drops to 20, then absorbs [10,20)
    EXPECT_EQ(file.endOffset(), 10);
    EXPECT_EQ(extents(), Extents{});
}

TEST_F(TempFileTest, ReleaseMergesOnBothSidesWithinTheBound) {
    struct Case {
        const char* name;
        int before, middle, after;
        Extents expected;
    };
    // big + 5 is exactly kMaxExtent, so joining big to a 5 fits, but joining it to anything of 10
    // does not.
    const int big = TempFile::kMaxExtent - 5;
    const std::vector<Case> cases = {
        {"all three", 10, 10, 10, {{0, 30}}},
        {"only the left merge fits", big, 5, 10, {{0, big + 5}, {big + 5, 10}}},
        {"left too big, right fits", big, 10, 10, {{0, big}, {big, 20}}},
        {"neither fits", big, 10, big, {{0, big}, {big, 10}, {big + 10, big}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the file, so lay hands out offsets from 0 again for every case.
        file.reset();
        auto at = lay({c.before, c.middle, c.after, 1});  // the final stretch keeps the end away
        // The outer stretches are freed first, so the middle release finds a free neighbour on
        // each side and has to choose which merges fit.
        file.release(at[0], c.before);
        file.release(at[2], c.after);
        file.release(at[1], c.middle);
        EXPECT_EQ(extents(), c.expected);
        file.checkInvariants();
    }
}

TEST_F(TempFileTest, FreeListGrowsByAHundred) {
    // Every other stretch released: no neighbours merge.
    std::vector<int64_t> at;
    // 301 stretches; the last one is never released, so no release reaches the end.
    for (int i = 0; i < 2 * 150 + 1; ++i)
        at.push_back(file.allocate(3));
    // The list has room for 100 before anything is released; the 150 separate releases below step
    // it up to 200.
    EXPECT_EQ(file.freeCapacity(), 100);
    for (int i = 0; i < 150; ++i)
        file.release(at[2 * i], 3);
    EXPECT_EQ(file.freeCount(), 150);
    EXPECT_EQ(file.freeCapacity(), 200);
    file.checkInvariants();
}

TEST_F(TempFileTest, WithoutMemoryForTheListSpaceIsDroppedNotReused) {
    {
        // The list cannot grow: the 101st stretch is not recorded.
        std::vector<int64_t> at;
        for (int i = 0; i < 203; ++i)
            at.push_back(file.allocate(3));
        for (int i = 0; i < 100; ++i)
            file.release(at[2 * i], 3);
        // The list is full at 100 and cannot grow while the fault is armed; at[199] and at[201]
        // are still in use, so the 3 bytes at at[200] are neither merged nor recorded.
        fault::AllocationFault fail(0);
        file.release(at[200], 3);
        EXPECT_EQ(file.freeCount(), 100);
        EXPECT_EQ(file.freeCapacity(), 100);
    }
    {
        // No list at all: every allocation comes from the end; releases are ignored.
        TempFile bare;
        {
            // An open made while allocations fail leaves the file with no free list.
            fault::AllocationFault fail(0);
            bare.open(env.temp.createFile());
        }
        EXPECT_FALSE(bare.hasFreeList());
        int64_t a = bare.allocate(10);
        bare.allocate(10);
        bare.release(a, 10);
        // The 10 bytes released at 0 are not reused: the third stretch goes to the end, 20, and
        // reads and writes there still work.
        EXPECT_EQ(bare.allocate(10), 20);
        bare.write(20, "0123456789", 10);
        char back[10];
        bare.read(20, back, 10);
        EXPECT_EQ(std::string(back, 10), "0123456789");
    }
}

TEST_F(TempFileTest, ReadsSeeEveryWriteThroughTheCache) {
    std::string block(300000, 'a');
    file.write(0, block.data(), block.size());
    char c[4];
    // A block boundary falls between 131070 and 131073, as the view test below also shows.
    file.read(131070, c, 4);  // straddles two cache blocks
    EXPECT_EQ(std::string(c, 4), "aaaa");
    file.read(5, c, 4);  // now cached
    // The block holding offset 5 is now cached; this write must show through it on the next read.
    file.write(6, "XY", 2);
    file.read(5, c, 4);
    EXPECT_EQ(std::string(c, 4), "aXYa");
    // A write that extends the file past what a cached block had read.
    file.write(300000, "tail", 4);
    // 299998 and 299999 are old 'a's, and 300000 and 300001 are the new "ta", so one read spans
    // old and new bytes.
    file.read(299998, c, 4);
    EXPECT_EQ(std::string(c, 4), "aata");
    file.read(300002, c, 2);
    EXPECT_EQ(std::string(c, 2), "il");
}

TEST_F(TempFileTest, ViewsShowCachedBytesInPlaceAndCopyOnlyAcrossBlocks) {
    std::string text(300000, 'a');
    text.replace(131070, 4, "wxyz");
    file.write(0, text.data(), text.size());
    std::string scratch;
    const std::string_view across = file.view(131070, 4, scratch);
    EXPECT_EQ(across, "wxyz");
    // A view across a block boundary is copied into scratch and points there.
    EXPECT_EQ(across.data(), scratch.data());
    const std::string_view inside = file.view(131066, 4, scratch);
    EXPECT_EQ(inside, "aaaa");
    // A view inside one block points into the cached bytes, not into scratch.
    EXPECT_NE(inside.data(), scratch.data());
    file.write(131067, "XY", 2);
    // The bytes 131066 to 131071 are a, X, Y, a and then w, x from the next block, so this view is
    // copied again.
    EXPECT_EQ(file.view(131066, 6, scratch), "aXYawx");
    EXPECT_TRUE(file.view(5, 0, scratch).empty());
    // Only 300000 bytes were written, so 299998 + 8 runs past the end.
    EXPECT_THROW(file.view(299998, 8, scratch), TempFileError);
}

// Reads far apart fetch a few pages, reads near each other whole blocks, and writes land in, next to
// or apart from what a block holds: whatever the order, every read sees the bytes last written.
TEST_F(TempFileTest, ReadsAnywhereSeeTheLastWrites) {
    // shadow mirrors what the file should hold; every write below goes to both.
    std::string shadow(600000, '.');
    for (size_t i = 0; i < shadow.size(); ++i)
        shadow[i] = static_cast<char>('a' + i * 7 % 26);
    file.write(0, shadow.data(), shadow.size());
    // A fixed seed makes the run repeatable; below(n) returns a value from 0 to n - 1.
    uint32_t seed = 12345;
    auto below = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::string scratch, got;
    for (int op = 0; op < 4000; ++op) {
        const int64_t at = below(static_cast<uint32_t>(shadow.size()));
        // Lengths run from 1 to 3000, cut short so that no range passes the end of the file.
        const int length = static_cast<int>(std::min<int64_t>(1 + below(3000), int64_t(shadow.size()) - at));
        // Out of four choices, one writes, one reads and two take views.
        switch (below(4)) {
            case 0: {
                std::string bytes(static_cast<size_t>(length), static_cast<char>('A' + below(26)));
                file.write(at, bytes.data(), bytes.size());
                shadow.replace(static_cast<size_t>(at), bytes.size(), bytes);
                break;
            }
            case 1:
                got.resize(static_cast<size_t>(length));
                file.read(at, got.data(), length);
                ASSERT_EQ(got, shadow.substr(static_cast<size_t>(at), static_cast<size_t>(length))) << op;
                break;
            default:
                ASSERT_EQ(file.view(at, length, scratch),
                          shadow.substr(static_cast<size_t>(at), static_cast<size_t>(length)))
                    << op;
                break;
        }
    }
}

TEST_F(TempFileTest, ShortTransfersThrow) {
    EXPECT_THROW(
        {
            char c[8];
            file.read(1000, c, 8);  // nothing was ever written there
        },
        TempFileError);
    // The size cap is 4096 bytes: 100 bytes at 0 fit, but 100 bytes at 4090 would end at 4190.
    test::FileSizeLimit limit(4096);
    std::string text(100, 'x');
    EXPECT_NO_THROW(file.write(0, text.data(), text.size()));
    try {
        file.write(4090, text.data(), text.size());
        FAIL() << "a write past the disk's end must throw";
    } catch (const TempFileError& e) {
        // A write cut short without an OS error reports the generic cause, with osError -1.
        EXPECT_EQ(e.cause(), FileError::generic);
        EXPECT_EQ(e.osError(), -1);
    }
}

TEST_F(TempFileTest, AnArmedWriteFaultFailsThatWriteOnly) {
    // As the three writes show, only the second write fails; the read-back has "ef" where "cd" was
    // to go.
    fault::WriteFault fail(1);
    EXPECT_NO_THROW(file.write(0, "ab", 2));
    EXPECT_THROW(file.write(2, "cd", 2), TempFileError);
    EXPECT_NO_THROW(file.write(2, "ef", 2));
    char back[4];
    file.read(0, back, 4);
    EXPECT_EQ(std::string(back, 4), "abef");
}

TEST(TempFileOpen, FailsWithTempFileError) {
    TempFile f;
    // The parent folder does not exist, so open throws instead of leaving f half open.
    EXPECT_THROW(f.open("/nonexistent-folder/qdxnothing"), TempFileError);
}

}  // namespace
}  // namespace qdx
