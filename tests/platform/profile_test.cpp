/*
 * Tests the settings file in two layers. ProfileText holds a file's bytes in memory, looks
 * sections and keys up without regard to case, and edits only the lines a set or remove touches,
 * so untouched text comes back byte for byte. ProfileFile loads such a text from a path and saves
 * it back, with readString, readInt, writeString and removeKey on top; a load followed by any
 * number of in-memory edits is written by one save. Writes make missing folders, replace the file
 * rather than rewrite it where it stands, keep its mode and any link to it, and are refused for
 * paths that are not a writable regular file.
 */
#include "platform/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "support/temp_env.h"

namespace qdx {
namespace {

using test::namesIn;
using test::readBytes;
using test::ScratchDir;
using test::visible;
using test::writeBytes;

// Permission bits only, with setuid, setgid and sticky included; a path stat cannot reach gives 0,
// which matches none of the modes expected.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ProfileText, UnchangedTextComesBackByteForByte) {
    // The inputs are odd on purpose: mixed CR LF and LF, a byte order mark, an unclosed header,
    // tabs around the equals sign, lone CRs and no final line break. The last string is built with
    // length 9 so that its NUL byte and the bytes after it stay in.
    const std::string cases[] = {
        "",
        "\n",
        "[A]\nk=1",
        "[A]\r\nk = 1 \r\n; note\r\n\r\n[B]\r\nno value\r\n",
        "[A]\r\nk=1\nj=2\r\n",
        "\xEF\xBB\xBF[A]\nk=1\n",
        "before=any section\n[A\nk=v\n  [ B ]  trailing\n\tx\t=\ty\t\n",
        "a\rb\n\r\n\r\n",
        std::string("[A]\nk=\0v\n", 9),
    };
    for (const std::string& bytes : cases) {
        ProfileText text(bytes);
        EXPECT_EQ(visible(text.bytes()), visible(bytes));
        // changed() is false for a text that no set or remove has touched.
        EXPECT_FALSE(text.changed());
    }
    // Nor does saving an unchanged text alter the file.
    ScratchDir dir;
    // A comment, CR LF ends, a blank after the value and no final line break, all of which a save
    // of the unchanged text must reproduce.
    std::string original = "; kept\r\n[Quendrix Lite]\r\nTab Width = 4 \r\n[Other]\r\nx";
    writeBytes(dir.file("p.ini"), original);
    ProfileFile file(dir.file("p.ini"));
    auto loaded = file.load();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(file.save(*loaded));
    EXPECT_EQ(visible(readBytes(dir.file("p.ini"))), visible(original));
}

TEST(ProfileText, LooksUpSectionsAndKeysWithoutRegardToCase) {
    ProfileText text(
        "; comment=not a key\n"
        "top=before any section\n"
        "[Quendrix Lite]\n"
        "  Tab Width =  4  \n"
        "Empty=\n"
        "eq=a=b\n"
        "no equals sign\n"
        "# hash=comment\n"
        "dup=first\n"
        "dup=second\n"
        "[ other ]\n"
        "x=1\n"
        "[QUENDRIX lite]\n"
        "late=second section of the same name\n");
    // Keys and values are trimmed of blanks, and the value runs from the first equals sign, so eq
    // reads "a=b". An empty value is "", while a line without an equals sign, or one starting with
    // ; or #, is no key at all. The first of two equal keys wins. Keys before any header belong to
    // no section, not even the empty name. A later header of the same name, spelt in another case,
    // is searched too.
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"Quendrix Lite", "Tab Width", "4"},
        {"quendrix LITE", "TAB WIDTH", "4"},
        {"Quendrix Lite", "Empty", ""},
        {"Quendrix Lite", "eq", "a=b"},
        {"Quendrix Lite", "no equals sign", std::nullopt},
        {"Quendrix Lite", "# hash", std::nullopt},
        {"Quendrix Lite", "dup", "first"},
        {"Quendrix Lite", "x", std::nullopt},
        {"Quendrix Lite", "top", std::nullopt},
        {"Quendrix Lite", "late", "second section of the same name"},
        {"Other", "X", "1"},
        {"", "top", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text.value(c.section, c.key), c.value) << c.section << " / " << c.key;

    // A byte order mark before the first header does not hide that section.
    EXPECT_EQ(ProfileText("\xEF\xBB\xBF[A]\r\nk=1\r\n").value("a", "K"), "1");
}

