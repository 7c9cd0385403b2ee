/*
 * Checks the Pattern matcher through its constructor, status(), programBytes() and find(). Table
 * rows give an expression, a text and a start column, and name the expected match column and
 * length, or -1 and 0 when nothing matches. Compile rows fix which expressions fail and how many
 * program bytes the others take, up to a 128-byte limit. A small recursive matcher handles only a,
 * b and '.' with *, + or ?, and supplies expected answers for random expressions on long runs of
 * a, so deep backtracking is checked against an independent result.
 */
#include "search/pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qdx {
namespace {

using namespace std::string_literals;

// One find case: col is the column where the match starts, counted in the whole line rather than
// from start, and len is the expected length, 0 when col is -1.
struct Row {
    std::string expr;
    std::string line;
    int start;
    int col;  // -1: no match
    int len;
};

void expectRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        Pattern p(r.expr);
        ASSERT_EQ(p.status(), Pattern::ok) << "expression '" << r.expr << "'";
        // find never reports -7, so a row expecting 0 or more proves that find wrote len, even
        // when it found nothing.
        int len = -7;
        const int col = p.find(r.line, r.start, len);
        EXPECT_EQ(col, r.col) << "'" << r.expr << "' in '" << r.line << "' from " << r.start;
        EXPECT_EQ(len, r.len) << "'" << r.expr << "' in '" << r.line << "' from " << r.start;
    }
}

struct CompileRow {
    std::string expr;
    int16_t status;
    int bytes;  // 0 when compilation fails
};

TEST(Pattern, CompileStatusesAndProgramSizes) {
    const std::string sixClasses = "[a][a][a][a][a][a]";
    // The sizes follow from the rows: each literal, anchor or closure takes one byte, a class
    // takes 17, and one more byte ends the program. So "abc" is 3 + 1 = 4 and "[^a-z]*x" is 17 + 1
    // + 1 + 1 = 20. The limit is 128 bytes: 127 literals fit, 110 literals plus one class make 110
    // + 17 + 1 = 128, and six classes (102 bytes) leave room for 25 literals.
    const std::vector<CompileRow> rows = {
        {"", Pattern::illegal, 0},
        {"*", Pattern::illegal, 0},
        {"+a", Pattern::illegal, 0},
        {"?x", Pattern::illegal, 0},
        {"\nabc", Pattern::illegal, 0},
        {"\0abc"s, Pattern::illegal, 0},  // the expression ends at the NUL
        {"^*", Pattern::tooLong, 0},
        {"a**", Pattern::tooLong, 0},
        {"a+?", Pattern::tooLong, 0},
        {"abc", Pattern::ok, 4},
        {"^a.c$", Pattern::ok, 6},
        {"a*b+c?", Pattern::ok, 7},
        {"$*", Pattern::ok, 3},  // $ that does not end the expression is a literal
        {"[a]", Pattern::ok, 18},
        {"[^a-z]*x", Pattern::ok, 20},
        {"ab\ncd", Pattern::ok, 3},
        {"ab\0cd"s, Pattern::ok, 3},
        {"\\0a", Pattern::ok, 3},
        {"\\", Pattern::ok, 2},
        {std::string(127, 'a'), Pattern::ok, 128},
        {std::string(128, 'a'), Pattern::tooLong, 0},
        {std::string(127, 'a') + "\nmore", Pattern::ok, 128},
        {std::string(126, 'a') + "*", Pattern::ok, 128},
        {std::string(127, 'a') + "*", Pattern::tooLong, 0},
        {std::string(110, 'a') + "[a]", Pattern::ok, 128},
        {std::string(111, 'a') + "[a]", Pattern::tooLong, 0},
        {sixClasses + std::string(25, 'a'), Pattern::ok, 128},
        {sixClasses + std::string(26, 'a'), Pattern::tooLong, 0},
    };
    // A newline or NUL ends the expression, so "ab\ncd" compiles only "ab" into 3 bytes. A closure
    // at the very start is illegal, while a closure on an anchor or on another closure reports
    // tooLong; a failed compile has 0 program bytes.
    for (const CompileRow& r : rows) {
        Pattern p(r.expr);
        EXPECT_EQ(p.programBytes(), r.bytes) << "'" << r.expr << "'";
        EXPECT_EQ(p.status(), r.status) << "'" << r.expr << "'";
    }
}

