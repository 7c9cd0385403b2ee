/*
 * Tests loading a file into a LineStore and saving it back. It covers how line ends are split and
 * chosen, long lines, NUL bytes, widths, and missing, unreadable and unopenable files. It also
 * covers running out of memory or temporary disk, too many lines, and how saves treat permissions,
 * symbolic and hard links, full disks and missing folders. Each test gets a fresh store and a
 * scratch folder, and path names files in that folder. Loads mostly go through test::openFile,
 * with optional pointers that receive the split count and width. Each test then checks the lines,
 * the modified flag and checkInvariants.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include "platform/fault.h"
#include "platform/file_error.h"
#include "store/line_store.h"
#include "support/store_helpers.h"

namespace qdx {
namespace {

using test::linesOf;
using test::readBytes;
using test::visible;
using test::writeBytes;
using Lines = std::vector<std::string>;

class LoadSaveTest : public ::testing::Test {
protected:
    std::string path(const std::string& name = "f.txt") const { return env.scratch.file(name); }
    // Names in the scratch folder, to see that a save leaves nothing behind.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> out;
        DIR* d = opendir(env.scratch.path().c_str());
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // Leaves out . and .. and names beginning with qdx, the prefix of the store's
            // temporary files.
            if (n != "." && n != ".." && n.rfind("qdx", 0) != 0) out.push_back(n);
        }
        closedir(d);
        std::sort(out.begin(), out.end());
        return out;
    }

    test::StoreEnv env;
    LineStore store{env.temp};
};

// One load case: the file's bytes, the lines and line-end style expected after loading, and the
// bytes a forced save writes.
struct FileCase {
    const char* name;
    std::string bytes;
    Lines lines;
    LineEnds ends;
    std::string saved;
};

TEST_F(LoadSaveTest, LinesAndLineEndsRoundTrip) {
    // In these cases the first line end sets the style. A CR first makes the file CR LF: a lone CR
    // also ends a line, and a lone LF stays in the text. An LF first makes the file LF: LF, CR LF
    // and lone CR all end lines. A save always closes the last line.
    const std::vector<FileCase> cases = {
        {"empty file: no line end of its own", "", {""}, LineEnds::lf, "\n"},
        {"CR LF, last line open", "a\r\nb", {"a", "b"}, LineEnds::crlf, "a\r\nb\r\n"},
        {"CR LF, last line closed", "a\r\nb\r\n", {"a", "b"}, LineEnds::crlf, "a\r\nb\r\n"},
        {"lone CR", "a\rb", {"a", "b"}, LineEnds::crlf, "a\r\nb\r\n"},
        {"two empty lines", "\r\n\r\n", {"", ""}, LineEnds::crlf, "\r\n\r\n"},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}, LineEnds::crlf, "a\r\n\r\nb\r\n"},
        {"LF inside a CR LF file", "a\r\nb\nc\r\n", {"a", "b\nc"}, LineEnds::crlf, "a\r\nb\nc\r\n"},
        {"LF file", "a\nb", {"a", "b"}, LineEnds::lf, "a\nb\n"},
        {"LF file takes every line end",
         "a\nb\r\nc\rd\n",
         {"a", "b", "c", "d"},
         LineEnds::lf,
         "a\nb\nc\nd\n"},
        {"LF file starting with an empty line", "\nx\n", {"", "x"}, LineEnds::lf, "\nx\n"},
        {"blanks kept at both ends",
         "  a \t\r\n\tb  \r\n",
         {"  a \t", "\tb  "},
         LineEnds::crlf,
         "  a \t\r\n\tb  \r\n"},
        {"Ctrl-Z is text", "ab\x1a", {"ab\x1a"}, LineEnds::lf, "ab\x1a\n"},
        {"a lone CR at the end", "ab\r", {"ab"}, LineEnds::crlf, "ab\r\n"},
        {"8-bit text", "caf\xc3\xa9\n", {"caf\xc3\xa9"}, LineEnds::lf, "caf\xc3\xa9\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.bytes);
        int32_t split = -1;
        EXPECT_TRUE(test::openFile(store, path(), &split));
        EXPECT_EQ(linesOf(store), c.lines);
        EXPECT_EQ(store.lineEnds(), c.ends);
        // None of these lines is long enough to be split.
        EXPECT_EQ(split, 0);
        EXPECT_FALSE(store.modified);
        EXPECT_EQ(store.fileState, FileState::readWrite);
        store.checkInvariants();
        ASSERT_TRUE(store.save(path("out.txt"), true));
        EXPECT_EQ(visible(readBytes(path("out.txt"))), visible(c.saved));
        // fileBytes equals the size of what the save wrote.
        EXPECT_EQ(store.fileBytes(), static_cast<int64_t>(c.saved.size()));
    }
}

TEST_F(LoadSaveTest, LineEndSplitAcrossReadChunks) {
    // A CR as the last byte of the first chunk and its LF first in the next.
    const size_t chunk = LineStore::kLoadChunk;
    // The chunk size must be a multiple of 100 for a line end to fall on its last byte.
    ASSERT_EQ(chunk % 100, 0u);
    for (const char* end : {"\r\n", "\n"}) {
        const size_t e = std::string(end).size();
        std::string bytes = std::string(99, 'a') + end;  // then every line end falls on 99 modulo 100
        // Each body line is 100 bytes with its end, which keeps every end's first byte at index 99
        // modulo 100. So the byte at chunk - 1 starts a line end, and for CR LF it is the CR.
        const std::string body = std::string(100 - e, 'b') + end;
        while (bytes.size() < chunk)
            bytes += body;
        bytes += "last";
        ASSERT_EQ(bytes[chunk - 1], end[0]);
        writeBytes(path(), bytes);
        ASSERT_TRUE(test::openFile(store, path()));
        const Lines lines = linesOf(store);
        // One line of a's, then (size - 99 - e - 4) / 100 body lines, then last. A CR LF split
        // over two chunks must neither add an empty line nor break a line.
        ASSERT_EQ(lines.size(), 2 + (bytes.size() - 99 - e - 4) / 100);
        EXPECT_EQ(lines[lines.size() - 2], std::string(100 - e, 'b'));
        EXPECT_EQ(lines.back(), "last");
        for (const auto& l : lines)
            ASSERT_FALSE(l.empty());
    }
}

TEST_F(LoadSaveTest, LongLinesAreSplitAndReported) {
    writeBytes(path(),
               std::string(5000, 'x') + "\r\n" + std::string(2048, 'y') + "\r\n" + std::string(2049, 'z'));
    int32_t split = 0, width = 0;
    EXPECT_TRUE(test::openFile(store, path(), &split, &width));
    std::vector<int> lengths;
    for (int32_t i = 0; i < store.count(); ++i)
        lengths.push_back(store.lineLength(i));
    // 5000 x's become 2048, 2048 and 904. 2048 y's fit exactly and stay whole. 2049 z's become
    // 2048 and 1.
    EXPECT_EQ(lengths, (std::vector<int>{2048, 2048, 904, 2048, 2048, 1}));
    // Two lines of the file were split.
    EXPECT_EQ(split, 2);
    EXPECT_EQ(width, 2048 * 8);
    // A load that split lines leaves the store modified.
    EXPECT_TRUE(store.modified);
}

TEST_F(LoadSaveTest, NulBytesBecomeSpacesAndAreCounted) {
    // The length 6 is passed so the string keeps its NUL bytes; both NULs become spaces.
    writeBytes(path(), std::string("a\0b\r\n\0", 6));
    EXPECT_TRUE(test::openFile(store, path()));
    EXPECT_EQ(linesOf(store), (Lines{"a b", " "}));
    EXPECT_EQ(store.replacedNulCount(), 2);
    EXPECT_TRUE(store.modified);
}

TEST_F(LoadSaveTest, MaxWidthOnlyGrows) {
    writeBytes(path(), "ab\r\n\tx\r\n");
    int32_t split = 0, width = 500;
    // width is both read and written. Open only raises it to the widest line, so 500 survives,
    // while from 0 it becomes 72, which is 64 plus 8 for x.
    store.open(path(), test::fixedMeasure, 64, width, split);
    EXPECT_EQ(width, 500);
    width = 0;
    store.open(path(), test::fixedMeasure, 64, width, split);
    EXPECT_EQ(width, 72);  // the tab reaches 64, then x
}

TEST_F(LoadSaveTest, MissingFileIsANewFile) {
    // Set first, to show that opening a missing file clears it.
    store.modified = true;
    EXPECT_TRUE(test::openFile(store, path("absent.txt")));
    EXPECT_EQ(store.fileState, FileState::newFile);
    EXPECT_EQ(linesOf(store), Lines{""});
    EXPECT_FALSE(store.modified);
}

TEST_F(LoadSaveTest, RelativeNamesAreFoundFromTheCurrentFolder) {
    writeBytes(path("rel.txt"), "here\r\n");
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    // The relative name is resolved from the scratch folder and goes into sub and back out with
    // "..".
    ASSERT_EQ(chdir(env.scratch.path().c_str()), 0);
    const bool ok = test::openFile(store, "./sub/../rel.txt");
    // The old folder is restored before any expectation runs, so a failed check cannot leave the
    // process in the scratch folder.
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(linesOf(store), Lines{"here"});
}

TEST_F(LoadSaveTest, FileStatesFollowPermissions) {
    writeBytes(path("ro.txt"), "read only\r\n");
    writeBytes(path("none.txt"), "secret\r\n");
    chmod(path("ro.txt").c_str(), 0444);
    chmod(path("none.txt").c_str(), 0);
    // The folder stays searchable, so only each file's own mode decides the outcome.
    chmod(env.scratch.path().c_str(), 0755);
    const std::string ro = path("ro.txt"), none = path("none.txt");
    // Without privileges, the 0444 and 0 modes are enforced for the opens and the save inside.
    EXPECT_TRUE(test::runUnprivileged([&] {
        TempDir temp(TempDir::systemTempPath());
        LineStore s(temp);
        bool ok =
            test::openFile(s, ro) && s.fileState == FileState::readOnly && linesOf(s) == Lines{"read only"};
        // Saving over a file we may not write fails and leaves it alone.
        s.modified = true;
        ok = ok && !s.save(ro, true) && readBytes(ro) == "read only\r\n";
        s.reset();  // a refresh: the store holds no lines until the open
        // A file that cannot be read at all still opens, as noAccess with one empty line.
        ok = ok && test::openFile(s, none) && s.fileState == FileState::noAccess && linesOf(s) == Lines{""};
        return ok;
    }));
}

TEST_F(LoadSaveTest, UnopenableFileLeavesOneEmptyLine) {
    ASSERT_EQ(mkdir(path("folder").c_str(), 0755), 0);
    writeBytes(path(), "x\r\ny\r\n");
    // Loads two lines first, so the failed open can be seen to drop them.
    test::openFile(store, path());
    try {
        test::openFile(store, path("folder"));
        FAIL() << "a folder cannot be read as a file";
    } catch (const FileError& e) {
        EXPECT_EQ(e.cause(), FileError::accessDenied);
    }
    EXPECT_EQ(linesOf(store), Lines{""});
    EXPECT_TRUE(store.modified);
    store.checkInvariants();
}

TEST_F(LoadSaveTest, RunningOutOfMemoryEndsTheReadKeepingWhatWasRead) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "x\r\n";
    writeBytes(path(), bytes);
    {
        fault::AllocationFault fail(0);  // the read buffer
        // The open returns false instead of throwing and leaves one empty line.
        EXPECT_FALSE(test::openFile(store, path()));
        EXPECT_EQ(linesOf(store), Lines{""});
        EXPECT_TRUE(store.modified);
    }
    {
        // Buffers and the first sizing succeed (9000 bytes / 25 = 360 records); growing fails.
        fault::AllocationFault fail(2);
        EXPECT_FALSE(test::openFile(store, path()));
        // The first 360 lines were kept: reading stopped at the failed growth and kept what it had
        // read.
        EXPECT_EQ(store.count(), 360);
        EXPECT_EQ(store.line(359), "x");
        EXPECT_TRUE(store.modified);
        store.checkInvariants();
    }
}

TEST_F(LoadSaveTest, FullTemporaryDiskWhileLoading) {
    writeBytes(path(), std::string(300000, 'q'));
    // The temporary file may reach only 100000 bytes, a third of the text.
    test::FileSizeLimit limit(100000);
    try {
        test::openFile(store, path());
        FAIL() << "the temporary file cannot take the text";
    } catch (const FileError& e) {
        // A full temporary disk is reported with the generic cause, and the store falls back to
        // one empty line.
        EXPECT_EQ(e.cause(), FileError::generic);
    }
    EXPECT_EQ(linesOf(store), Lines{""});
    store.checkInvariants();
}

TEST_F(LoadSaveTest, TooManyLinesKeepsTheFirstOnes) {
    std::string bytes;
    // Two bytes per line end, reserved up front so building the text does not reallocate.
    bytes.reserve((MAX_LINES + 1) * 2 + 8);
    // MAX_LINES - 1 empty lines, then last and over, make one line more than allowed.
    for (int32_t i = 0; i < MAX_LINES - 1; ++i)
        bytes += "\r\n";
    bytes += "last\r\nover\r\n";
    writeBytes(path(), bytes);
    try {
        test::openFile(store, path());
        FAIL() << "one line too many";
    } catch (const FileEditorException& e) {
        EXPECT_EQ(e.cause(), FileEditorException::tooManyLines);
    }
    // The first MAX_LINES lines are kept, ending with last; over is dropped.
    EXPECT_EQ(store.count(), MAX_LINES);
    EXPECT_EQ(store.line(MAX_LINES - 1), "last");
    EXPECT_TRUE(store.modified);
}

TEST_F(LoadSaveTest, UnmodifiedStoreIsNotWrittenUnlessForced) {
    // The store is neither modified nor forced, so the save succeeds without creating the file.
    EXPECT_TRUE(store.save(path(), false));
    EXPECT_FALSE(test::fileExists(path()));
    EXPECT_TRUE(store.save(path(), true));
    EXPECT_EQ(readBytes(path()), "\n");  // new text ends its lines with LF
    EXPECT_EQ(store.fileState, FileState::readWrite);
}

TEST_F(LoadSaveTest, SaveKeepsPermissionsAndWritesThroughLinks) {
    writeBytes(path("real.txt"), "old\r\n");
    chmod(path("real.txt").c_str(), 0640);
    // link.txt is a symbolic link to real.txt in the same folder.
    ASSERT_EQ(symlink("real.txt", path("link.txt").c_str()), 0);
    ASSERT_TRUE(test::openFile(store, path("link.txt")));
    test::setLines(store, {"new"});
    store.modified = true;
    // modified was set by hand, so this unforced save writes.
    ASSERT_TRUE(store.save(path("link.txt"), false));
    struct stat st;
    ASSERT_EQ(lstat(path("link.txt").c_str(), &st), 0);
    // The link itself is still a link after the save.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(path("real.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The text went to the link's target, with the CR LF ends it was loaded with.
    EXPECT_EQ(readBytes(path("real.txt")), "new\r\n");
    EXPECT_FALSE(store.modified);
    // No temporary or backup file is left beside the two names.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"link.txt", "real.txt"}));

    // A new file gets the usual permissions.
    const mode_t mask = umask(022);
    ASSERT_TRUE(store.save(path("fresh.txt"), true));
    umask(mask);
    ASSERT_EQ(stat(path("fresh.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(LoadSaveTest, HardLinkedFileIsWrittenInPlace) {
    writeBytes(path("a.txt"), "old\r\n");
    // b.txt is a second name for the same file.
    ASSERT_EQ(link(path("a.txt").c_str(), path("b.txt").c_str()), 0);
    ASSERT_TRUE(test::openFile(store, path("a.txt")));
    test::setLines(store, {"new"});
    ASSERT_TRUE(store.save(path("a.txt"), true));
    // The new text shows under the other name too, so the file was rewritten in place rather than
    // replaced by another.
    EXPECT_EQ(readBytes(path("b.txt")), "new\r\n");
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(LoadSaveTest, FullDiskNeverDestroysTheOldFile) {
    const std::string old = "precious\r\n";
    writeBytes(path("a.txt"), old);
    writeBytes(path("linked.txt"), old);
    ASSERT_EQ(link(path("linked.txt").c_str(), path("other-name.txt").c_str()), 0);
    // 2000 lines of 100 bytes come to over 200000 bytes with their ends, far past the 50000-byte
    // limit.
    Lines big(2000, std::string(100, 'z'));
    test::setLines(store, big);
    store.modified = true;
    {
        test::FileSizeLimit limit(50000);
        EXPECT_FALSE(store.save(path("a.txt"), true));       // replaced by rename
        EXPECT_FALSE(store.save(path("linked.txt"), true));  // written in place from a backup
        EXPECT_FALSE(store.save(path("new-file.txt"), true));
    }
    // All three saves failed, yet both old files keep their bytes.
    EXPECT_EQ(readBytes(path("a.txt")), old);
    EXPECT_EQ(readBytes(path("linked.txt")), old);
    // No partial new-file.txt and no leftover backup or temporary file remain.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"a.txt", "linked.txt", "other-name.txt"}));
    // A failed save leaves the store modified.
    EXPECT_TRUE(store.modified);
}

TEST_F(LoadSaveTest, SaveIntoAMissingFolderFails) {
    EXPECT_FALSE(store.save(path("no/such/folder.txt"), true));
}

}  // namespace
}  // namespace qdx