TEST(ProfileText, WritesInPlaceOrAtTheEndOfTheSection) {
    // A key that is found is rewritten on its own line, keeping its spelling and the text up to
    // its value and dropping the trailing blanks; only the first of two duplicates changes. A new
    // key goes after the section's last key, ahead of any comment or blank line that follows, in
    // the first section of that name. A new section is appended after one blank line (none in an
    // empty file) with the file's own line ending, and a missing final line end is supplied first.
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"in place, keeping spelling", "[quendrix LITE]\nTAB width = 4  \n", "Quendrix Lite", "Tab Width",
         "8", "[quendrix LITE]\nTAB width = 8\n"},
        {"first of two", "[A]\nd=1\nd=2\n", "A", "D", "3", "[A]\nd=3\nd=2\n"},
        {"empty value", "[A]\nk=\n", "A", "k", "x", "[A]\nk=x\n"},
        {"to empty", "[A]\nk=x\n", "A", "k", "", "[A]\nk=\n"},
        {"after the section's last key", "[A]\nk=1\n; note\n\n[B]\nz=0\n", "a", "New", "v",
         "[A]\nk=1\nNew=v\n; note\n\n[B]\nz=0\n"},
        {"into an empty section", "[A]\n[B]\n", "A", "k", "1", "[A]\nk=1\n[B]\n"},
        {"into the first of two sections", "[A]\nk=1\n[B]\n[a]\nj=2\n", "A", "n", "3",
         "[A]\nk=1\nn=3\n[B]\n[a]\nj=2\n"},
        {"new section", "[A]\nk=1\n", "B", "k", "2", "[A]\nk=1\n\n[B]\nk=2\n"},
        {"new section after a blank line", "[A]\nk=1\n\n", "B", "k", "2", "[A]\nk=1\n\n[B]\nk=2\n"},
        {"empty file", "", "A", "k", "1", "[A]\nk=1\n"},
        {"CR LF file", "[A]\r\nk=1\r\n", "A", "j", "2", "[A]\r\nk=1\r\nj=2\r\n"},
        {"no final line break", "[A]\nk=1", "A", "j", "2", "[A]\nk=1\nj=2\n"},
        {"no final CR LF", "[A]\r\nk=1", "B", "j", "2", "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n"},
        {"ignores keys outside the section", "top=1\n[A]\n", "A", "top", "2", "top=1\n[A]\ntop=2\n"},
    };
    for (const auto& c : cases) {
        ProfileText text(c.before);
        EXPECT_TRUE(text.set(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(visible(text.bytes()), visible(c.after)) << c.name;
        EXPECT_TRUE(text.changed()) << c.name;
    }

    // The trimmed value 1 already matches, with the key spelt in another case, so the set succeeds
    // but the bytes and changed() stay as they were.
    ProfileText same("[A]\nk = 1 \n");
    EXPECT_TRUE(same.set("A", "K", "1"));
    EXPECT_FALSE(same.changed());
    EXPECT_EQ(same.bytes(), "[A]\nk = 1 \n");
}

TEST(ProfileText, RefusesWhatWouldNotReadBackAsItself) {
    // Each rejected name or value would read back as another line, section or key: an equals sign
    // or line break in a key, blanks at its ends, a leading [, ; or #, an empty key or section, a
    // ] or a leading blank in the section, a CR or LF in the value.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "a=b", "1"}, {"A", " k", "1"},   {"A", "k ", "1"},   {"A", "", "1"},   {"A", "[k", "1"},
        {"A", ";k", "1"},  {"A", "#k", "1"},   {"A", "k\n", "1"},  {"A]", "k", "1"}, {"", "k", "1"},
        {" A", "k", "1"},  {"A", "k", "a\nb"}, {"A", "k", "a\rb"},
    };
    for (const auto& c : cases) {
        ProfileText text("[A]\nk=0\n");
        EXPECT_FALSE(text.set(c.section, c.key, c.value)) << visible(c.section) << " " << visible(c.key);
        // A refused set leaves both the bytes and changed() alone.
        EXPECT_EQ(text.bytes(), "[A]\nk=0\n");
        EXPECT_FALSE(text.changed());
    }
}

TEST(ProfileText, RemovesEveryLineOfTheKey) {
    // Both [A] and [a] are searched, and every line of k in them goes, whatever its spacing or
    // case, while [B]'s k stays. The final "k=6" has no line end, so it goes and the break before
    // it is kept as j=5's.
    ProfileText text("[A]\nk=1\nK = 2\nj=3\n[B]\nk=4\n[a]\nj=5\nk=6");
    EXPECT_TRUE(text.remove("a", "k"));
    EXPECT_EQ(visible(text.bytes()), visible("[A]\nj=3\n[B]\nk=4\n[a]\nj=5\n"));
    EXPECT_EQ(text.value("A", "k"), std::nullopt);
    EXPECT_EQ(text.value("B", "k"), "4");

    // Removing an absent key reports false and marks nothing changed.
    ProfileText none("[A]\nj=3\n");
    EXPECT_FALSE(none.remove("A", "k"));
    EXPECT_FALSE(none.changed());
}