TEST(Pattern, StatusIsReadOnceAndAFailedPatternStillMatchesNothing) {
    // status() gives the error out once: the first read returns tooLong and the next returns ok,
    // yet find still returns -1 and sets len to 0.
    Pattern p("a**");
    EXPECT_EQ(p.status(), Pattern::tooLong);
    EXPECT_EQ(p.status(), Pattern::ok);
    int len = -7;
    EXPECT_EQ(p.find("aaa", 0, len), -1);
    EXPECT_EQ(len, 0);

    // A pattern made only of a newline compiles as empty, which is illegal, and it matches nothing
    // even on the empty text, where an anchor would match.
    Pattern anchor("\n");
    EXPECT_EQ(anchor.status(), Pattern::illegal);
    EXPECT_EQ(anchor.find("", 0, len), -1);
}

TEST(Pattern, CopiesAreIndependentAndKeepTheStatus) {
    Pattern failed("+");
    Pattern copy(failed);
    EXPECT_EQ(copy.status(), Pattern::illegal);
    EXPECT_EQ(failed.status(), Pattern::illegal);

    Pattern original("b+");
    Pattern assigned("x");
    // assigned gets original twice, the second time from a copy destroyed at the end of the block.
    // Then original is overwritten with the failed pattern, yet assigned must still find b+ in
    // "abbc" at 1 with length 2, from its own 3-byte program.
    assigned = original;
    {
        Pattern scratch(original);
        assigned = scratch;
    }
    original = failed;
    int len = 0;
    EXPECT_EQ(assigned.find("abbc", 0, len), 1);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(assigned.programBytes(), 3);
    EXPECT_EQ(original.find("abbc", 0, len), -1);
    // Self-assignment through a reference must leave the program intact and still matching.
    Pattern& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.find("abbc", 0, len), 1);
}

TEST(Pattern, Escapes) {
    // Hex and octal escapes each take up to three digits and keep the low 8 bits. \x141 is 0x141,
    // whose low byte 0x41 is A; \501 is 321, and 321 - 256 = 65, also A. \1011 stops after three
    // digits and leaves the 1 as a literal, and \x0041 reads 004 and then the literal 1. \^
    // followed by a letter or [ gives a control code in either case; other escaped characters
    // stand for themselves.
    expectRows({
        {"\\t", "a\tb", 0, 1, 1},
        {"\\b\\e\\f\\n\\r\\s", "x\b\x1b\f\n\r ", 0, 1, 6},
        {"\\B\\E\\F\\N\\R\\S\\T", "\b\x1b\f\n\r \t", 0, 0, 7},
        {"\\x41", "zA", 0, 1, 1},
        {"\\X4a", "J", 0, 0, 1},
        {"\\x141", "A", 0, 0, 1},  // three digits, low 8 bits
        {"\\x0041", "\0041", 0, 0, 2},
        {"\\x4g", "\x04g", 0, 0, 2},
        {"\\101", "zA", 0, 1, 1},
        {"\\1011", "A1", 0, 0, 2},
        {"\\501", "A", 0, 0, 1},  // 321 kept to 8 bits
        {"\\7a", "\007a", 0, 0, 2},
        {"\\^I", "a\tb", 0, 1, 1},
        {"\\^i", "a\tb", 0, 1, 1},
        {"\\^[", "\x1b", 0, 0, 1},
        {"\\.", "ab.", 0, 2, 1},
        {"\\.", "ab", 0, -1, 0},
        {"\\*\\[\\\\", "a*[\\", 0, 1, 3},
        {"\\$", "$a", 0, 0, 1},
        {"\\q\\8", "q8", 0, 0, 2},
        {"a\\", "xa\\", 0, 1, 2},  // a lone trailing backslash
        {"\\^", "a^", 0, 1, 1},    // \^ closing the expression
        {"\\^\nI", "a^", 0, 1, 1},
        {"\\0a", "x\0a"s, 0, 1, 2},  // a literal NUL does not end the program
        {"\\x-", "\0-"s, 0, 0, 2},
    });
}

TEST(Pattern, CodesFrom128NeverMatchAsLiterals) {
    // Bytes of 128 and above, written directly or made by an escape, never match on their own.
    // Under * or ? such an element is just skipped, while under + it makes the whole expression
    // fail.
    expectRows({
        {"\\xe1", "a\xe1", 0, -1, 0},
        {"\xe1", "\xe1", 0, -1, 0},
        {"\\777", "\xff", 0, -1, 0},
        {"\\^?", "\x7f\xff", 0, -1, 0},
        {"a\xe1*b", "ab", 0, 0, 2},
        {"a\xe1?b", "ab", 0, 0, 2},
        {"a\xe1+b", "ab", 0, -1, 0},
    });
}

