// Saving over files: what may be written, what a save keeps of the old file, and what a save that
// failed or was killed leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/backups.h"
#include "store/line_store.h"
#include "support/store_helpers.h"

namespace qdx {
namespace {

using test::namesIn;
using test::readBytes;
using test::writeBytes;
using Lines = std::vector<std::string>;

class SaveTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return env.scratch.file(name); }
    // The folder's names without the runs' private folder.
    Lines entries() const {
        Lines out;
        for (const std::string& n : namesIn(env.scratch.path()))
            if (n.rfind("quendrix-", 0) != 0) out.push_back(n);
        return out;
    }
    void setText(const Lines& lines) {
        test::setLines(store, lines);
        store.modified = true;
    }
    static mode_t modeOf(const std::string& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    test::StoreEnv env;
    LineStore store{env.temp};
};

// A file the user may not write is not saved over, whichever way the save would write it.
TEST_F(SaveTest, AFileWeMayNotWriteIsNotSavedOver) {
    const std::string folder = path("shared");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(env.scratch.path().c_str(), 0755), 0);
    const std::string own = folder + "/own-read-only.txt", foreign = folder + "/foreign.txt";
    writeBytes(own, "frozen\r\n");
    writeBytes(foreign, "theirs\r\n");
    ASSERT_EQ(chmod(foreign.c_str(), 0644), 0);
    const bool root = geteuid() == 0;
    // As root the read-only file is given to the user the body runs as; the other stays root's.
    if (root) {
        ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(own.c_str(), 0444), 0);
    EXPECT_TRUE(test::runUnprivileged([&] {
        TempDir temp(TempDir::systemTempPath());
        LineStore s(temp);
        test::setLines(s, {"new"});
        bool ok = !s.save(own, true) && readBytes(own) == "frozen\r\n";
        if (root) ok = ok && !s.save(foreign, true) && readBytes(foreign) == "theirs\r\n";
        return ok && s.fileState == FileState::newFile && namesIn(folder).size() == 2;
    }));
}