// The number is read from the start and stops at the first non-digit, so "3.9" gives 3 and "1 2"
// gives 1. A sign must touch the digits, and overflow saturates at the int32_t limits.
TEST(Profile, IntegersAreTheirLeadingDecimalNumber) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"-5", -5},
        {"+7", 7},
        {"- 5", 0},
        {"", 0},
        {"007", 7},
        {"3.9", 3},
        {"1 2", 1},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingDecimal(c.text), c.value) << c.text;

    ScratchDir dir;
    writeBytes(dir.file("p.ini"), "[S]\nn=  12abc  \nw=abc\nneg=-5\n");
    ProfileFile file(dir.file("p.ini"));
    // readInt trims the stored value first, so "  12abc  " gives 12. A value with no digits gives
    // 0, not the default; only a missing key gives the default.
    EXPECT_EQ(file.readInt("S", "n", 99), 12);
    EXPECT_EQ(file.readInt("S", "w", 99), 0);
    EXPECT_EQ(file.readInt("S", "neg", 99), -5);
    EXPECT_EQ(file.readInt("S", "absent", 99), 99);
    // Lookups ignore case here too, and the string comes back trimmed.
    EXPECT_EQ(file.readString("s", "N", "def"), "12abc");
    EXPECT_EQ(file.readString("S", "absent", "def"), "def");
}

TEST(ProfileFile, FirstWriteMakesFolderAndFile) {
    ScratchDir dir;
    const std::string folder = dir.file("config/quendrix");
    ProfileFile file(folder + "/qndrix.ini");

    // Reading or removing in a profile that does not exist gives the default, or true, and creates
    // nothing.
    EXPECT_EQ(file.readString("S", "k", "def"), "def");
    EXPECT_TRUE(file.removeKey("S", "k"));
    EXPECT_FALSE(test::fileExists(dir.file("config"))) << "neither reads nor removals make the file";

    ASSERT_TRUE(file.writeString("S", "k", "v"));
    EXPECT_EQ(readBytes(file.path()), "[S]\nk=v\n");
    // The first write creates both folders as 0700 and the file as 0600, holding just the section
    // and the key.
    EXPECT_EQ(modeOf(dir.file("config")), 0700u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(file.path()), 0600u);

    // A second write adds to the existing section and leaves no temporary file beside it.
    ASSERT_TRUE(file.writeString("S", "j", "w"));
    EXPECT_EQ(readBytes(file.path()), "[S]\nk=v\nj=w\n");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"qndrix.ini"}) << "no temporary file is left";
}

TEST(ProfileFile, RewriteReplacesTheFileAndKeepsEverythingElse) {
    ScratchDir dir;
    const std::string path = dir.file("qndrix.ini");
    writeBytes(
        path,
        "; my settings\r\n[Quendrix Lite]\r\nTab Width=4\r\nUnknown=kept\r\n\r\n[Someone Else]\r\nx=1\r\n");
    // The file gets mode 0644 and a reader opens it, both before the rewrite.
    chmod(path.c_str(), 0644);
    // A reader that has the file open meanwhile goes on seeing the whole old text.
    const std::string old = readBytes(path);
    int reader = open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ProfileFile file(path);
    ASSERT_TRUE(file.writeString("Quendrix Lite", "tab width", "8"));
    ASSERT_TRUE(file.removeKey("Quendrix Lite", "Unknown"));
    EXPECT_EQ(visible(readBytes(path)),
              visible("; my settings\r\n[Quendrix Lite]\r\nTab Width=8\r\n\r\n[Someone Else]\r\nx=1\r\n"));

    // A buffer one byte longer than the old text shows the reader still gets exactly the old bytes
    // and no more, so the file was replaced, not rewritten where it stood.
    std::string seen(old.size() + 1, '?');
    EXPECT_EQ(pread(reader, &seen[0], seen.size(), 0), static_cast<ssize_t>(old.size()));
    EXPECT_EQ(seen.substr(0, old.size()), old);
    close(reader);

    // The replacement keeps mode 0644 rather than the 0600 a new profile gets, and no temporary
    // file is left.
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"qndrix.ini"});
}

TEST(ProfileFile, ManyChangesAreOneRewrite) {
    ScratchDir dir;
    ProfileFile file(dir.file("qndrix.ini"));
    writeBytes(file.path(), "[S]\na=1\n");
    // Edits on a loaded text stay in memory until save writes them all at once: setting a and then
    // removing it leaves only b.
    auto text = file.load();
    ASSERT_TRUE(text);
    text->set("S", "a", "2");
    text->set("S", "b", "3");
    text->remove("S", "a");
    EXPECT_EQ(readBytes(file.path()), "[S]\na=1\n") << "nothing is written before the save";
    ASSERT_TRUE(file.save(*text));
    EXPECT_EQ(readBytes(file.path()), "[S]\nb=3\n");
}