TEST(Pattern, Classes) {
    // An empty class matches nothing, and its negation matches any character. An unclosed class
    // ends with the expression and keeps the members read so far, so "[ab" still finds the b.
    expectRows({
        {"[a-c]", "xxb", 0, 2, 1},    {"[a-c]", "d", 0, -1, 0},
        {"[z-a]", "a", 0, -1, 0},  // reversed: b to z
        {"[z-a]", "bz", 0, 0, 1},     {"[z-a]", "z", 0, 0, 1},
        {"[a-]x]", "x", 0, 0, 1},  // the range takes the first ] and the class goes on
        {"[a-]x]", "_", 0, 0, 1},     {"[a-]x]", "]", 0, -1, 0},
        {"[ab-]", "-", 0, -1, 0},     {"[a-", "x-", 0, 1, 1},  // - closing the expression is a member
        {"[]abc]", "abc]", 0, -1, 0}, {"[]abc]", "]abc]", 0, -1, 0},
        {"[]", "a", 0, -1, 0},        {"[^]", "a", 0, 0, 1},
        {"[^a]", "aaa", 0, -1, 0},    {"[^a]", "ab", 0, 1, 1},
        {"[-a]", "x-", 0, 1, 1},      {"[^-]", "-x", 0, 1, 1},
        {"[a-c-e]", "d", 0, 0, 1},    {"[\\t]", "a\tb", 0, 1, 1},
        {"[\\]]", "]", 0, 0, 1},      {"[\\t-z]", "m", 0, -1, 0},  // the range starts from the t as written
        {"[\\t-z]", "v\t", 0, 0, 1},  {"[\\t-z]", "\t", 0, 0, 1},
        {"[\\xe1]", "a", 0, 0, 1},  // members and text compare by their low 7 bits
        {"[a]", "\xe1", 0, 0, 1},     {"[^a]", "\xe1", 0, -1, 0},
        {"[ab", "xb", 0, 1, 1},       {"[a-c]+", "xabcay", 0, 1, 4},
    });
}

TEST(Pattern, Closures) {
    // An element under * or + that matches nothing still gives a match, reported with length 1:
    // "x*" in "abc" gives column 0, length 1. '.' stops at a newline, so ".*" in "a\nb" covers
    // only the a. In "b*$" on "abb", column 0 fails because $ needs the line's end after the empty
    // run, so the match is the bb at 1.
    expectRows({
        {"a?ab", "ab", 0, -1, 0},  // ? keeps what it takes
        {"a?ab", "aab", 0, 0, 3},
        {"a?b", "cab", 0, 1, 2},
        {"a?b", "cb", 0, 1, 1},
        {"a*ab", "aaab", 0, 0, 4},
        {"a+", "baaa", 0, 1, 3},
        {"a+a", "aa", 0, 0, 2},
        {"a+a", "ba", 0, -1, 0},
        {"x*", "abc", 0, 0, 1},
        {"x*", "xxa", 0, 0, 2},
        {"x*a", "bca", 0, 2, 1},
        {".*b", "abcb", 0, 0, 4},
        {".*", "abc", 1, 1, 2},
        {".*", "a\nb", 0, 0, 1},
        {"[0-9]+", "ab123c", 0, 2, 3},
        {"b*$", "abb", 0, 1, 2},
    });
}

TEST(Pattern, Anchors) {
    // ^ and $ are anchors only at the expression's start and end and are literals elsewhere, so
    // "x^y" and "a$b" match their own characters. ^ holds at the column find starts from, not only
    // at 0, so "^#" from 1 in "##" matches at 1. $ holds before a newline or at the text's end.
    expectRows({
        {"x^y", "ax^y", 0, 1, 3},
        {"^^", "a^", 0, -1, 0},
        {"^^", "^a", 0, 0, 1},
        {"a$b", "a$b", 0, 0, 3},
        {"a$", "aba", 0, 2, 1},
        {"a$", "ab", 0, -1, 0},
        {"a$", "xa\nb", 0, 1, 1},
        {"^#", "##", 1, 1, 1},
        {"^a", "ba", 0, -1, 0},
        {"^", "abc", 0, 0, 1},
        {"^.*", "abc", 1, 1, 2},
        {"$", "abc", 0, -1, 0},  // the position after the last character is not tried
        {".", "", 0, -1, 0},
    });
}

TEST(Pattern, EmptyTextMatchesOnlyTheAnchors) {
    // When start equals the text's length, only bare anchors match, each with length 1. Any
    // element, even one under *, finds nothing there, so "^x*" fails on the empty text while "^$"
    // succeeds.
    expectRows({
        {"$", "ab", 2, 2, 1},
        {"^", "ab", 2, 2, 1},
        {"^$", "", 0, 0, 1},
        {"$", "", 0, 0, 1},
        {"x*", "ab", 2, -1, 0},
        {"^x*", "", 0, -1, 0},
        {"^a", "a", 1, -1, 0},
        {"[^a]", "a", 1, -1, 0},
    });
}

