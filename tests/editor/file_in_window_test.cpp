// A file's life in a window: loading with every failure told, saving, closing, the walks over windows.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

// The scratch folder gets a file with one 5000-character line, a subfolder and a FIFO. A missing
// path opens as a named new file with no message. The long line opens split into three lines and
// is reported under "File Modified". The folder and the pipe are refused under "Open File" and
// leave an untitled window.
TEST(FileInWindow, LoadingTellsWhatWentWrong) {
    EditorHarness h;
    const std::string dir = h.env.scratch.path();
    test::writeBytes(dir + "/long.txt", std::string(5000, 'x') + "\r\n");
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        std::string text, caption, title;
        int32_t lines;
        bool named;  // the window names the file (and so may save over it)
    };
    // What could not be read at all leaves an untitled window, unmodified: nothing claims the path.
    const Case cases[] = {
        {"a missing file", dir + "/absent.txt", "", "", "New File - " + dir + "/absent.txt", 1, true},
        {"a long line", dir + "/long.txt", dir + "/long.txt\n1 line was too long\nand has been split.",
         "File Modified", dir + "/long.txt", 3, true},
        {"a folder", dir + "/folder", dir + "/folder\nis a folder, not a file.", "Open File", "Untitled", 1,
         false},
        {"a pipe", dir + "/pipe", dir + "/pipe\nis not a regular file.", "Open File", "Untitled", 1, false},
    };
    // Each case opens in a new window with its own port, so the messages and title checked come
    // from this open alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingPort port;
        FileEditor ed(*h.shared, port, h.env.temp);
        ed.openAt(c.path, 0, 0);
        // An empty expected text means no message at all was shown.
        if (c.text.empty()) {
            EXPECT_TRUE(port.messages.empty());
        } else {
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_EQ(port.messages[0].text, c.text);
            EXPECT_EQ(port.messages[0].caption, c.caption);
        }
        EXPECT_EQ(port.title, c.title);
        EXPECT_EQ(ed.store.count(), c.lines);
        EXPECT_EQ(ed.fileName, c.named ? c.path : "");
        // Only the unnamed cases are checked as unmodified. The split long line is a change, as
        // its "File Modified" caption shows.
        if (!c.named) {
            EXPECT_FALSE(ed.store.modified);
        }
    }
}

// 2 × (MAX_LINES + 1) line breaks are more lines than the limit. The store keeps exactly
// MAX_LINES, and the message is captioned with the path.
TEST(FileInWindow, TooManyLinesAreTruncatedAndSaid) {
    EditorHarness h;
    const std::string path = h.env.scratch.file("huge.txt");
    test::writeBytes(path, std::string(size_t(MAX_LINES + 1) * 2, '\n'));
    h.ed.openAt(path, 0, 0);
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "File exceeds maximum\nline limit.\nEditor file truncated.");
    EXPECT_EQ(h.port.messages[0].caption, path);
    EXPECT_EQ(h.ed.store.count(), MAX_LINES);
    EXPECT_FALSE(h.ed.store.modified);  // closing must not invite a save that cuts the file short
}

