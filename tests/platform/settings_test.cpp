/*
 * Checks the profile store that keeps window layout, preferences and recent files as key=value
 * lines under one section header. It covers where the default file lives, how each key reads when
 * it is absent or malformed, and what saveSettings writes at shutdown. Most cases use the
 * SettingsTest fixture, which points a Settings at a file in a fresh scratch folder. In that
 * fixture, given() replaces the file's bytes before a read and file() returns them after a write,
 * so every case starts from exactly the text it names. EnvVar swaps XDG_CONFIG_HOME and HOME for
 * the path tests and restores them when it leaves scope.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_env.h"

namespace qdx {
namespace {

using test::readBytes;
using test::ScratchDir;
using test::visible;
using test::writeBytes;

// Sets or unsets an environment variable for one test and puts the old value back afterwards.
class EnvVar {
public:
    // The old value is copied into old_ before set() runs, because the pointer getenv returns may
    // not stay valid once setenv changes the environment.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    // A variable that was unset at construction is unset again rather than set to an empty string,
    // so the unset and empty cases below stay distinct.
    ~EnvVar() { set(old_ ? old_->c_str() : nullptr); }
    // Copying is deleted because a copy would restore the same variable a second time, and the
    // later destructor could undo a newer value.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // A null value unsets the variable; the 1 passed to setenv overwrites any value already
    // present.
    void set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* name_;
    std::optional<std::string> old_;
};

// Ends every element with a newline, the last one included, so an empty element leaves a bare
// line: lines({"[Quendrix Lite]", ""}) gives the header, a newline and one more newline, which is
// how a case with no key is written.
std::string lines(std::initializer_list<const char*> ls) {
    std::string out;
    for (const char* l : ls)
        out += std::string(l) + "\n";
    return out;
}

// The loops below reuse one Settings object across cases and rely on each read seeing the bytes
// that given() wrote last.
class SettingsTest : public ::testing::Test {
protected:
    // Replaces the whole file, so nothing from an earlier case carries over.
    void given(const std::string& bytes) { writeBytes(path, bytes); }
    std::string file() const { return readBytes(path); }

    // Members are built in declaration order, so dir must exist before path names a file in it,
    // and settings must come after path; reordering them would construct Settings from an empty
    // string.
    ScratchDir dir;
    std::string path = dir.file("qndrix.ini");
    Settings settings{path};
};

// The XDG_CONFIG_HOME value counts only when it is non-empty and absolute, and a trailing slash
// does not double. HOME counts only when it is set and non-empty; otherwise the home folder comes
// from the password database entry of the current user.
TEST(SettingsPath, FollowsXdgConfigHomeThenHome) {
    passwd* pw = getpwuid(getuid());
    ASSERT_TRUE(pw && pw->pw_dir);
    const std::string fromPasswd = std::string(pw->pw_dir) + "/.config/quendrix/qndrix.ini";
    struct Case {
        const char* xdg;
        const char* home;
        std::string path;
    } cases[] = {
        {"/x/cfg", "/home/u", "/x/cfg/quendrix/qndrix.ini"},
        {"/x/cfg/", "/home/u", "/x/cfg/quendrix/qndrix.ini"},
        {"", "/home/u", "/home/u/.config/quendrix/qndrix.ini"},
        {nullptr, "/home/u", "/home/u/.config/quendrix/qndrix.ini"},
        {"relative/cfg", "/home/u", "/home/u/.config/quendrix/qndrix.ini"},
        {nullptr, nullptr, fromPasswd},
        {nullptr, "", fromPasswd},
    };
    for (const auto& c : cases) {
        // Both variables are set again on every pass and restored at the end of it, so each case
        // starts from the environment the test began with.
        EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(defaultSettingsPath(), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// A default-constructed Settings takes its path from the environment. The first write creates the
// quendrix folder with mode 0700 along with the file. The expected bytes show the write reached
// disk at once, before any object is destroyed.
TEST(SettingsPath, OpenDialogPatternIsWrittenAtOnceUnderXdgConfigHome) {
    ScratchDir dir;
    EnvVar xdg("XDG_CONFIG_HOME", dir.path().c_str());
    Settings settings;
    EXPECT_EQ(settings.readFileOpenPattern(), 0);
    settings.writeFileOpenPattern(2);
    EXPECT_EQ(readBytes(dir.file("quendrix/qndrix.ini")), "[Quendrix Lite]\nFile Open Pattern=2\n");
    struct stat st;
    ASSERT_EQ(stat(dir.file("quendrix").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    settings.writeFileOpenPattern(1);
    // A second Settings on the same file reads 1, not the earlier 2.
    EXPECT_EQ(Settings(dir.file("quendrix/qndrix.ini")).readFileOpenPattern(), 1);
}

TEST_F(SettingsTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(settings.readFramePosition(), std::nullopt);
    EXPECT_FALSE(settings.readMaximized());
    // The search dialog falls back to kDefaultSearchDialogRect, {50, 50, 0, 0}, while the frame
    // position has no fallback and reads as empty.
    EXPECT_EQ(settings.readSearchDialogRect(), (SettingsRect{50, 50, 0, 0}));
    EXPECT_TRUE(settings.readConfirmRefresh());
    EXPECT_FALSE(settings.readAllowDuplicates());
    EXPECT_TRUE(settings.readRecentFiles().empty());
    EXPECT_EQ(settings.readFileOpenFilter(),
              "C++ Files (*.cpp;*.h)|*.cpp;*.h|C Files (*.c;*.h)|*.c;*.h|All files (*.*)|*.*|");
    EXPECT_EQ(settings.readFileOpenPattern(), 0);
    EXPECT_TRUE(settings.readWindowLayout().empty());
    EXPECT_FALSE(test::fileExists(path)) << "reading never makes the file";
}

// The file lists the second, first, fourth and third fields of SettingsRect in that order, so {10,
// 20, 300, 400} is written as 20 10 400 300. Reading needs four whitespace-separated fields, and
// each field gives its leading signed digits or 0 when there are none. So "-5 +7 12abc x" parses
// as -5, 7, 12 and 0 and becomes {7, -5, 0, 12}.
TEST_F(SettingsTest, RectanglesAreFourNumbersTopLeftBottomRight) {
    // "1 2 3" plus these 33 spaces fills 38 characters. With "456" appended, only the 4 lies
    // inside the first 39, so the fourth field reads 4. With " 4" appended, the 39th character is
    // the space and the fourth field is missing.
    const std::string pad(33, ' ');
    struct Case {
        std::optional<std::string> value;
        std::optional<SettingsRect> rect;
    } cases[] = {
        {"20 10 400 300", SettingsRect{10, 20, 300, 400}},
        {" 20\t10   400 300 more", SettingsRect{10, 20, 300, 400}},
        {"-5 +7 12abc x", SettingsRect{7, -5, 0, 12}},
        {"a b c d", SettingsRect{0, 0, 0, 0}},
        {"20 10 400", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        // Only the first 39 characters count: a fourth number past them is missing, one that starts
        // inside them is cut.
        {"1 2 3" + pad + " 4", std::nullopt},
        {"1 2 3" + pad + "456", SettingsRect{2, 1, 4, 3}},
    };
    for (const auto& c : cases) {
        given(c.value ? "[Quendrix Lite]\nPosition=" + *c.value + "\n" : "[Quendrix Lite]\n");
        const SettingsRect untouched{1, 2, 3, 4};
        // r starts as a known rectangle so a failed read can be seen to leave it untouched rather
        // than zeroed.
        SettingsRect r = untouched;
        EXPECT_EQ(settings.readRectSetting("Position", r), c.rect.has_value())
            << visible(c.value.value_or("-"));
        EXPECT_EQ(r, c.rect.value_or(untouched)) << visible(c.value.value_or("-"));
        // readFramePosition gives the same rectangle exactly when readRectSetting succeeds, and
        // nothing otherwise.
        EXPECT_EQ(settings.readFramePosition(), c.rect);
        // With no value the file is emptied entirely, header included, so the dialog default must
        // also hold when the section is absent.
        given(c.value ? "[Quendrix Lite]\nRegExpDlgPos=" + *c.value + "\n" : "");
        EXPECT_EQ(settings.readSearchDialogRect(), c.rect.value_or(Settings::kDefaultSearchDialogRect));
    }

    // Writing into an empty file adds the section header before the first key, and keys follow in
    // the order written; integers are written as plain signed decimals.
    given("");
    settings.writeRectSetting("Rect 0", SettingsRect{10, 20, 300, 400});
    settings.writeIntSetting("State 0", -3);
    EXPECT_EQ(file(), "[Quendrix Lite]\nRect 0=20 10 400 300\nState 0=-3\n");
}

// These three flags count as checked for any non-zero number, negatives included, while text that
// is not a number reads as unchecked. The key name matches regardless of letter case, as the
// lowercase Confirm Refresh line shows. Of the three, only Confirm Refresh reads as checked when
// it is absent.
TEST_F(SettingsTest, PreferencesAreCheckedWhenNonZero) {
    using Reader = std::function<bool(const Settings&)>;
    const Reader confirm = [](const Settings& s) { return s.readConfirmRefresh(); };
    const Reader duplicates = [](const Settings& s) { return s.readAllowDuplicates(); };
    const Reader maximized = [](const Settings& s) { return s.readMaximized(); };
    struct Case {
        const char* line;
        Reader read;
        bool checked;
    } cases[] = {
        {"", confirm, true},
        {"Confirm Refresh=0", confirm, false},
        {"confirm refresh=8", confirm, true},
        {"Confirm Refresh=no", confirm, false},
        {"", duplicates, false},
        {"Allow Duplicates=8", duplicates, true},
        {"Allow Duplicates=-1", duplicates, true},
        {"", maximized, false},
        {"Maximized=1", maximized, true},
    };
    for (const auto& c : cases) {
        // Each case is the header plus one line; an empty line stands for the key being absent.
        given(lines({"[Quendrix Lite]", c.line}));
        EXPECT_EQ(c.read(settings), c.checked) << c.line;
    }
}

// What shutdown writes reads back; a key that is absent or not a whole number gives the start-up value.
TEST_F(SettingsTest, PreferencesTabWidthAndFontReadBackAsWritten) {
    // Each true is saved as 8. readPreference is then given the opposite default, so a pass shows
    // the value came from the file and not from the fallback.
    ShutdownSettings s;
    s.autoIndent = true;
    s.mouseClickExitsVi = true;
    s.viNever = false;
    s.viDefault = true;
    s.tabWidth = 4;
    s.fontChanged = true;
    s.font = FontSettings{"DejaVu Sans Mono", "Bold", -14, 700, 0};
    ASSERT_TRUE(settings.saveSettings(s));
    EXPECT_TRUE(settings.readPreference("Autoindent", false));
    EXPECT_TRUE(settings.readPreference("Mouse Click Exits VI", false));
    EXPECT_FALSE(settings.readPreference("VI Never", true));
    EXPECT_TRUE(settings.readPreference("VI Default", false));
    EXPECT_EQ(settings.readTabWidth(), 4);
    const std::optional<FontSettings> f = settings.readFont();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->face, "DejaVu Sans Mono");
    EXPECT_EQ(f->style, "Bold");
    EXPECT_EQ(f->height, -14);
    EXPECT_EQ(f->weight, 700);

    // readPreference accepts only a whole number, so "8x" and "yes" give the default false.
    // readTabWidth accepts whole numbers from 0 up that fit in int32_t, and returns nothing for
    // empty, partly numeric, negative or overflowing text.
    struct Case {
        const char* line;
        bool autoIndent;
        std::optional<int32_t> tabWidth;
    } cases[] = {
        {"", false, std::nullopt},
        {"Autoindent=0", false, std::nullopt},
        {"Autoindent=1", true, std::nullopt},
        {"Autoindent=yes", false, std::nullopt},
        {"Autoindent=8x", false, std::nullopt},
        {"Tab Width=0", false, 0},
        {"Tab Width=12", false, 12},
        {"Tab Width=", false, std::nullopt},
        {"Tab Width=abc", false, std::nullopt},
        {"Tab Width=4 spaces", false, std::nullopt},
        {"Tab Width=-2", false, std::nullopt},
        {"Tab Width=99999999999", false, std::nullopt},
    };
    for (const auto& c : cases) {
        given(lines({"[Quendrix Lite]", c.line}));
        EXPECT_EQ(settings.readPreference("Autoindent", false), c.autoIndent) << c.line;
        EXPECT_EQ(settings.readTabWidth(), c.tabWidth) << c.line;
    }

    // A font needs both a Font line and a non-zero numeric Height, or readFont returns nothing. A
    // Weight of 2000 reads as 400, as an absent Weight does, and an absent Style reads as Regular.
    struct FontCase {
        std::vector<const char*> lines;
        std::optional<int32_t> height, weight;
        const char* style;
    } fonts[] = {
        {{"Height=-12"}, std::nullopt, std::nullopt, ""},                  // no face
        {{"Font=Courier"}, std::nullopt, std::nullopt, ""},                // no height
        {{"Font=Courier", "Height=big"}, std::nullopt, std::nullopt, ""},  // not a number
        {{"Font=Courier", "Height=0"}, std::nullopt, std::nullopt, ""},
        {{"Font=Courier", "Height=-11"}, -11, 400, "Regular"},
        {{"Font=Courier", "Height=15", "Weight=2000", "Style=Italic"}, 15, 400, "Italic"},
    };
    for (const auto& c : fonts) {
        std::string text = "[Quendrix Lite]\n";
        for (const char* l : c.lines)
            text += std::string(l) + "\n";
        given(text);
        const std::optional<FontSettings> read = settings.readFont();
        SCOPED_TRACE(text);
        ASSERT_EQ(read.has_value(), c.height.has_value());
        // Cases without a font stop here, since their expected height and weight are empty.
        if (!read) continue;
        EXPECT_EQ(read->face, "Courier");
        EXPECT_EQ(read->height, *c.height);
        EXPECT_EQ(read->weight, *c.weight);
        EXPECT_EQ(read->style, c.style);
    }
}

// Copying readConfirmRefresh into the shutdown settings turns an absent key, which reads as
// checked, into an explicit 8 on disk; Allow Duplicates=0 becomes 8 as well.
TEST_F(SettingsTest, ConfirmRefreshAbsentIsCheckedAndThenWrittenAsEight) {
    given(lines({"[Quendrix Lite]", "Allow Duplicates=0"}));
    ShutdownSettings s;
    s.confirmRefresh = settings.readConfirmRefresh();
    s.allowDuplicates = true;
    ASSERT_TRUE(settings.saveSettings(s));
    EXPECT_EQ(settings.readInt("Confirm Refresh", -1), 8);
    EXPECT_EQ(settings.readInt("Allow Duplicates", -1), 8);
    EXPECT_TRUE(settings.readConfirmRefresh());
    EXPECT_TRUE(settings.readAllowDuplicates());
}

// A 259-character path is the longest that reads back. One character more and readPath returns an
// empty string instead of a shortened name. A FileOpenFilter of 1024 characters is refused and the
// default filter is returned.
TEST_F(SettingsTest, StringsAndPathsWithinTheirLimits) {
    const std::string longest = "/" + std::string(258, 'p');
    const std::string tooLong = longest + "q";
    given(lines({"[Quendrix Lite]", ("Window 0=" + longest).c_str(), ("MRUFile 0=" + tooLong).c_str(),
                 "FileOpenFilter=Text (*.txt)|*.txt|"}));
    EXPECT_EQ(settings.readPath("Window 0"), longest);
    EXPECT_EQ(settings.readPath("MRUFile 0"), "") << "a longer path is not cut to another file's name";
    EXPECT_EQ(settings.readFileOpenFilter(), "Text (*.txt)|*.txt|");

    given(lines({"[Quendrix Lite]", ("FileOpenFilter=" + std::string(1024, '|')).c_str()}));
    EXPECT_EQ(settings.readFileOpenFilter(), Settings::kDefaultFileOpenFilter);
}

// Reading starts at MRUFile 0 and stops at the first key that is missing, empty or too long,
// taking at most six entries. So a gap at index 2 hides index 3, and a missing index 0 gives an
// empty list.
TEST_F(SettingsTest, RecentFilesStopAtTheFirstMissingOrEmptyKey) {
    const std::string tooLong = "/" + std::string(259, 'p');
    struct Case {
        std::string file;
        std::vector<std::string> files;
    } cases[] = {
        {lines({"[Quendrix Lite]", "MRUFile 0=/a", "MRUFile 1=/b", "MRUFile 3=/d"}), {"/a", "/b"}},
        {lines({"[Quendrix Lite]", "MRUFile 1=/b"}), {}},
        {lines({"[Quendrix Lite]", "MRUFile 0=/a", "MRUFile 1=", "MRUFile 2=/c"}), {"/a"}},
        {lines({"[Quendrix Lite]", "MRUFile 0=/a", ("MRUFile 1=" + tooLong).c_str(), "MRUFile 2=/c"}),
         {"/a"}},
        {lines({"[Quendrix Lite]", "MRUFile 0=/0", "MRUFile 1=/1", "MRUFile 2=/2", "MRUFile 3=/3",
                "MRUFile 4=/4", "MRUFile 5=/5", "MRUFile 6=/6"}),
         {"/0", "/1", "/2", "/3", "/4", "/5"}},
    };
    for (const auto& c : cases) {
        given(c.file);
        EXPECT_EQ(settings.readRecentFiles(), c.files) << visible(c.file);
    }
}

// Saving two recent files writes indices 0 and 1. MRUFile 3, past the gap, is neither read nor
// rewritten, and no MRUFile 2 is created.
TEST_F(SettingsTest, RecentFilesBeyondTheListAreLeftAlone) {
    given(lines({"[Quendrix Lite]", "MRUFile 0=/a", "MRUFile 1=/b", "MRUFile 3=/d"}));
    ShutdownSettings s;
    s.recentFiles = settings.readRecentFiles();
    s.recentFiles[0] = "/new";
    ASSERT_TRUE(settings.saveSettings(s));
    EXPECT_EQ(settings.readRecentFiles(), (std::vector<std::string>{"/new", "/b"}));
    EXPECT_NE(file().find("\nMRUFile 3=/d\n"), std::string::npos) << visible(file());
    EXPECT_EQ(settings.readString("MRUFile 2", "absent"), "absent");
}

// The 300-character path cannot be read back at index 1, so the list ends after /ok, yet /later is
// still written at index 2; none of the three old paths reads back.
TEST_F(SettingsTest, ARecentFileThatCannotBeStoredEndsTheList) {
    given(lines({"[Quendrix Lite]", "MRUFile 0=/old0", "MRUFile 1=/old1", "MRUFile 2=/old2"}));
    ShutdownSettings s;
    s.recentFiles = {"/ok", "/" + std::string(300, 'p'), "/later"};
    ASSERT_TRUE(settings.saveSettings(s));
    EXPECT_EQ(settings.readRecentFiles(), std::vector<std::string>{"/ok"});
    EXPECT_EQ(settings.readPath("MRUFile 2"), "/later");
}

// Fills every field that saveSettings writes. The values show the encodings: a caret line above
// 65535, a top line above 32767, an empty path and a negative rectangle field.
ShutdownSettings everything() {
    ShutdownSettings s;
    s.layoutEnabled = true;
    s.framePosition = {10, 20, 300, 400};
    s.frameMaximized = true;
    s.searchDialogRect = {60, 70, 500, 450};
    s.autoIndent = true;
    s.confirmRefresh = true;
    s.mouseClickExitsVi = false;
    s.allowDuplicates = true;
    s.viNever = false;
    s.viDefault = true;
    s.tabWidth = 4;
    s.fontChanged = true;
    s.font = {"Terminal", "Regular", -12, 400, 255};
    s.recentFiles = {"/home/u/new.cpp", "/home/u/old.h"};
    s.windows = {
        {"/home/u/a.cpp", 70000, 5, SettingsRect{1, 2, 3, 4}, kWindowMaximized},
        {"", 1, 1, SettingsRect{0, 0, 9, 9}, kWindowNormal},
        {"/home/u/b.cpp", 0, 40000, SettingsRect{-5, 0, 100, 50}, kWindowMinimized},
    };
    return s;
}

// An empty path is skipped without using an index, so b.cpp becomes group 1. Coords holds the
// caret line and then the top line, each as a low and a high 16-bit half. 70000 is 4464 + 1 *
// 65536, giving "4464 1", and a low half of 40000 is written signed as -25536. Maximized is
// written as State 3 and minimized as State 2.
TEST_F(SettingsTest, ShutdownWritesEveryKeyInOrder) {
    ASSERT_TRUE(settings.saveSettings(everything()));
    EXPECT_EQ(visible(file()), visible(lines({
                                   "[Quendrix Lite]",
                                   "Position=20 10 400 300",
                                   "Maximized=1",
                                   "RegExpDlgPos=70 60 450 500",
                                   "Autoindent=8",
                                   "Confirm Refresh=8",
                                   "Mouse Click Exits VI=0",
                                   "Allow Duplicates=8",
                                   "VI Never=0",
                                   "VI Default=8",
                                   "Tab Width=4",
                                   "Font=Terminal",
                                   "Style=Regular",
                                   "Height=-12",
                                   "Weight=400",
                                   "Char Set=255",
                                   "MRUFile 0=/home/u/new.cpp",
                                   "MRUFile 1=/home/u/old.h",
                                   "Window 0=/home/u/a.cpp",
                                   "Coords 0=4464 1 5 0",
                                   "State 0=3",
                                   "Rect 0=2 1 4 3",
                                   "Window 1=/home/u/b.cpp",
                                   "Coords 1=0 0 -25536 0",
                                   "State 1=2",
                                   "Rect 1=0 -5 50 100",
                               })));

    // Reading joins the halves again as unsigned numbers, so 70000 and 40000 come back intact.
    std::vector<LayoutWindow> restored = settings.readWindowLayout();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].path, "/home/u/a.cpp");
    EXPECT_EQ(restored[0].caretLine, 70000u);
    EXPECT_EQ(restored[0].topLine, 5u);
    EXPECT_EQ(restored[0].rect, (SettingsRect{1, 2, 3, 4}));
    EXPECT_EQ(restored[0].state, kWindowMaximized);
    EXPECT_EQ(restored[1].path, "/home/u/b.cpp");
    EXPECT_EQ(restored[1].caretLine, 0u);
    EXPECT_EQ(restored[1].topLine, 40000u);
    EXPECT_EQ(restored[1].state, kWindowMinimized);
}

// With layoutEnabled and fontChanged both false, the comment line, position, dialog, font and
// window keys keep their old text, but Tab Width is updated. Preference and recent-file keys that
// did not exist yet are appended after the last existing line, in the order they are written.
TEST_F(SettingsTest, WithFilesOnTheCommandLineTheLayoutIsLeftAsItWas) {
    const std::string before = lines({
        "; layout of the last run without files",
        "[Quendrix Lite]",
        "Position=1 2 3 4",
        "Maximized=1",
        "RegExpDlgPos=5 6 7 8",
        "Tab Width=8",
        "Font=Courier",
        "Window 0=/w0",
        "Coords 0=1 0 0 0",
        "State 0=1",
        "Rect 0=0 0 10 10",
    });
    given(before);
    ShutdownSettings s = everything();
    s.layoutEnabled = false;
    s.fontChanged = false;
    ASSERT_TRUE(settings.saveSettings(s));
    EXPECT_EQ(visible(file()), visible(lines({
                                   "; layout of the last run without files",
                                   "[Quendrix Lite]",
                                   "Position=1 2 3 4",
                                   "Maximized=1",
                                   "RegExpDlgPos=5 6 7 8",
                                   "Tab Width=4",
                                   "Font=Courier",
                                   "Window 0=/w0",
                                   "Coords 0=1 0 0 0",
                                   "State 0=1",
                                   "Rect 0=0 0 10 10",
                                   "Autoindent=8",
                                   "Confirm Refresh=8",
                                   "Mouse Click Exits VI=0",
                                   "Allow Duplicates=8",
                                   "VI Never=0",
                                   "VI Default=8",
                                   "MRUFile 0=/home/u/new.cpp",
                                   "MRUFile 1=/home/u/old.h",
                               })));
}

TEST_F(SettingsTest, OldGroupsAreDeletedUpToTheFirstMissingWindow) {
    // "Window 1" was deleted by hand: group 2 is out of reach and survives until it is overwritten.
    given(lines({"[Quendrix Lite]", "Window 0=/w0", "Coords 0=7 0 3 0", "Rect 0=0 0 10 10", "State 0=3",
                 "Coords 1=1 1 1 1", "Window 2=/w2", "State 2=2"}));
    ASSERT_EQ(settings.readWindowLayout().size(), 1u);

    // Saving deletes groups from index 0 up to the first missing Window key. So Rect 0 goes with
    // group 0, and Coords 1 survives because deletion stops at the missing Window 1.
    ShutdownSettings s;
    s.layoutEnabled = true;
    s.windows = {{"/new", 1, 0, std::nullopt, kWindowNormal}};
    ASSERT_TRUE(settings.saveSettings(s));
    std::vector<LayoutWindow> restored = settings.readWindowLayout();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].path, "/new");
    EXPECT_EQ(restored[0].rect, std::nullopt) << "the old rectangle of group 0 went with its group";
    EXPECT_EQ(restored[0].state, kWindowNormal);
    EXPECT_EQ(settings.readPath("Window 2"), "/w2");
    EXPECT_EQ(settings.readInt("State 2", 0), 2);
    EXPECT_EQ(settings.readString("Coords 1", ""), "1 1 1 1");

    // Three windows reach index 2 and overwrite the stranded group.
    s.windows.assign(3, {"/again", 0, 0, SettingsRect{}, kWindowNormal});
    ASSERT_TRUE(settings.saveSettings(s));
    EXPECT_EQ(settings.readPath("Window 2"), "/again");
    EXPECT_EQ(settings.readInt("State 2", 0), kWindowNormal);
}

TEST_F(SettingsTest, RestoresWindowsWithFallbacksForMalformedValues) {
    given(lines({"[Quendrix Lite]", "Window 0=/a", "Coords 0=1 2", "Rect 0=x", "Window 1=/b",
                 "Coords 1=-1 -1 -25536 0", "Rect 1=1 2 3 4", "State 1=3",
                 "Window 2=", "Window 3=/unreached"}));
    std::vector<LayoutWindow> w = settings.readWindowLayout();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].caretLine, 0u);
    EXPECT_EQ(w[0].topLine, 0u);
    EXPECT_EQ(w[0].rect, std::nullopt);
    EXPECT_EQ(w[0].state, kWindowNormal);
    EXPECT_EQ(w[1].caretLine, 0xFFFFFFFFu) << "halves are joined as unsigned 16-bit numbers";
    EXPECT_EQ(w[1].topLine, 40000u);
    EXPECT_EQ(w[1].rect, (SettingsRect{2, 1, 4, 3}));
    EXPECT_EQ(w[1].state, kWindowMaximized);
}

// Windows whose path is empty, longer than 259 characters, ends in a blank or spans two lines are
// dropped without using an index. So /kept is written as group 0 and no Window 1 is created.
TEST_F(SettingsTest, WindowsThatCannotBeRememberedAreSkipped) {
    ShutdownSettings s;
    s.layoutEnabled = true;
    s.windows = {{"", 0, 0, std::nullopt, kWindowNormal},
                 {"/" + std::string(259, 'p'), 0, 0, std::nullopt, kWindowNormal},
                 {"/trailing blank ", 0, 0, std::nullopt, kWindowNormal},
                 {"/two\nlines", 0, 0, std::nullopt, kWindowNormal},
                 {"/kept", 3, 2, std::nullopt, kWindowMinimized}};
    ASSERT_TRUE(settings.saveSettings(s));
    std::vector<LayoutWindow> w = settings.readWindowLayout();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].path, "/kept");
    EXPECT_EQ(settings.readString("Window 1", "absent"), "absent");
}

TEST_F(SettingsTest, ShutdownOverAProfileThatCannotBeReadWritesNothing) {
    // A directory at the profile path cannot be read as a file; saveSettings then returns false
    // and leaves the directory where it was.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_FALSE(settings.saveSettings(everything()));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
}  // namespace qdx