// Only regular files are saved over: a folder, a device and a pipe are refused without being opened
// for writing, so the save neither hangs nor writes into them.
TEST_F(SaveTest, OnlyRegularFilesAreSavedOver) {
    ASSERT_EQ(mkdir(path("folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("/dev/null", path("device").c_str()), 0);
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    // A reader on the pipe, which an open for writing would not wait for.
    const int reader = open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    setText({"x"});
    for (const char* name : {"folder", "device", "pipe"})
        EXPECT_FALSE(store.save(path(name), true)) << name;
    char c;
    EXPECT_EQ(read(reader, &c, 1), 0);  // nothing was written into the pipe
    close(reader);
    EXPECT_TRUE(namesIn(path("folder")).empty());
    EXPECT_TRUE(store.modified);
}

// The new file takes the old one's group before its mode, so set-user-ID and set-group-ID survive.
TEST_F(SaveTest, SpecialModeBitsSurviveAGroupChange) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file a group it is not in";
    for (mode_t mode : {02750, 04755}) {
        const std::string p = path("prog-" + std::to_string(mode));
        writeBytes(p, "old\r\n");
        ASSERT_EQ(chown(p.c_str(), 0, 65534), 0);
        ASSERT_EQ(chmod(p.c_str(), mode), 0);
        setText({"new"});
        ASSERT_TRUE(store.save(p, false));
        struct stat st;
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(readBytes(p), "new\n");
    }
}

// Names up to the system's 255 bytes can be saved, new or existing.
TEST_F(SaveTest, LongNamesCanBeSaved) {
    const std::string name(255, 'n');
    setText({"first"});
    ASSERT_TRUE(store.save(path(name), true));
    setText({"second"});
    ASSERT_TRUE(store.save(path(name), true));
    EXPECT_EQ(readBytes(path(name)), "second\n");
    EXPECT_EQ(entries(), Lines{name});
}

// A save killed midway leaves its hidden new file behind; the next save of that file removes it, and
// only what such saves of that file left.
TEST_F(SaveTest, LeftoversOfKilledSavesGoWithTheNextSave) {
    writeBytes(path("f.txt"), "old f\r\n");
    writeBytes(path("g.txt"), "old g\r\n");
    const Lines mine = {".f.txt.swp", ".qdx-notes", ".f.txt.qdx-backup-AbC123"};
    for (const std::string& n : mine)
        writeBytes(path(n), "keep");
    setText(Lines(3000, std::string(100, 'z')));
    ASSERT_TRUE(test::saveKilledMidway(store, path("f.txt"), 100000));
    ASSERT_TRUE(test::saveKilledMidway(store, path("g.txt"), 100000));
    EXPECT_EQ(readBytes(path("f.txt")), "old f\r\n");
    ASSERT_EQ(entries().size(), 7u);  // two hidden new files more
    writeBytes(path(".f.txt.qdx-new-Xy12Zw"), "what an earlier version left");

    setText({"new f"});
    ASSERT_TRUE(store.save(path("f.txt"), true));
    EXPECT_EQ(readBytes(path("f.txt")), "new f\n");
    Lines left = entries();
    EXPECT_EQ(left.size(), 6u);  // g.txt's leftover stays until g.txt is saved
    for (const std::string& n : mine)
        EXPECT_NE(std::find(left.begin(), left.end(), n), left.end()) << n;
    setText({"new g"});
    ASSERT_TRUE(store.save(path("g.txt"), true));
    Lines expected = mine;
    expected.push_back("f.txt");
    expected.push_back("g.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
}

// A file written in place (here: it has a second name) is backed up first in the user's backup
// folder; the backup goes once the save is complete, or once a failed save put the old text back.
TEST_F(SaveTest, InPlaceSavesKeepABackupOnlyWhileTheyRun) {
    writeBytes(path("a.txt"), "old\r\n");
    ASSERT_EQ(link(path("a.txt").c_str(), path("b.txt").c_str()), 0);
    setText({"new"});
    ASSERT_TRUE(store.save(path("a.txt"), false));
    EXPECT_EQ(readBytes(path("b.txt")), "new\n");
    const std::string folder = backupFolder();
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(namesIn(folder).empty());

    setText(Lines(2000, std::string(100, 'z')));
    {
        test::FileSizeLimit limit(50000);
        EXPECT_FALSE(store.save(path("a.txt"), true));
    }
    EXPECT_EQ(readBytes(path("b.txt")), "new\n");
    EXPECT_TRUE(namesIn(folder).empty());
}

// Without a backup there is no in-place save: the file stays as it was.
TEST_F(SaveTest, NoInPlaceSaveWithoutABackup) {
    writeBytes(path("a.txt"), "old\r\n");
    ASSERT_EQ(link(path("a.txt").c_str(), path("b.txt").c_str()), 0);
    writeBytes(path("state"), "a file where the folder should be");
    const test::EnvVar state("XDG_STATE_HOME", path("state").c_str());
    setText({"new"});
    EXPECT_FALSE(store.save(path("a.txt"), true));
    EXPECT_EQ(readBytes(path("a.txt")), "old\r\n");
}

// An in-place save killed midway leaves a partial file; its backup outlives the crash, says which file
// it belongs to, and is found by the next start.
TEST_F(SaveTest, ABackupOutlivesAKilledInPlaceSave) {
    const std::string old = "the old text\r\n";
    writeBytes(path("a.txt"), old);
    ASSERT_EQ(link(path("a.txt").c_str(), path("b.txt").c_str()), 0);
    setText(Lines(3000, std::string(100, 'z')));
    ASSERT_TRUE(test::saveKilledMidway(store, path("a.txt"), 100000));
    EXPECT_NE(readBytes(path("a.txt")), old);

    TempDir next(env.scratch.path());  // a new run, sweeping what crashed runs left
    const std::vector<InterruptedSave> found = interruptedSaves();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, path("a.txt"));
    EXPECT_EQ(readBytes(found[0].backup), old);
    EXPECT_EQ(interruptedSaves().size(), 1u);  // told again until the user deals with it
}

}  // namespace
}  // namespace qdx