// The path's "sub/.." is resolved: the title and the file written both use scratch/new.txt, and
// the missing folder "sub" is never needed.
TEST(FileInWindow, ANewFileIsCreatedByItsFirstSave) {
    EditorHarness h;
    const std::string path = h.env.scratch.file("sub/../new.txt");
    h.ed.openAt(path, 0, 0);
    EXPECT_EQ(h.port.title, "New File - " + h.env.scratch.file("new.txt"));
    h.press("hello");
    EXPECT_TRUE(h.ed.saveFile());
    EXPECT_EQ(test::readBytes(h.env.scratch.file("new.txt")), "hello\n");  // LF, as this system's programs
    EXPECT_EQ(h.port.title, h.env.scratch.file("new.txt"));
    EXPECT_FALSE(h.ed.store.modified);
    EXPECT_FALSE(h.ed.lineDirty);

    // An untitled window's text likewise.
    test::RecordingPort port;
    FileEditor untitled(*h.shared, port, h.env.temp);
    test::pressKeys(untitled, "a<CR>b");
    // saveAsPath is the name the Save As dialog returns, so the untitled window's save goes ahead.
    port.saveAsPath = h.env.scratch.file("untitled.txt");
    EXPECT_TRUE(untitled.saveFile());
    EXPECT_EQ(test::readBytes(h.env.scratch.file("untitled.txt")), "a\nb\n");

    // Saved without a change, a new file is made all the same: the title never names a missing file.
    test::RecordingPort port2;
    // An untouched new file still saves as one empty line, "\n", and the title loses its "New
    // File" prefix.
    FileEditor untouched(*h.shared, port2, h.env.temp);
    untouched.openAt(h.env.scratch.file("empty.txt"), 0, 0);
    EXPECT_TRUE(untouched.saveFile());
    EXPECT_EQ(test::readBytes(h.env.scratch.file("empty.txt")), "\n");
    EXPECT_EQ(port2.title, h.env.scratch.file("empty.txt"));
}

// The file and its folder are removed after loading, so the save has nowhere to go. The window
// stays modified and keeps "new " typed before "old", now in the store.
TEST(FileInWindow, AFailedSaveSaysSoAndKeepsTheText) {
    EditorHarness h;
    const std::string folder = h.env.scratch.file("gone");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/f.txt";
    test::writeBytes(path, "old\r\n");
    h.ed.openAt(path, 0, 0);
    h.press("new ");
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rmdir(folder.c_str()), 0);  // nowhere left to write the file
    EXPECT_FALSE(h.ed.saveFile());
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, "Unable to save file\n" + path);
    EXPECT_EQ(h.port.messages[0].caption, "File I/O Error");
    EXPECT_EQ(h.port.messages[0].icon, Icon::warning);
    EXPECT_TRUE(h.ed.store.modified);
    EXPECT_EQ(h.ed.store.line(0), "new old");
}

// A file we may read but not write keeps its "Read Only" title and is never saved over; one we may
// write but not read leaves an untitled window, so that a save asks for a name.
TEST(FileInWindow, FilesWeMayNotReadOrWriteAreNeverSavedOver) {
    test::ScratchDir scratch;
    // Open to every user, so the body can reach the folder whatever user it runs as.
    ASSERT_EQ(chmod(scratch.path().c_str(), 0777), 0);
    const std::string readOnly = scratch.file("ro.txt"), writeOnly = scratch.file("wo.txt");
    test::writeBytes(readOnly, "text\r\n");
    test::writeBytes(writeOnly, "hidden\r\n");
    // The files belong to the user the body runs as.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(readOnly.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(writeOnly.c_str(), 65534, 65534), 0);
    }
    // 0444 lets anyone read and no one write; 0200 lets only the owner write and no one read.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(chmod(writeOnly.c_str(), 0200), 0);
    // The body's checks are collected into ok and returned, rather than made with EXPECT inside
    // it.
    EXPECT_TRUE(test::runUnprivileged([&] {
        EditorHarness h;
        h.ed.openAt(writeOnly, 0, 0);
        // A file that cannot be read is reported with just its path, as Access Denied with the
        // information icon, and opens as an empty untitled window.
        bool ok = h.port.messages.size() == 1 && h.port.messages[0].text == writeOnly &&
                  h.port.messages[0].caption == "Access Denied" &&
                  h.port.messages[0].icon == Icon::information && h.port.title == "Untitled" &&
                  h.ed.fileName.empty() && h.ed.store.count() == 1;
        h.press("typed");
        ok = ok && !h.ed.saveFile() && h.port.saveAsAsked.size() == 1;  // Save As, cancelled
        test::RecordingPort port;
        FileEditor ro(*h.shared, port, h.env.temp);
        ro.openAt(readOnly, 0, 0);
        ok = ok && port.title == "Read Only - " + readOnly;
        test::pressKeys(ro, "x");
        // The read-only file's save fails with a message, and the title still says Read Only.
        ok = ok && !ro.saveFile() && port.messages.size() == 1 &&
             port.messages[0].text == "Unable to save file\n" + readOnly;
        return ok && port.title == "Read Only - " + readOnly;
    }));
    EXPECT_EQ(test::readBytes(readOnly), "text\r\n");
    // The write-only file is made readable again so its unchanged contents can be checked.
    chmod(writeOnly.c_str(), 0600);
    EXPECT_EQ(test::readBytes(writeOnly), "hidden\r\n");
}

