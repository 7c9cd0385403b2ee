// The printed listing's layout: which page and y each line gets, and how a line's text is placed.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editor/print_layout.h"

namespace qdx {
namespace {

// Pages and places for line heights that fit a page exactly, with room to spare, and not at all.
TEST(PrintLayout, LinesGoDownThePageAndBreakBeforeALineThatWouldNotFit) {
    struct Case {
        const char* name;
        int32_t lineHeight, pageHeight, lines;
        int32_t pages;
        std::vector<std::pair<int32_t, PrintPlace>> places;  // line, its place
    };
    const Case cases[] = {
        {"an empty file is one empty line on one page", 10, 100, 1, 1, {{0, {0, 0}}}},
        {"lines that fill the page exactly leave no empty second page", 10, 100, 10, 1, {{9, {0, 90}}}},
        {"the line after a full page starts the next one at the top", 10, 100, 11, 2, {{10, {1, 0}}}},
        {"a line whose bottom would pass the page goes over", 10, 95, 10, 2, {{8, {0, 80}}, {9, {1, 0}}}},
        {"many pages", 12, 100, 1000, 125, {{999, {124, 84}}}},
        {"a page shorter than a line still takes one line, and no page is empty",
         50,
         30,
         3,
         3,
         {{0, {0, 0}}, {2, {2, 0}}}},
        {"no line height at all counts as one pixel", 0, 5, 6, 2, {{4, {0, 4}}, {5, {1, 0}}}},
    };
    for (const Case& c : cases) {
        const PrintLayout layout(c.lineHeight, c.pageHeight);
        EXPECT_EQ(layout.pageCount(c.lines), c.pages) << c.name;
        for (const auto& [line, place] : c.places) {
            const PrintPlace got = layout.placeOf(line);
            EXPECT_EQ(got, place) << c.name << ": line " << line << " on page " << got.page << " at "
                                  << got.y;
        }
    }
}

// Going down line by line as a printer does gives the same places as the formula.
TEST(PrintLayout, PlacesAgreeWithWalkingDownThePage) {
    for (int32_t pageHeight : {1, 9, 10, 11, 99, 100, 101}) {
        const PrintLayout layout(10, pageHeight);
        int32_t page = 0, y = 0;
        for (int32_t line = 0; line < 100; ++line) {
            if (y + 10 > pageHeight && y > 0) {
                ++page;
                y = 0;
            }
            ASSERT_EQ(layout.placeOf(line), (PrintPlace{page, y})) << pageHeight << " " << line;
            y += 10;
        }
        EXPECT_EQ(layout.pageCount(100), page + 1) << pageHeight;
    }
}

TEST(PrintRuns, TabsAdvanceToTheStopsAndLongLinesAreCutNotWrapped) {
    const TextMeasure font(10, 20);
    struct Case {
        const char* name;
        std::string text;
        int32_t tabStop, right;
        std::vector<PrintRun> runs;
    };
    const Case cases[] = {
        {"an empty line draws nothing", "", 80, 1000, {}},
        {"plain text starts at the left edge", "abc", 80, 1000, {{0, "abc"}}},
        {"a leading tab goes to the first stop", "\tx", 80, 1000, {{80, "x"}}},
        {"text shorter than a stop still reaches the next stop", "ab\tc", 80, 1000, {{0, "ab"}, {80, "c"}}},
        {"text ending on a stop goes on to the following one",
         "abcdefgh\tc",
         80,
         1000,
         {{0, "abcdefgh"}, {160, "c"}}},
        {"tabs in a row", "\t\tx\t", 30, 1000, {{60, "x"}}},
        {"a tab stop of 0 makes tabs take no room", "a\tb", 0, 1000, {{0, "a"}, {10, "b"}}},
        {"characters starting at or past the right edge are cut", "abcdefgh", 80, 50, {{0, "abcde"}}},
        {"the cut keeps a character that starts just inside", "abcdefgh", 80, 41, {{0, "abcde"}}},
        {"a piece after a tab beyond the edge is left out", "abc\tdef", 80, 60, {{0, "abc"}}},
    };
    std::vector<PrintRun> runs;
    for (const Case& c : cases) {
        printRuns(c.text, font, c.tabStop, c.right, runs);
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

// A 2048-character line on a narrow page: one printed line, cut at the edge.
TEST(PrintRuns, ALongLineIsOnePrintedLine) {
    std::array<int32_t, 256> advances;
    advances.fill(7);
    advances['W'] = 13;  // widths differ: the cut follows each character's own advance
    const TextMeasure font(advances, 16);
    const std::string line = "W" + std::string(2047, 'i');
    std::vector<PrintRun> runs;
    printRuns(line, font, 56, 1000, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].x, 0);
    EXPECT_EQ(runs[0].text.size(), 1u + (1000 - 13 + 6) / 7);  // every character that starts before x 1000
}

}  // namespace
}  // namespace qdx
