// The status bar's texts: the caret position with its display column, the vi state, the modified mark,
// the pending key and operator, the buffer, the clock, and the placeholders when no window is open.

#include <gtest/gtest.h>

#include "editor/status_texts.h"
#include "support/editor_harness.h"
#include "support/scripted_interpreter.h"

namespace qdx {
namespace {

using test::EditorHarness;

std::tm clock(int hour, int minute, int month = 5, int day = 21) {
    std::tm t{};
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_year = 93;
    return t;
}

const StatusText& field(const StatusTexts& t, StatusField f) {
    return t[static_cast<size_t>(f)];
}

// "text" when normal, "~text" when grayed: a failure shows both at once.
std::string shown(const StatusTexts& t, StatusField f) {
    const StatusText& s = field(t, f);
    return (s.grayed ? "~" : "") + s.text;
}

TEST(StatusTexts, PositionIsTheLineFromOneAndTheDisplayColumn) {
    struct Case {
        const char* text;
        const char* position;
    };
    const Case cases[] = {
        {"|abc", "0000001.0000"},   {"abc|", "0000001.0003"},   {"\t|x", "0000001.0008"},
        {"ab\t|x", "0000001.0008"}, {"ab\tc|", "0000001.0009"}, {"one\ntwo\nth|ree", "0000003.0002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditorHarness h;
        h.load(c.text);
        EXPECT_EQ(shown(statusTexts(&h.ed, 0, clock(9, 0)), StatusField::position), c.position);
    }
}

TEST(StatusTexts, PositionFollowsTheTabWidth) {
    EditorHarness h;
    h.load("\t\t|x");
    h.shared->setTabWidth(4);
    EXPECT_EQ(statusTexts(&h.ed, 0, clock(9, 0))[0].text, "0000001.0008");
    h.shared->setTabWidth(3);
    EXPECT_EQ(statusTexts(&h.ed, 0, clock(9, 0))[0].text, "0000001.0006");
}

TEST(StatusTexts, LastLineOfTheLargestFileFitsSevenDigits) {
    EditorHarness h;
    h.load("|");
    h.ed.caret.line = 2088960 - 1;
    EXPECT_EQ(statusTexts(&h.ed, 0, clock(9, 0))[0].text, "2088960.0000");
}

TEST(StatusTexts, ClockShowsTwelveHoursWithoutMarkAndTheDate) {
    struct Case {
        int hour, minute, month, day;
        const char *time, *date;
    };
    const Case cases[] = {
        {13, 5, 6, 21, "01:05", "06/21"},
        {0, 30, 1, 1, "12:30", "01/01"},
        {12, 0, 12, 31, "12:00", "12/31"},
        {23, 59, 10, 9, "11:59", "10/09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        for (bool withWindow : {false, true}) {
            EditorHarness h;
            const StatusTexts t =
                statusTexts(withWindow ? &h.ed : nullptr, 0, clock(c.hour, c.minute, c.month, c.day));
            EXPECT_EQ(shown(t, StatusField::time), c.time);
            EXPECT_EQ(shown(t, StatusField::date), c.date);
        }
    }
}

TEST(StatusTexts, WithoutWindowThePlaceholdersAreGrayed) {
    const StatusTexts t = statusTexts(nullptr, 'a', clock(13, 5));
    const std::vector<std::string> expected = {"~0000000.0000", "~VI",   "~M",    "~Count: 0", "~Move",
                                               "~Manip",        "~Buf:", "01:05", "05/21"};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shown(t, static_cast<StatusField>(i)), expected[i]) << "field " << i;
}

TEST(StatusTexts, ViModeAndCount) {
    struct Case {
        bool viMode;
        uint32_t count;
        const char *vi, *countText;
    };
    const Case cases[] = {
        {false, 0, "~VI", "~Count: 0"},
        {false, 7, "~VI", "~Count: 0"},  // a count outside vi mode is not shown
        {true, 0, "VI", "~Count: 0"},
        {true, 12, "VI", "Count: 12"},
        {true, 4000000000u, "VI", "Count: 4000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countText);
        EditorHarness h;
        h.ed.viMode = c.viMode;
        test::installScripted(h.ed).shownCount = c.count;
        const StatusTexts t = statusTexts(&h.ed, 0, clock(9, 0));
        EXPECT_EQ(shown(t, StatusField::vi), c.vi);
        EXPECT_EQ(shown(t, StatusField::count), c.countText);
    }
}

TEST(StatusTexts, ModifiedMarkForTheWorkingLineOrTheStore) {
    EditorHarness h;
    h.load("ab|c");
    EXPECT_EQ(shown(statusTexts(&h.ed, 0, clock(9, 0)), StatusField::modified), "~M");
    h.press("x");
    EXPECT_TRUE(h.ed.lineDirty);
    EXPECT_EQ(shown(statusTexts(&h.ed, 0, clock(9, 0)), StatusField::modified), "M");

    h.load("ab|c");
    h.ed.store.modified = true;
    EXPECT_EQ(shown(statusTexts(&h.ed, 0, clock(9, 0)), StatusField::modified), "M");
}

TEST(StatusTexts, PendingKeyOperatorAndBuffer) {
    struct Case {
        int16_t kind, op;
        char buffer;
        const char *motion, *operation, *bufferText;
    };
    const Case cases[] = {
        {0, 0, 0, "~Move", "~Manip", "Buf: -"},          {1, 1, 'a', "Scroll", "Delete", "Buf: a"},
        {3, 3, 'Q', "Jump", "Yank", "Buf: Q"},           {4, 4, '1', "Jump", "Left Shift", "Buf: 1"},
        {5, 5, 0, "Find Char", "Right Shift", "Buf: -"}, {7, 2, 0, "Replace", "Change", "Buf: -"},
        {8, 6, 0, "Unknown", "Unknown", "Buf: -"},       {-1, -1, 0, "Unknown", "Unknown", "Buf: -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        EditorHarness h;
        test::ScriptedInterpreter& vi = test::installScripted(h.ed);
        vi.kind = static_cast<PendingKind>(c.kind);
        vi.op = static_cast<PendingOperator>(c.op);
        const StatusTexts t = statusTexts(&h.ed, c.buffer, clock(9, 0));
        EXPECT_EQ(shown(t, StatusField::motion), c.motion);
        EXPECT_EQ(shown(t, StatusField::operation), c.operation);
        EXPECT_EQ(shown(t, StatusField::buffer), c.bufferText);
    }
    EXPECT_STREQ(pendingKindName(PendingKind::mark), "Mark");
    EXPECT_STREQ(pendingKindName(PendingKind::buffer), "Buffer");
}

}  // namespace
}  // namespace qdx