// Each queryClose takes its answer from the port's queue. Cancel keeps the window open, No closes
// it without writing, and Yes saves, then closes.
TEST(FileInWindow, QueryCloseAsksAboutModifiedWindows) {
    EditorHarness h;
    const std::string path = h.env.scratch.file("q.txt");
    h.ed.openAt(path, 0, 0);
    EXPECT_TRUE(h.ed.queryClose());  // unmodified: no question
    EXPECT_TRUE(h.port.messages.empty());
    h.press("x");
    h.port.answers = {Answer::cancel};
    EXPECT_FALSE(h.ed.queryClose());
    EXPECT_EQ(h.port.messages.back().text, "New File - " + path + "\nis modified.  Save changes?");
    EXPECT_EQ(h.port.messages.back().caption, "Close Window");
    h.port.answers = {Answer::no};
    EXPECT_TRUE(h.ed.queryClose());
    EXPECT_FALSE(test::fileExists(path));
    h.port.answers = {Answer::yes};
    EXPECT_TRUE(h.ed.queryClose());
    EXPECT_EQ(test::readBytes(path), "x\n");

    // An untitled window asks for a name; cancelling the dialog keeps it open without another word.
    test::RecordingPort port;
    // With no saveAsPath set, the Save As dialog, offered an empty name, is cancelled. queryClose
    // returns false, and the close question stays the only message. Once a path is given, the save
    // names the window and puts the file at the front of the recent list.
    FileEditor untitled(*h.shared, port, h.env.temp);
    untitled.createUntitled();
    EXPECT_EQ(port.title, "Untitled");
    test::pressKeys(untitled, "y");
    port.answers = {Answer::yes};
    EXPECT_FALSE(untitled.queryClose());
    EXPECT_EQ(port.saveAsAsked, std::vector<std::string>{""});
    EXPECT_EQ(port.messages.size(), 1u);
    port.answers = {Answer::yes};
    port.saveAsPath = h.env.scratch.file("named.txt");
    EXPECT_TRUE(untitled.queryClose());
    EXPECT_EQ(untitled.fileName, h.env.scratch.file("named.txt"));
    EXPECT_EQ(h.shared->mruList.front(), h.env.scratch.file("named.txt"));
}

TEST(FileInWindow, ReloadReadsTheFileAgain) {
    EditorHarness h;
    const std::string path = h.env.scratch.file("r.txt");
    test::writeBytes(path, "one\ntwo\nthree\n");
    h.ed.openAt(path, 2, 0);
    test::writeBytes(path, "ONE\nTWO\n");
    h.shared->prefs.confirmRefresh = true;
    h.port.answers = {Answer::no};
    h.ed.reloadFile();
    EXPECT_EQ(h.ed.store.line(0), "one");
    h.ed.reloadFile();
    EXPECT_EQ(test::linesOf(h.ed.store), (std::vector<std::string>{"ONE", "TWO"}));
    EXPECT_EQ(h.ed.caret, TextPos(0, 1));  // the old caret line, clamped
    EXPECT_EQ(h.port.messages.back().text, "Reload file from disk?");
}

