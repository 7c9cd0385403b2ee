#include "platform/backups.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_env.h"

namespace qdx {
namespace {

using test::namesIn;
using test::writeBytes;

// What the start finds in the backup folder: interrupted saves are told; copies of saves that had not
// begun to write, and records whose copy the user removed, go; a save running now is left alone.
TEST(Backups, TheStartTellsOfInterruptedSavesOnly) {
    test::ScratchDir scratch;
    const std::string folder = scratch.file("backup");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    auto put = [&](const std::string& name, const std::string& bytes) {
        writeBytes(folder + "/" + name, bytes);
        test::age(folder + "/" + name);
    };
    put("a.txt.AAAAAA.bak", "old a");
    put("a.txt.AAAAAA.path", "/home/u/a.txt\n");
    put("b.txt.BBBBBB.bak", "copy not recorded");
    put("c.txt.CCCCCC.bak", "record cut short");
    put("c.txt.CCCCCC.path", "/home/u/c.t");
    put("d.txt.DDDDDD.path", "/home/u/d.txt\n");  // its copy was removed
    put("e.txt.EEEEEE.bak", "a save running now");
    put("e.txt.EEEEEE.path", "/home/u/e.txt\n");
    writeBytes(folder + "/f.txt.FFFFFF.bak", "just made, not yet locked");
    const int running = open((folder + "/e.txt.EEEEEE.bak").c_str(), O_RDONLY);
    ASSERT_EQ(flock(running, LOCK_EX), 0);

    const std::vector<InterruptedSave> found = interruptedSaves(folder);
    close(running);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "/home/u/a.txt");
    EXPECT_EQ(found[0].backup, folder + "/a.txt.AAAAAA.bak");
    EXPECT_EQ(namesIn(folder),
              (std::vector<std::string>{"a.txt.AAAAAA.bak", "a.txt.AAAAAA.path", "e.txt.EEEEEE.bak",
                                        "e.txt.EEEEEE.path", "f.txt.FFFFFF.bak"}));
}

// The folder is the user's alone: one that others may enter is not used.
TEST(Backups, AFolderOthersMayEnterIsNotUsed) {
    test::ScratchDir scratch;
    const std::string folder = scratch.file("backup");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    writeBytes(folder + "/a.txt.AAAAAA.bak", "old a");
    writeBytes(folder + "/a.txt.AAAAAA.path", "/home/u/a.txt\n");
    EXPECT_TRUE(interruptedSaves(folder).empty());
    const int fd = open(scratch.file("x").c_str(), O_RDWR | O_CREAT, 0600);
    SaveBackup backup(folder);
    EXPECT_FALSE(backup.make("/home/u/x", fd));
    close(fd);
    EXPECT_EQ(namesIn(folder).size(), 2u);
}

}  // namespace
}  // namespace qdx
