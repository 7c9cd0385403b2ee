#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include "platform/file_error.h"
#include "support/temp_env.h"

namespace qdx {
namespace {

using test::fileExists;
using test::ScratchDir;

TEST(TempDir, MakesPrivateFilesAndRemovesEverythingAtTheEnd) {
    ScratchDir scratch;
    const std::string runs = scratch.file("quendrix-" + std::to_string(geteuid()));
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
        EXPECT_EQ(folder.substr(0, runs.size() + 4), runs + "/qdx");
        ASSERT_EQ(lstat(runs.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    EXPECT_FALSE(fileExists(file));
    EXPECT_FALSE(fileExists(folder));
}

TEST(TempDir, SweepsFoldersOfEndedRunsOnly) {
    ScratchDir scratch;
    TempDir live(scratch.path());
    test::age(live.path());
    const std::string runs = TempDir::runsFolder(scratch.path());

    // A crashed run: its folder and lock remain, but nobody holds the lock.
    std::string crashed = runs + "/qdxDEAD01";
    ASSERT_EQ(mkdir(crashed.c_str(), 0700), 0);
    test::writeBytes(crashed + "/lock", "");
    test::writeBytes(crashed + "/qdxAAAAAA", "left over");
    test::age(crashed);

    // A run that has only just made its folder is left alone even before it takes its lock.
    std::string young = runs + "/qdxYOUNG1";
    ASSERT_EQ(mkdir(young.c_str(), 0700), 0);

    // Not ours to touch: a link planted where a folder is expected.
    std::string link = runs + "/qdxLINK01";
    ASSERT_EQ(symlink(crashed.c_str(), link.c_str()), 0);

    EXPECT_EQ(TempDir::sweepStale(runs), 1);
    EXPECT_FALSE(fileExists(crashed));
    EXPECT_TRUE(fileExists(live.path()));
    EXPECT_TRUE(fileExists(young));
    EXPECT_TRUE(fileExists(link));
}

TEST(TempDir, NothingOutsideItsPrivateFolderIsSwept) {
    ScratchDir scratch;
    // The user's own files in folders whose names happen to start with "qdx".
    for (const char* name : {"qdx-notes", "qdxbuild", "qdxDEAD01"}) {
        ASSERT_EQ(mkdir(scratch.file(name).c_str(), 0700), 0);
        test::writeBytes(scratch.file(name) + "/todo.txt", "keep me");
        test::age(scratch.file(name));
    }
    test::writeBytes(scratch.file("qdxDEAD01/lock"), "");
    TempDir run(scratch.path());
    for (const char* name : {"qdx-notes", "qdxbuild", "qdxDEAD01"})
        EXPECT_EQ(test::readBytes(scratch.file(name) + "/todo.txt"), "keep me") << name;
}

TEST(TempDir, RefusesAPrivateFolderThatIsNotOursAlone) {
    ScratchDir scratch, elsewhere;
    const std::string runs = TempDir::runsFolder(scratch.path());
    ASSERT_EQ(symlink(elsewhere.path().c_str(), runs.c_str()), 0);
    EXPECT_THROW(TempDir{scratch.path()}, TempFileError);
    ASSERT_EQ(unlink(runs.c_str()), 0);
    ASSERT_EQ(mkdir(runs.c_str(), 0700), 0);
    ASSERT_EQ(chmod(runs.c_str(), 0755), 0);
    EXPECT_THROW(TempDir{scratch.path()}, TempFileError);
}

}  // namespace
}  // namespace qdx
