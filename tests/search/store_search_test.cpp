#include "search/store_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/caret_text.h"
#include "support/store_helpers.h"

namespace qdx {
namespace {

using test::parseCaret;
using test::showCaret;

enum Direction : bool { backward = false, forward = true };
enum Wrap : bool { noWrap = false, wrap = true };

struct Row {
    const char* expr;
    Direction dir;
    Wrap wrap;
    std::string start;  // the text with the search's start as the caret
    std::string match;  // the same text with the caret at the match's start; "" when nothing is found
    int length = 0;
};

class StoreSearchTest : public ::testing::Test {
protected:
    void expectRows(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            const test::CaretText start = parseCaret(r.start);
            test::setLines(*store, start.lines);
            Pattern pattern(r.expr);
            ASSERT_EQ(pattern.status(), Pattern::ok) << r.expr;
            TextPos pos = start.caret;
            int length = -7;
            const bool found = findInStore(*store, pattern, pos, length, r.dir, r.wrap);
            const std::string what = std::string(r.expr) + (r.dir ? " forward" : " backward") +
                                     (r.wrap ? " with wrap" : "") + " from\n" + r.start;
            if (r.match.empty()) {
                EXPECT_FALSE(found) << what;
                EXPECT_EQ(showCaret(start.lines, pos), r.start) << what << "\nmoved on failure";
                EXPECT_EQ(length, -7) << what << "\nlength changed on failure";
            } else {
                EXPECT_TRUE(found) << what;
                EXPECT_EQ(showCaret(start.lines, pos), r.match) << what;
                EXPECT_EQ(length, r.length) << what;
            }
        }
    }