// Loading and reloading tell of replaced NULs and split lines alike, one in the singular.
TEST(FileInWindow, ReloadingTellsOfReplacedNulsAndSplitLinesAsLoadingDoes) {
    // Loading prefixes the message with the path. Reloading gives the bare message, captioned
    // "File Modified" with the information icon.
    const std::string longLine(3000, 'x');
    struct Case {
        const char* name;
        std::string bytes, message;
    };
    const Case cases[] = {
        {"one NUL", std::string("a\0b\r\n", 5),
         "1 NUL character was found\nand has been replaced by a blank."},
        {"two NULs", std::string("\0\0\r\n", 4),
         "2 NUL characters were found\nand have been replaced by blanks."},
        {"one long line", longLine + "\n", "1 line was too long\nand has been split."},
        {"two long lines", longLine + "\n" + longLine + "\n", "2 lines were too long\nand have been split."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        const std::string path = h.env.scratch.file("odd.txt");
        test::writeBytes(path, c.bytes);
        h.ed.openAt(path, 0, 0);
        ASSERT_EQ(h.port.messages.size(), 1u);
        EXPECT_EQ(h.port.messages[0].text, path + "\n" + c.message);
        h.port.messages.clear();
        h.ed.reloadFile();
        ASSERT_EQ(h.port.messages.size(), 1u);
        EXPECT_EQ(h.port.messages[0].text, c.message);
        EXPECT_EQ(h.port.messages[0].caption, "File Modified");
        EXPECT_EQ(h.port.messages[0].icon, Icon::information);
    }
}

TEST(FileInWindow, OpeningAtALineClampsItAsUnsigned) {
    EditorHarness h;
    const std::string path = h.env.scratch.file("lines.txt");
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "  line\n";
    test::writeBytes(path, text);
    h.ed.openAt(path, 500, -1);
    EXPECT_EQ(h.ed.caret, TextPos(2, 99));  // on the first non-blank of the last line
    EXPECT_EQ(h.ed.topLine, 99);
}

// With the second window minimized, the next window after third is the harness's own, and after
// that it wraps back to third. Once third is minimized too, no other window is left and the result
// is null.
TEST(FileInWindow, SaveAllAndTheNextWindow) {
    EditorHarness h;
    test::RecordingPort p2, p3;
    FileEditor second(*h.shared, p2, h.env.temp), third(*h.shared, p3, h.env.temp);
    // The list is newest first: third, second, the harness's own.
    ASSERT_EQ(h.shared->editors().front(), &third);
    p2.minimized = true;
    EXPECT_EQ(nextEditor(*h.shared, &third), &h.ed);
    EXPECT_EQ(nextEditor(*h.shared, &h.ed), &third);
    p3.minimized = true;
    EXPECT_EQ(nextEditor(*h.shared, &h.ed), nullptr);

    p2.minimized = p3.minimized = false;
    second.openAt(h.env.scratch.file("a.txt"), 0, 0);
    third.openAt(h.env.scratch.file("b.txt"), 0, 0);
    test::pressKeys(second, "a");
    test::pressKeys(third, "b");
    // The harness's untitled window makes saveAllFiles return false, yet both named windows are
    // still written.
    EXPECT_TRUE(saveAllFiles(*h.shared) == false);  // the harness's untitled window: Save As cancelled
    EXPECT_EQ(test::readBytes(h.env.scratch.file("b.txt")), "b\n");
    EXPECT_EQ(test::readBytes(h.env.scratch.file("a.txt")), "a\n");
}

// Seven names leave the newest six, so "/f0" is dropped. "/x/../f3" resolves to "/f3", which moves
// to the front instead of being added twice, and the list stays at six.
TEST(FileInWindow, RecentFilesKeepSixNewestFirst) {
    EditorHarness h;
    for (int i = 0; i < 7; ++i)
        h.shared->addRecentFile("/f" + std::to_string(i));
    EXPECT_EQ(h.shared->mruList, (std::vector<std::string>{"/f6", "/f5", "/f4", "/f3", "/f2", "/f1"}));
    h.shared->addRecentFile("/x/../f3");
    EXPECT_EQ(h.shared->mruList.front(), "/f3");
    EXPECT_EQ(h.shared->mruList.size(), 6u);
}

}  // namespace
}  // namespace qdx