TEST(ProfileFile, ALinkedProfileStaysALink) {
    ScratchDir dir;
    ASSERT_EQ(mkdir(dir.file("dotfiles").c_str(), 0700), 0);
    writeBytes(dir.file("dotfiles/qndrix.ini"), "[S]\nk=1\n");
    // The link is relative, so it resolves from the folder that holds it.
    ASSERT_EQ(symlink("dotfiles/qndrix.ini", dir.file("qndrix.ini").c_str()), 0);

    ProfileFile file(dir.file("qndrix.ini"));
    ASSERT_TRUE(file.writeString("S", "k", "2"));
    struct stat st;
    // After the write the path is still a link, the target carries the new value, and its folder
    // holds only the target.
    ASSERT_EQ(lstat(file.path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readBytes(dir.file("dotfiles/qndrix.ini")), "[S]\nk=2\n");
    EXPECT_EQ(namesIn(dir.file("dotfiles")), std::vector<std::string>{"qndrix.ini"});
}

// Settings frozen by their owner stay frozen; a link is followed only to a regular file of ours.
TEST(ProfileFile, OnlyAWritableRegularFileOfOursIsRewritten) {
    ScratchDir dir;
    const std::string frozen = dir.file("frozen.ini");
    writeBytes(frozen, "[S]\nk=1\n");
    ASSERT_EQ(chmod(frozen.c_str(), 0444), 0);
    const std::string foreign = dir.file("foreign");
    writeBytes(foreign, "root:x:0:0\n");
    const bool root = geteuid() == 0;  // only root can give a file to another user
    if (root) {
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string link;  // empty: write `frozen` itself
        std::string to;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"read-only by its owner", "", ""},
        {"a link to a read-only file", "l1.ini", frozen},
        {"a link to a folder", "l2.ini", dir.file("folder")},
        {"a link to a pipe", "l3.ini", dir.file("pipe")},
        {"a link that leads nowhere", "l4.ini", dir.file("absent")},
        {"a link to another user's file", "l5.ini", foreign, true},
    };
    // Each case must refuse the write and leave the path as it was: still a link if it was one, a
    // plain file otherwise.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other-owner case needs the chown above, so it is skipped without root.
        if (c.needsRoot && !root) continue;
        std::string path = frozen;
        if (!c.link.empty()) {
            path = dir.file(c.link);
            ASSERT_EQ(symlink(c.to.c_str(), path.c_str()), 0);
        }
        ProfileFile file(path);
        EXPECT_FALSE(file.writeString("S", "k", "2"));
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), !c.link.empty());
    }
    // Nothing was written through any link: both files are intact, the dangling link's target was
    // not created, and the folder is still empty.
    EXPECT_EQ(readBytes(frozen), "[S]\nk=1\n");
    EXPECT_EQ(readBytes(foreign), "root:x:0:0\n");
    EXPECT_FALSE(test::fileExists(dir.file("absent")));
    EXPECT_TRUE(namesIn(dir.file("folder")).empty());
}

TEST(ProfileFile, FailuresReadAsDefaultsAndLeaveFilesAlone) {
    ScratchDir dir;
    writeBytes(dir.file("plain"), "not a folder");
    ASSERT_EQ(mkdir(dir.file("folder.ini").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.ini").c_str(), 0600), 0);

    // None of these paths can hold a profile: one under a regular file, a folder, a pipe, and the
    // empty path. Reads give their defaults, writes fail, and the scratch folder ends with just
    // the three names made here.
    for (const std::string& path :
         {dir.file("plain/qndrix.ini"), dir.file("folder.ini"), dir.file("pipe.ini"), std::string()}) {
        ProfileFile file(path);
        EXPECT_EQ(file.readString("S", "k", "def"), "def") << path;
        EXPECT_EQ(file.readInt("S", "k", 7), 7) << path;
        EXPECT_FALSE(file.writeString("S", "k", "v")) << path;
    }
    EXPECT_EQ(readBytes(dir.file("plain")), "not a folder");
    EXPECT_TRUE(namesIn(dir.file("folder.ini")).empty());
    std::vector<std::string> left = namesIn(dir.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder.ini", "pipe.ini", "plain"}));

    writeBytes(dir.file("p.ini"), "[S]\nk=1\n");
    ProfileFile file(dir.file("p.ini"));
    // A value with a line break is refused before anything is written, so the file keeps its text.
    EXPECT_FALSE(file.writeString("S", "k", "two\nlines"));
    EXPECT_EQ(readBytes(dir.file("p.ini")), "[S]\nk=1\n");
}

}  // namespace
}  // namespace qdx