TEST(Pattern, NestedStarsOnALongLineFinishWithTheRightResult) {
    const std::string as(2048, 'a');
    // With 2048 a's and no b, each stacked * tries many splits before failing, yet the rows expect
    // the plain answer. For example, from 1000 the match runs to the final b: 2049 - 1000 = 1049
    // characters.
    expectRows({
        {"a*a*a*a*a*b", as, 0, -1, 0},
        {"a*a*a*a*a*b", as + "b", 0, 0, 2049},
        {"a*a*a*a*a*b", as + "b", 1000, 1000, 1049},
        {".*.*.*x.*y", as + "xa", 0, -1, 0},
        {"a+a+a+a+ab", as + "b", 0, 0, 2049},
        {"a*a*c", as + "xaac", 0, 2049, 3},  // what failed in one run of a's says nothing of the next
    });
}

// A second matcher written straight from the rules, without memo or shortcuts, for patterns made of
// a, b and '.', each with at most one closure.
int naiveMatch(const std::string& expr, size_t i, const std::string& text, int p) {
    // Returns the text position the match of expr from i reaches, or -1. An exhausted expression
    // matches where it stands.
    if (i == expr.size()) return p;
    const char c = expr[i];
    // closure is the *, + or ? right after the element, or 0 when none follows.
    const char closure =
        i + 1 < expr.size() && std::string("*+?").find(expr[i + 1]) != std::string::npos ? expr[i + 1] : 0;
    const size_t rest = closure ? i + 2 : i + 1;
    // one tests a single element at q: '.' takes any character except a newline, other elements
    // must be equal, and nothing matches past the text's end.
    auto one = [&](int q) {
        return q < static_cast<int>(text.size()) && (c == '.' ? text[q] != '\n' : text[q] == c);
    };
    if (!closure) return one(p) ? naiveMatch(expr, rest, text, p + 1) : -1;
    // ? takes the character when it can and never gives it back, so a later element cannot reclaim
    // it.
    if (closure == '?') return naiveMatch(expr, rest, text, one(p) ? p + 1 : p);
    const int least = closure == '+' ? 1 : 0;
    // * and + first run as far as the element matches. They then give back one character at a
    // time, down to the least count, and try the rest at each point; the first success wins, so
    // the longest run that lets the rest match is chosen.
    int e = p;
    while (one(e))
        ++e;
    // With nothing after the closure the longest run is the answer, provided + got at least one
    // character.
    if (rest == expr.size()) return e - p >= least ? e : -1;
    for (int q = e; q >= p + least; --q) {
        const int r = naiveMatch(expr, rest, text, q);
        if (r >= 0) return r;
    }
    return -1;
}

TEST(Pattern, HeavyBacktrackingAgreesWithANaiveMatcher) {
    // A fixed seed makes every run see the same 400 cases.
    std::mt19937 rng(12345);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        std::string expr;
        int repeats = 0;
        // Each round builds 2 to 7 elements from a, a, b and '.', so a comes up half the time.
        // pick(6) gives * or + for 0 to 2 while fewer than three have been used, ? for 3, and
        // nothing otherwise.
        const int elements = 2 + pick(6);
        for (int k = 0; k < elements; ++k) {
            expr += "aab."[pick(4)];
            const int closure = pick(6);
            if (closure < 3 && repeats < 3) {
                expr += "*+"[closure % 2];
                ++repeats;
            } else if (closure == 3) {
                expr += '?';
            }
        }
        if (pick(2)) expr += 'b';  // mostly failing attempts: that is where backtracking piles up
        // The text is 40 to 119 a's with up to two b's at random places, possibly the same place
        // twice.
        std::string text(static_cast<size_t>(40 + pick(80)), 'a');
        for (int k = pick(3); k > 0; --k)
            text[static_cast<size_t>(pick(static_cast<int>(text.size())))] = 'b';
        const int start = pick(static_cast<int>(text.size()));

        int want = -1, wantLen = 0;
        // The expected result is the first start from start onward where naiveMatch succeeds, with
        // a length of at least 1, because find reports an empty match as length 1.
        for (int s = start; s < static_cast<int>(text.size()) && want < 0; ++s) {
            const int end = naiveMatch(expr, 0, text, s);
            if (end >= 0) want = s, wantLen = std::max(1, end - s);
        }
        Pattern p(expr);
        int len = -7;
        EXPECT_EQ(p.find(text, start, len), want) << "'" << expr << "' in '" << text << "' from " << start;
        EXPECT_EQ(len, wantLen) << "'" << expr << "' in '" << text << "' from " << start;
    }
}

}  // namespace
}  // namespace qdx
