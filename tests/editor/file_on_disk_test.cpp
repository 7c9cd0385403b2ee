// The window's file on disk: changes by other programs, files not read completely, and a refresh that
// takes the new text only when it read all of it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/fault.h"
#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;
using test::linesOf;
using Lines = std::vector<std::string>;

const char kChangedSave[] = " has been changed on disk by another program. Save anyway?";
const char kChangedReload[] =
    " has been changed on disk by another program. Reload it and lose the changes made here?";

class FileOnDisk : public ::testing::Test {
protected:
    FileOnDisk() { h.shared->prefs.confirmRefresh = true; }
    // Another program rewrites the file (a new size, so the change shows whatever the clock says).
    void rewrite(const std::string& bytes) { test::writeBytes(path, bytes); }
    std::string text() const { return h.text(); }

    EditorHarness h;
    std::string path = h.env.scratch.file("f.txt");
};

// Save asks before it overwrites what another program wrote since the window read the file.
TEST_F(FileOnDisk, SavingOverAChangedFileAsksFirst) {
    test::writeBytes(path, "one\r\n");
    h.ed.openAt(path, 0, 0);
    h.press("mine ");
    EXPECT_TRUE(h.ed.saveFile());  // nothing changed on disk: no question
    EXPECT_TRUE(h.port.messages.empty());
    h.press("more ");
    rewrite("the other program's text\r\n");
    h.port.answers = {Answer::no};
    EXPECT_FALSE(h.ed.saveFile());
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, path + kChangedSave);
    EXPECT_EQ(h.port.messages[0].caption, "File Changed");
    EXPECT_EQ(h.port.messages[0].buttons, Buttons::yesNoDefaultNo);
    EXPECT_EQ(test::readBytes(path), "the other program's text\r\n");
    EXPECT_EQ(text(), "mine more |one");  // the window as it was
    EXPECT_TRUE(h.ed.store.modified || h.ed.lineDirty);

    // Closing and answering Yes to "Save changes?" meets the same question; No keeps the window open.
    h.port.answers = {Answer::yes, Answer::no};
    EXPECT_FALSE(h.ed.queryClose());
    EXPECT_EQ(h.port.messages.back().text, path + kChangedSave);

    h.port.answers = {Answer::yes};
    EXPECT_TRUE(h.ed.saveFile());
    EXPECT_EQ(test::readBytes(path), "mine more one\r\n");
    h.press("x");
    h.port.messages.clear();
    EXPECT_TRUE(h.ed.saveFile());  // the window's own save is no change by another program
    EXPECT_TRUE(h.port.messages.empty());
}

// Coming to the front, an unmodified window takes a changed file at once (no "Reload file from disk?"),
// keeping the caret's line; a modified one asks, once per change.
TEST_F(FileOnDisk, AnActivatedWindowOffersAChangedFileOncePerChange) {
    test::writeBytes(path, "a\r\nb\r\nc\r\n");
    h.ed.openAt(path, 1, 0);
    h.ed.checkDiskChange();
    EXPECT_TRUE(h.port.messages.empty());
    rewrite("A\r\nB\r\nC\r\nD\r\n");
    h.ed.checkDiskChange();
    EXPECT_EQ(linesOf(h.ed.store), (Lines{"A", "B", "C", "D"}));
    EXPECT_EQ(h.ed.caret.line, 1);
    EXPECT_TRUE(h.port.messages.empty());

    h.press("x");
    rewrite("1\r\n2\r\n");
    h.port.answers = {Answer::no};
    h.ed.checkDiskChange();
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].text, path + kChangedReload);
    EXPECT_EQ(h.port.messages[0].buttons, Buttons::yesNoDefaultNo);
    EXPECT_EQ(text(), "A\nx|B\nC\nD");
    h.ed.checkDiskChange();  // the same change is not offered again
    EXPECT_EQ(h.port.messages.size(), 1u);

    rewrite("one\r\ntwo\r\nthree\r\n");
    h.port.answers = {Answer::yes};
    h.ed.checkDiskChange();
    EXPECT_EQ(h.port.messages.size(), 2u);
    EXPECT_EQ(linesOf(h.ed.store), (Lines{"one", "two", "three"}));
    EXPECT_FALSE(h.ed.store.modified);

    // A file that is gone has nothing to offer.
    ASSERT_EQ(unlink(path.c_str()), 0);
    h.ed.checkDiskChange();
    EXPECT_EQ(h.port.messages.size(), 2u);
    EXPECT_EQ(linesOf(h.ed.store), (Lines{"one", "two", "three"}));
}