    test::StoreEnv env;
    std::unique_ptr<LineStore> store = env.make();
};

TEST_F(StoreSearchTest, Forward) {
    expectRows({
        {"abc", forward, noWrap, "|abc x abc\n\nxx abc", "|abc x abc\n\nxx abc", 3},
        {"abc", forward, noWrap, "a|bc x abc\n\nxx abc", "abc x |abc\n\nxx abc", 3},
        {"abc", forward, noWrap, "abc x a|bc\n\nxx abc", "abc x abc\n\nxx |abc", 3},
        {"ab*", forward, noWrap, "x\n|yabbb", "x\ny|abbb", 4},
        // From the end of line S the search starts on the next line: $ would match at the end.
        {"$", forward, noWrap, "ab|\ncd\n\nef", "ab\ncd\n|\nef", 1},
        {"^$", forward, noWrap, "ab\n|\n\nef", "ab\n\n|\nef", 1},
        // A match of nothing is one character long.
        {"x*", forward, noWrap, "ab|\ncd", "ab\n|cd", 1},
        {"abc", forward, noWrap, "abc\nx|", ""},
        {"abc", forward, noWrap, "abc\nx|y", ""},
        {"abc", forward, noWrap, "ab|c abc", "abc |abc", 3},
        // ^ anchors where each line's search starts.
        {"^a", forward, noWrap, "b|aa\nxa\nab", "b|aa\nxa\nab", 1},
        {"^a", forward, noWrap, "|baa\nxa\nab", "baa\nxa\n|ab", 1},
    });
}

TEST_F(StoreSearchTest, ForwardWrapsAndComesBackToTheStartingLine) {
    expectRows({
        // The only match is found again from its start, and from just after it by way of every other
        // line and then all of line S.
        {"abc", forward, wrap, "x|abc\ny\nz", "x|abc\ny\nz", 3},
        {"abc", forward, wrap, "xa|bc\ny\nz", "x|abc\ny\nz", 3},
        {"abc", forward, wrap, "abc|\ny\nz", "|abc\ny\nz", 3},
        // Lines above S come before S itself.
        {"abc", forward, wrap, "abc\nq\nab|c", "|abc\nq\nabc", 3},
        {"abc", forward, wrap, "a\nab|c abc\nb", "a\nabc |abc\nb", 3},
        {"abc", forward, wrap, "ab|\nabc", "ab\n|abc", 3},
        {"z", forward, wrap, "a|bc", ""},
        {"z", forward, wrap, "abc\n|\ndef", ""},
    });
}

TEST_F(StoreSearchTest, Backward) {
    expectRows({
        // The last match that starts before the column; matches overlap.
        {"a", backward, noWrap, "aa|a", "a|aa", 1},
        {"aa", backward, noWrap, "aaa|", "a|aa", 2},
        {"ab*", backward, noWrap, "abbb ab|b", "abbb |abb", 3},
        {"abc", backward, noWrap, "abc x\ny\nz|", "|abc x\ny\nz", 3},
        {"abc", backward, noWrap, "abc abc\ny\n|z", "abc |abc\ny\nz", 3},
        // The search in a line stops where a find would start at its end, so $ matches only empty lines.
        {"$", backward, noWrap, "\nab\ncd|", "|\nab\ncd", 1},
        {"^$", backward, noWrap, "a\n\nb|", "a\n|\nb", 1},
        // ^ anchors at each find's start, and the backward search takes the last match.
        {"^a", backward, noWrap, "aa\n|b", "a|a\nb", 1},
        {"abc", backward, noWrap, "|abc", ""},
        {"abc", backward, noWrap, "x|abc\nabc", ""},
    });
}

TEST_F(StoreSearchTest, BackwardWrapsAndComesBackToTheStartingLine) {
    expectRows({
        // From column 0 line S waits until the end; then every match in it counts.
        {"a", backward, wrap, "|a a\nx", "a |a\nx", 1},
        {"abc", backward, wrap, "|abc\nabc\nq", "abc\n|abc\nq", 3},
        // Back at S only matches at or after the starting column count.
        {"abc", backward, wrap, "x |abc\ny", "x |abc\ny", 3},
        {"abc", backward, wrap, "x a|bc\ny", "x |abc\ny", 3},
        {"abc", backward, wrap, "x |abc abc\ny", "x abc |abc\ny", 3},
        {"$", backward, wrap, "ab|\nx", "ab|\nx", 1},
        {"z", backward, wrap, "ab|c", ""},
        {"z", backward, wrap, "|abc", ""},
    });
}

TEST_F(StoreSearchTest, PositionsOutsideTheTextAreNotSearchedFromOrTakenAsTheLinesEnd) {
    test::setLines(*store, {"abc", "abc"});
    Pattern pattern("abc");
    int length = 0;
    TextPos pos(99, 0);
    EXPECT_TRUE(findInStore(*store, pattern, pos, length, true, false));
    EXPECT_EQ(pos, TextPos(0, 1));
    pos = TextPos(-5, 1);
    EXPECT_TRUE(findInStore(*store, pattern, pos, length, false, false));
    EXPECT_EQ(pos, TextPos(0, 0));
    for (TextPos bad : {TextPos(0, 2), TextPos(0, -1), TextPos::unset()}) {
        pos = bad;
        EXPECT_FALSE(findInStore(*store, pattern, pos, length, true, true));
        EXPECT_EQ(pos, bad);
    }
}

// More text than the store's read cache holds, searched both ways.
TEST_F(StoreSearchTest, SearchesAFileLargerThanTheReadCache) {
    std::vector<std::string> lines(30000, std::string(40, 'x'));
    lines[3] = "xxxx needle xxxx";
    lines[29000] = "needle";
    test::setLines(*store, lines);
    Pattern pattern("need[a-z]e");
    int length = 0;
    TextPos pos(0, 0);
    ASSERT_TRUE(findInStore(*store, pattern, pos, length, true, false));
    EXPECT_EQ(pos, TextPos(5, 3));
    pos = TextPos(6, 3);
    ASSERT_TRUE(findInStore(*store, pattern, pos, length, true, false));
    EXPECT_EQ(pos, TextPos(0, 29000));
    pos = TextPos(0, 28999);
    ASSERT_TRUE(findInStore(*store, pattern, pos, length, false, false));
    EXPECT_EQ(pos, TextPos(5, 3));
    pos = TextPos(0, 3);
    ASSERT_TRUE(findInStore(*store, pattern, pos, length, false, true));
    EXPECT_EQ(pos, TextPos(0, 29000));
    EXPECT_EQ(length, 6);
}

}  // namespace
}  // namespace qdx
