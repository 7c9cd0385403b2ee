#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <fcntl.h>

#include "support/temp_env.h"

namespace qdx {
namespace {

using test::fileExists;
using test::ScratchDir;

void age(const std::string& path) {
    struct utimbuf old {
        1000, 1000
    };
    utime(path.c_str(), &old);
}

TEST(TempDir, MakesPrivateFilesAndRemovesEverythingAtTheEnd) {
    ScratchDir scratch;
    std::string folder, file;
    {
        TempDir dir(scratch.path());
        folder = dir.path();
        file = dir.createFile();
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(file.substr(folder.size() + 1, 3), "qdx");
        EXPECT_EQ(folder.substr(scratch.path().size() + 1, 3), "qdx");
    }
    EXPECT_FALSE(fileExists(file));
    EXPECT_FALSE(fileExists(folder));
}

TEST(TempDir, SweepsFoldersOfEndedRunsOnly) {
    ScratchDir scratch;
    TempDir live(scratch.path());
    age(live.path());

    // A crashed run: its folder and lock remain, but nobody holds the lock.
    std::string crashed = scratch.file("qdxDEAD01");
    ASSERT_EQ(mkdir(crashed.c_str(), 0700), 0);
    test::writeBytes(crashed + "/lock", "");
    test::writeBytes(crashed + "/qdxAAAAAA", "left over");
    age(crashed);

    // A run that has only just made its folder is left alone even before it takes its lock.
    std::string young = scratch.file("qdxYOUNG1");
    ASSERT_EQ(mkdir(young.c_str(), 0700), 0);

    // Not ours to touch: a link planted where a folder is expected.
    std::string link = scratch.file("qdxLINK01");
    ASSERT_EQ(symlink(crashed.c_str(), link.c_str()), 0);

    EXPECT_EQ(TempDir::sweepStale(scratch.path()), 1);
    EXPECT_FALSE(fileExists(crashed));
    EXPECT_TRUE(fileExists(live.path()));
    EXPECT_TRUE(fileExists(young));
    EXPECT_TRUE(fileExists(link));
}

}  // namespace
}  // namespace qdx