// A file the window could not read completely is never saved over unasked: the failure does not mark
// the window modified, and a save says what it would do, No being the default.
TEST_F(FileOnDisk, AFileNotReadCompletelyIsNotSavedOverUnasked) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "x\r\n";
    test::writeBytes(path, bytes);
    struct Case {
        const char* name;
        std::function<void()> open;
        std::string shown;  // the lines the window shows, as the question counts them
    };
    const Case cases[] = {
        {"temporary disk full",
         [&] {
             fault::WriteFault full(0);
             h.ed.openAt(path, 0, 0);
         },
         "1 line"},
        {"out of memory",
         [&] {
             fault::AllocationFault none(2);  // the records for the first 360 lines only
             h.ed.openAt(path, 0, 0);
         },
         "360 lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.ed.fileName.clear();
        c.open();
        EXPECT_FALSE(h.ed.store.modified);
        h.port.messages.clear();
        EXPECT_TRUE(h.ed.queryClose());  // no "Save changes?"
        EXPECT_TRUE(h.port.messages.empty());
        h.port.answers = {Answer::no};
        EXPECT_FALSE(h.ed.saveFile());
        ASSERT_EQ(h.port.messages.size(), 1u);
        EXPECT_EQ(h.port.messages[0].text,
                  path + " was not read completely. Saving replaces the file with the " + c.shown +
                      " shown. Save anyway?");
        EXPECT_EQ(h.port.messages[0].buttons, Buttons::yesNoDefaultNo);
        EXPECT_EQ(test::readBytes(path), bytes);
        // Save As to the same file asks as well; to another name it does not.
        h.port.saveAsPath = path;
        h.port.answers = {Answer::no};
        EXPECT_FALSE(h.ed.saveFileAs());
        EXPECT_EQ(test::readBytes(path), bytes);
        EXPECT_EQ(h.port.messages.size(), 2u);
    }
    h.port.answers = {Answer::yes};
    EXPECT_TRUE(h.ed.saveFile());  // knowingly
    EXPECT_EQ(test::readBytes(path).size(), 360u * 3);
}

// The window's text, undo log and marks as they were, to compare after a refresh that failed.
struct WindowText {
    Lines lines;
    int32_t undoRecords;
    TextPos markA;
    explicit WindowText(const FileEditor& ed)
        : lines(linesOf(ed.store)), undoRecords(ed.store.undoLog().count()), markA(ed.store.marks[0]) {}
    bool operator==(const WindowText& o) const {
        return lines == o.lines && undoRecords == o.undoRecords && markA == o.markA;
    }
};

// A refresh that fails midway (memory, the temporary disk) keeps the window's text exactly: the n-th
// failure point is tried for every n, each in a window with a change to undo and a mark, until the
// refresh has no n-th point left.
TEST(FileRefresh, IsAllOrNothing) {
    Lines fresh;
    std::string bytes;
    // Short lines, more than the first sizing of the records expects: more places to fail.
    for (int i = 0; i < 100000; ++i) {
        fresh.push_back("n" + std::to_string(i));
        bytes += fresh.back() + "\r\n";
    }
    for (const bool memory : {true, false}) {
        SCOPED_TRACE(memory ? "memory" : "temporary disk");
        bool pending = false;
        int n = 0;
        for (; n < 1000 && !pending; ++n) {
            SCOPED_TRACE(n);
            EditorHarness h;
            const std::string path = h.env.scratch.file("f.txt");
            test::writeBytes(path, "old one\r\nold two\r\n");
            h.ed.openAt(path, 0, 0);
            h.press("<CR>");  // a change to undo
            h.ed.commitLine();
            h.ed.store.marks[0] = TextPos(1, 1);
            const WindowText before(h.ed);
            test::writeBytes(path, bytes);
            h.port.messages.clear();
            {
                std::optional<fault::AllocationFault> noMemory;
                std::optional<fault::WriteFault> diskFull;
                if (memory) {
                    noMemory.emplace(n);
                } else {
                    diskFull.emplace(n);
                }
                h.ed.reloadFile();
                pending = memory ? fault::allocationArmed() : fault::writeArmed();
            }
            h.ed.store.checkInvariants();
            if (linesOf(h.ed.store) == fresh) {
                EXPECT_FALSE(h.ed.store.modified);
                EXPECT_EQ(h.ed.store.undoLog().count(), 0);
                continue;
            }
            EXPECT_FALSE(pending);
            EXPECT_TRUE(WindowText(h.ed) == before);
            ASSERT_EQ(h.port.messages.size(), 1u);
            EXPECT_EQ(h.port.messages[0].caption, memory ? "Out Of Memory" : "TEMP Full");
        }
        EXPECT_TRUE(pending);
        EXPECT_GT(n, 2);
    }
}

// A refresh that cannot take the whole file says so truthfully: the window keeps its text.
TEST(FileRefresh, AFileItCannotTakeLeavesTheTextAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        const char* caption;  // empty: the path
        const char* text;
    };
    const Case cases[] = {
        {"past the line limit",
         [](const std::string& path) { test::writeBytes(path, std::string(MAX_LINES + 1, '\n')); }, "Error",
         "File exceeds maximum\nline limit.\nThe window keeps its text."},
        {"a folder now",
         [](const std::string& path) {
             ASSERT_EQ(unlink(path.c_str()), 0);
             ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
         },
         "Open File", "\nis a folder, not a file."},
        {"gone", [](const std::string& path) { ASSERT_EQ(unlink(path.c_str()), 0); }, "Error",
         "\nis no longer on the disk.\nThe window keeps its text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        const std::string path = h.env.scratch.file("f.txt");
        test::writeBytes(path, "old one\nold two\n");
        h.ed.openAt(path, 0, 0);
        const WindowText before(h.ed);
        c.change(path);
        h.port.messages.clear();
        h.ed.reloadFile();
        EXPECT_TRUE(WindowText(h.ed) == before);
        ASSERT_EQ(h.port.messages.size(), 1u);
        EXPECT_EQ(h.port.messages[0].caption, c.caption);
        EXPECT_NE(h.port.messages[0].text.find(c.text), std::string::npos) << h.port.messages[0].text;
    }
}

}  // namespace
}  // namespace qdx
