/*
 * Tests LineStore's single-line and many-line edits: each edit runs as a fresh undo step and is
 * checked by its resulting lines, the records it pushed (kind letter and line number, as "R0 I1")
 * and an undo and redo round trip. Marks shift with inserted and removed lines and come back on
 * undo. At the line-length, undo-record and line-count limits an edit is refused with a
 * FileEditorException cause and leaves the store untouched. Edits over many lines that hit a limit
 * partway keep what they did and its records, while a temp-file write failure takes everything
 * back, including the modified flag.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/file_error.h"
#include "search/pattern.h"
#include "store/line_store.h"
#include "support/edit_helpers.h"
#include "support/store_helpers.h"

namespace qdx {
namespace {

using test::expectUndoRedo;
using test::Lines;
using test::linesOf;
using test::recordsOf;
using test::setLines;
using test::stateOf;

// Exactly MAX_LINE_LENGTH characters long: the longest line the store accepts, so no edit can make
// it longer.
const std::string kFull(MAX_LINE_LENGTH, 'f');

class LineEditsTest : public ::testing::Test {
protected:
    // Runs `edit` on `before` as one fresh undo step and checks the lines, the records it pushed and
    // the undo round trip.
    void expectEdit(const Lines& before, const std::function<void()>& edit, const Lines& after,
                    const std::string& records) {
        setLines(store, before);
        // A fresh step leaves only the edit's own records in the log, which is what the records
        // string is compared with.
        store.startUndoStep();
        edit();
        store.checkInvariants();
        EXPECT_EQ(linesOf(store), after);
        EXPECT_EQ(recordsOf(store.undoLog()), records);
        EXPECT_TRUE(store.modified);
        // An edit that pushed nothing has no step to take back, so the round trip is skipped.
        if (!records.empty()) expectUndoRedo(store, before, after);
    }
    // `edit` must raise `cause` and change nothing: not the text, the undo log, the marks or the
    // modified flag.
    void expectRefused(const std::function<void()>& edit, FileEditorException::Cause cause) {
        // Cleared first so that a refused edit which still set the flag is caught.
        store.modified = false;
        const test::StoreState was = stateOf(store);
        try {
            edit();
            ADD_FAILURE() << "not refused";
        } catch (const FileEditorException& e) {
            EXPECT_EQ(e.cause(), cause);
        }
        EXPECT_TRUE(stateOf(store) == was) << "the store changed";
        EXPECT_FALSE(store.modified);
        store.checkInvariants();
    }

    test::StoreEnv env;
    LineStore store{env.temp};
    // A value no join produces, so a case expecting -7 shows that the join left the column alone.
    int32_t column = -7;
};

TEST_F(LineEditsTest, SetLineRecordsTheOldText) {
    expectEdit(
        {"a", "b"}, [&] { store.setLine(1, "xyz"); }, {"a", "xyz"}, "R1");
    expectEdit(
        {"a"}, [&] { store.setLine(0, ""); }, {""}, "R0");
}

TEST_F(LineEditsTest, SplitLine) {
    struct Case {
        const char* name;
        Lines before;
        int32_t line, col;
        bool autoIndent;
        Lines after;
        const char* records;
    } cases[] = {
        {"inside", {"abcd"}, 0, 2, false, {"ab", "cd"}, "R0 I1"},
        {"at the end: no replaced record", {"abcd"}, 0, 4, false, {"abcd", ""}, "I1"},
        {"at the start", {"x", "abcd"}, 1, 0, false, {"x", "", "abcd"}, "R1 I2"},
        {"indent kept by the cut line", {"    x"}, 0, 2, true, {"  ", "    x"}, "R0 I1"},
        {"indent at the end", {"\tab"}, 0, 3, true, {"\tab", "\t"}, "I1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectEdit(
            c.before, [&] { store.splitLine(c.line, c.col, c.autoIndent); }, c.after, c.records);
    }
}

TEST_F(LineEditsTest, SplitMovesTheMarksBelow) {
    setLines(store, {"ab", "c"});
    store.marks[0] = TextPos(1, 0);
    store.marks[1] = TextPos(0, 1);
    store.splitLine(0, 1, false);
    EXPECT_EQ(store.marks[0], TextPos(1, 0));  // columns never change
    EXPECT_EQ(store.marks[1], TextPos(0, 2));
}

TEST_F(LineEditsTest, SimpleJoin) {
    expectEdit(
        {"ab", "cd", "e"}, [&] { EXPECT_TRUE(store.joinLines(0, false, 0, column)); }, {"abcd", "e"},
        "R0 D1");

    setLines(store, {"x", "y", "z"});
    store.marks[0] = TextPos(0, 1);
    store.marks[1] = TextPos(0, 2);
    store.joinLines(0, false, 0, column);
    EXPECT_FALSE(store.marks[0].isSet());
    EXPECT_EQ(store.marks[1], TextPos(0, 1));

    // Too long together: false, nothing changed, though the store counts as modified.
    setLines(store, {std::string(2000, 'a'), std::string(100, 'b')});
    store.startUndoStep();
    EXPECT_FALSE(store.joinLines(0, false, 0, column));
    EXPECT_EQ(store.count(), 2);
    EXPECT_EQ(store.undoLog().count(), 0);
    EXPECT_TRUE(store.modified);
}

// The column returned is the index of the last joining space: "a" "b" "c" joined give "a b c" and
// column 3; a refused first join, or one line, leaves it at -7.
TEST_F(LineEditsTest, ViJoin) {
    const std::string a1000(1000, 'a'), b1000(1000, 'b'), b1048(1048, 'b');
    struct Case {
        const char* name;
        Lines before;
        int32_t n;
        Lines after;
        const char* records;
        bool result;
        int32_t column;
    } cases[] = {
        {"blanks at the joint become one space", {"a  ", "   b"}, 2, {"a b"}, "R0 D1", true, 1},
        {"three lines", {"a", "b", "c", "d"}, 3, {"a b c", "d"}, "R0 D1 D1", true, 3},
        {"a blank line adds only the space", {"ab", "   "}, 2, {"ab "}, "R0 D1", true, 2},
        {"stops where a join gets too long",
         {a1000, b1000, std::string(100, 'c')},
         3,
         {a1000 + " " + b1000, std::string(100, 'c')},
         "R0 D1",
         false,
         1000},
        {"the joining space may not tip a line over the limit",
         {a1000, b1048},
         2,
         {a1000, b1048},
         "R0",
         false,
         -7},
        {"one line joins nothing", {"a", "b"}, 1, {"a", "b"}, "R0", true, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        column = -7;
        // Starts opposite to the expected result, so a call that never assigned it fails the
        // check.
        bool result = !c.result;
        expectEdit(
            c.before, [&] { result = store.joinLines(0, true, c.n, column); }, c.after, c.records);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(column, c.column);
    }
}

// setLine runs without a new step, yet the join's records stand alone and one undo stops at "A",
// so the vi join started a step of its own.
TEST_F(LineEditsTest, ViJoinStartsANewUndoStep) {
    setLines(store, {"a", "b"});
    store.setLine(0, "A");
    store.joinLines(0, true, 2, column);
    EXPECT_EQ(recordsOf(store.undoLog()), "R0 D1");
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), (Lines{"A", "b"}));
}

// Column 5 lies past the end of most of these lines; where the new line goes depends only on the
// line and on 'F' (below) or 'B' (above).
TEST_F(LineEditsTest, OpenLine) {
    struct Case {
        const char* name;
        Lines before;
        int32_t line;
        char direction;
        bool autoIndent;
        Lines after;
        const char* records;
    } cases[] = {
        {"below, indented with a tab", {"\tfoo", "bar"}, 0, 'F', true, {"\tfoo", "\t", "bar"}, "I1"},
        {"above, indented like the line pushed down",
         {"x", "  bar"},
         1,
         'B',
         true,
         {"x", "  ", "  bar"},
         "I1"},
        {"above the first line", {"a"}, 0, 'B', false, {"", "a"}, "I0"},
        {"below the last line, no indent", {"  a"}, 0, 'F', false, {"  a", ""}, "I1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectEdit(
            c.before, [&] { store.openLine(TextPos(5, c.line), c.direction, c.autoIndent); }, c.after,
            c.records);
    }
    // One undo takes the whole line away, indentation and all.
    setLines(store, {"\tx", "m"});
    store.marks[2] = TextPos(0, 1);
    store.openLine(TextPos(0, 0), 'F', true);
    EXPECT_EQ(store.marks[2], TextPos(0, 2));
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(linesOf(store), (Lines{"\tx", "m"}));
    EXPECT_EQ(store.marks[2], TextPos(0, 1));
}

// shiftRight gets its range in either order and records only the lines it changed, skipping the
// empty line; shiftLeft by 3 takes "     x" to "  x" and one tab from "\t\tx", records every
// non-empty line in the range, and leaves the empty line alone.
TEST_F(LineEditsTest, Shifts) {
    expectEdit(
        {"a", "", "\tb"}, [&] { store.shiftRight(TextPos(0, 2), TextPos(3, 0)); }, {"\ta", "", "\t\tb"},
        "R0 R2");
    expectEdit(
        {"  \tx", "\t\tx", "     x", " x", "x", ""},
        [&] { store.shiftLeft(TextPos(0, 5), TextPos(0, 0), 3); }, {"x", "\tx", "  x", "x", "x", ""},
        "R0 R1 R2 R3 R4");
}

TEST_F(LineEditsTest, ShiftRightStopsAtAFullLineKeepingWhatItShifted) {
    const Lines before{"a", kFull, "b"};
    setLines(store, before);
    try {
        store.shiftRight(TextPos(0, 0), TextPos(0, 2));
        FAIL() << "not stopped";
    } catch (const FileEditorException& e) {
        EXPECT_EQ(e.cause(), FileEditorException::lineTooLong);
    }
    const Lines after{"\ta", kFull, "b"};
    EXPECT_EQ(linesOf(store), after);
    EXPECT_EQ(recordsOf(store.undoLog()), "R0");
    EXPECT_TRUE(store.modified);
    expectUndoRedo(store, before, after);
}

// `total` counts the replacements, and each one pushes its own record, even three on the same
// line; "abc" with "x*" shows a match of nothing before each character but none at the line's end.
TEST_F(LineEditsTest, SubstituteAll) {
    struct Case {
        const char* name;
        Lines before;
        const char* pattern;
        const char* replacement;
        Lines after;
        int32_t total;
        const char* records;
    } cases[] = {
        {"resumes behind each inserted replacement", {"aaa"}, "a", "aa", {"aaaaaa"}, 3, "R0 R0 R0"},
        {"every line, left to right", {"xax", "", "a.a"}, "a", "b", {"xbx", "", "b.b"}, 3, "R0 R2 R2"},
        {"empty replacement", {"banana"}, "a", "", {"bnn"}, 3, "R0 R0 R0"},
        {"replacement taken literally", {"a.b"}, "\\.", "$&\\1", {"a$&\\1b"}, 1, "R0"},
        {"closures", {"x  y   z"}, " +", "_", {"x_y_z"}, 2, "R0 R0"},
        // A match of nothing takes no character away, and ^ holds only where the line starts.
        {"the line start", {"abc", "d"}, "^", "// ", {"// abc", "// d"}, 2, "R0 R1"},
        {"the line start and a character", {"aab"}, "^a", "x", {"xab"}, 1, "R0"},
        {"matches of nothing", {"abc"}, "x*", "-", {"-a-b-c"}, 3, "R0 R0 R0"},
        {"no match of nothing right behind a match", {"xxd"}, "x*", "-", {"-d"}, 1, "R0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t total = -1;
        expectEdit(
            c.before, [&] { total = store.substituteAll(Pattern(c.pattern), c.replacement); }, c.after,
            c.records);
        EXPECT_EQ(total, c.total);
    }

    // The setLine record is gone, so a step was started even with no match; `modified` stays false
    // because nothing was replaced.
    setLines(store, {"abc"});
    store.setLine(0, "abd");
    store.modified = false;
    EXPECT_EQ(store.substituteAll(Pattern("q"), "r"), 0);
    EXPECT_EQ(store.undoLog().count(), 0);  // a new step, even without a match
    EXPECT_FALSE(store.modified);
}

TEST_F(LineEditsTest, SubstituteAllStopsOnALongLineKeepingItsRecords) {
    const Lines before{"a", std::string(2047, 'x') + "a", "a"};
    setLines(store, before);
    try {
        store.substituteAll(Pattern("a"), "bb");
        FAIL() << "not stopped";
    } catch (const FileEditorException& e) {
        EXPECT_EQ(e.cause(), FileEditorException::lineTooLong);
    }
    const Lines after{"bb", before[1], "a"};
    EXPECT_EQ(linesOf(store), after);
    // The second record was pushed before the line turned out too long.
    EXPECT_EQ(recordsOf(store.undoLog()), "R0 R1");
    EXPECT_TRUE(store.modified);
    expectUndoRedo(store, before, after);
}

// Every third line (i % 3 == 0) is empty, so 26666 of the 40000 lines hold "line" and are
// replaced; the mark's column 2 on the last line survives both edits.
TEST_F(LineEditsTest, ManyLinesAreChangedInBatches) {
    Lines before, shifted, replaced;
    for (int i = 0; i < 40000; ++i) {
        before.push_back(i % 3 ? "line " + std::to_string(i) : "");
        shifted.push_back(i % 3 ? "\tline " + std::to_string(i) : "");
        replaced.push_back(i % 3 ? "\tLINE " + std::to_string(i) : "");
    }
    setLines(store, before);
    store.marks[0] = TextPos(2, 39999);
    store.shiftRight(TextPos(0, 0), TextPos(0, 39999));
    EXPECT_EQ(linesOf(store), shifted);
    EXPECT_EQ(store.substituteAll(Pattern("line"), "LINE"), 26666);
    EXPECT_EQ(linesOf(store), replaced);
    expectUndoRedo(store, shifted, replaced);
    EXPECT_EQ(store.marks[0], TextPos(2, 39999));
}

// The file-size limit lets the temp file grow 300000 bytes past its end, less than rewriting all
// 60000 lines needs, so a write fails midway.
TEST_F(LineEditsTest, AFullDiskMidwayTakesBackEveryReplacement) {
    Lines before;
    for (int i = 0; i < 60000; ++i)
        before.push_back("word " + std::to_string(i));
    setLines(store, before);
    store.startUndoStep();
    store.setLine(1, "first");  // the previous step, which must survive
    before[1] = "first";
    store.modified = false;
    {
        test::FileSizeLimit limit(static_cast<rlim_t>(store.lines().tempFile().endOffset() + 300000));
        EXPECT_THROW(store.substituteAll(Pattern("word"), "WORDS"), TempFileError);
    }
    store.checkInvariants();
    EXPECT_EQ(linesOf(store), before);
    EXPECT_FALSE(store.modified);
    EXPECT_EQ(recordsOf(store.undoLog()), "R1");
}

// Limits: the store is brought to the edge cheaply (empty lines, records without texts).
class LineEditLimitsTest : public LineEditsTest {};

// One character over the limit is refused, while exactly the limit is accepted.
TEST_F(LineEditLimitsTest, LineTooLong) {
    setLines(store, {"a", "b"});
    expectRefused([&] { store.setLine(0, std::string(MAX_LINE_LENGTH + 1, 'x')); },
                  FileEditorException::lineTooLong);
    store.setLine(0, kFull);  // exactly the limit is fine
}

// A split needs two records and is refused once count + 2 would reach the limit, as at
// MAX_UNDO_RECORDS - 2; joins are refused at one below it.
TEST_F(LineEditLimitsTest, UndoFull) {
    setLines(store, {"a", "b", "c", "d"});
    test::fillUndo(store, MAX_UNDO_RECORDS);
    expectRefused([&] { store.setLine(0, "x"); }, FileEditorException::undoFull);

    store.undoLog().clear(true);
    test::fillUndo(store, MAX_UNDO_RECORDS - 2);
    expectRefused([&] { store.splitLine(0, 0, false); }, FileEditorException::undoFull);
    test::fillUndo(store, MAX_UNDO_RECORDS - 1);
    expectRefused([&] { store.joinLines(0, false, 0, column); }, FileEditorException::undoFull);
    // vi join tests before it starts a new step.
    expectRefused([&] { store.joinLines(0, true, 2, column); }, FileEditorException::undoFull);

    store.undoLog().clear(true);
    test::fillUndo(store, MAX_UNDO_RECORDS - 3);
    store.groupUndo = true;
    expectRefused([&] { store.shiftRight(TextPos(0, 0), TextPos(0, 3)); }, FileEditorException::undoFull);
    expectRefused([&] { store.shiftLeft(TextPos(0, 3), TextPos(0, 0), 4); }, FileEditorException::undoFull);
    // From MAX_UNDO_RECORDS - 3 the split's two records bring the count to MAX_UNDO_RECORDS - 1.
    store.splitLine(0, 0, false);  // count + 2 below the limit: allowed
    EXPECT_EQ(store.undoLog().count(), MAX_UNDO_RECORDS - 1);
    test::fillUndo(store, MAX_UNDO_RECORDS);
    expectRefused([&] { store.openLine(TextPos(0, 0), 'F', false); }, FileEditorException::undoFull);
    store.groupUndo = false;
}

TEST_F(LineEditLimitsTest, SubstituteAllStopsWhenTheUndoLogIsFull) {
    setLines(store, {"aaa", "a"});
    test::fillUndo(store, MAX_UNDO_RECORDS - 2);
    store.groupUndo = true;
    try {
        store.substituteAll(Pattern("a"), "b");
        FAIL() << "not stopped";
    } catch (const FileEditorException& e) {
        EXPECT_EQ(e.cause(), FileEditorException::undoFull);
    }
    EXPECT_EQ(linesOf(store), (Lines{"bba", "a"}));
    EXPECT_EQ(store.undoLog().count(), MAX_UNDO_RECORDS);
    EXPECT_TRUE(store.modified);
    store.checkInvariants();
}

// With the store at MAX_LINES, a join frees one line, and a split may then use it again.
TEST_F(LineEditLimitsTest, TooManyLines) {
    test::fillEmptyLines(store, MAX_LINES);
    expectRefused([&] { store.splitLine(5, 0, false); }, FileEditorException::tooManyLines);
    expectRefused([&] { store.openLine(TextPos(0, 5), 'B', true); }, FileEditorException::tooManyLines);
    int32_t unused = 0;
    store.joinLines(0, false, 0, unused);
    store.splitLine(0, 0, false);
    EXPECT_EQ(store.count(), MAX_LINES);
}

}  // namespace
}  // namespace qdx
