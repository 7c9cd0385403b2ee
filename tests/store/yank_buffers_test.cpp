/*
 * Tests named yank buffers, the ring of recent deletions and the clipboard, which YankBuffers
 * keeps over a LineStore in a buffer file in the run's temp folder. Each test fills the store with
 * setLines, then yanks, deletes or puts, and checks the store's lines, undo records, marks and
 * modified flag, the buffers' lines and line mode, and that undo and redo give back each text.
 * TearDown checks the invariants of the store and the buffers after every test.
 * YankBufferLimitsTest drives each operation into a limit and checks that it throws
 * FileEditorException with the given cause and changes nothing.
 */
#include "store/yank_buffers.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/memory_clipboard.h"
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

// Copies a table's lines in order, so a buffer can be compared with a plain list of strings.
Lines linesOfTable(const LineTable& t) {
    Lines out;
    for (int32_t i = 0; i < t.count(); ++i)
        out.push_back(t.line(i));
    return out;
}

class YankBuffersTest : public ::testing::Test {
protected:
    void TearDown() override {
        store.checkInvariants();
        buffers.checkInvariants();
    }

    // An unfilled buffer gives a marker line, so it never compares equal to a buffer that holds
    // one empty line.
    Lines named(char c) const {
        const YankBuffer* b = buffers.named(c);
        return b ? linesOfTable(b->lines) : Lines{"<never filled>"};
    }
    // Maps the digit to its ring slot first, so '1' is always the newest deletion whatever
    // ringHead is.
    Lines ringOf(char digit) const {
        const YankBuffer* b = buffers.ringSlot(buffers.slotOfDigit(digit));
        return b ? linesOfTable(b->lines) : Lines{"<never filled>"};
    }
    // lastLine is reset before each put, so a put that does nothing leaves -1, as NothingToPut
    // checks.
    TextPos put(char name, TextPos at, bool after = false) {
        lastLine = -1;
        return buffers.put(store, name, at, after, lastLine);
    }
    // Text put in the middle of "<abcd>", its lines and caret.
    struct Putting {
        Lines lines;
        TextPos caret;
    };

    test::StoreEnv env;
    MemoryClipboard clipboard;
    YankBuffers buffers{clipboard, env.temp};
    LineStore store{env.temp};
    // The put writes the last line it touched into this.
    int32_t lastLine = -1;
};

TEST_F(YankBuffersTest, TheBufferFileLivesInTheRunsFolderAndGoesAtTheEnd) {
    const std::string name = buffers.bufferFileName();
    // The name is the temp folder's path followed by "/qdx".
    EXPECT_EQ(name.rfind(env.temp.path() + "/qdx", 0), 0u);
    EXPECT_TRUE(test::fileExists(name));
    setLines(store, {"x"});
    buffers.yankLines(store, 0, 0, 'a');
    // Removes the file and forgets every named buffer; createBufferFile then makes a new file.
    buffers.releaseBuffers();
    EXPECT_FALSE(test::fileExists(name));
    EXPECT_EQ(buffers.named('a'), nullptr);
    buffers.createBufferFile();
    EXPECT_TRUE(test::fileExists(buffers.bufferFileName()));
    {
        // A second YankBuffers in the same folder gets its own file.
        YankBuffers other(clipboard, env.temp);
        EXPECT_NE(other.bufferFileName(), buffers.bufferFileName());
        EXPECT_TRUE(test::fileExists(other.bufferFileName()));
    }
}

// Each deletion of the first character fills a new slot: "0" first, then "1", and digit 1 always
// names the newest.
TEST_F(YankBuffersTest, TheRingKeepsTheLastNineDeletions) {
    setLines(store, {"0123456789"});
    buffers.deleteText(store, TextPos(0, 0), TextPos(1, 0), 0, false);
    EXPECT_EQ(buffers.ringHead(), 1);
    buffers.deleteText(store, TextPos(0, 0), TextPos(1, 0), 0, false);
    EXPECT_EQ(ringOf('1'), Lines{"1"});
    EXPECT_EQ(ringOf('2'), Lines{"0"});
    for (int i = 2; i < 10; ++i)
        buffers.deleteText(store, TextPos(0, 0), TextPos(1, 0), 'q', false);
    // The tenth deletion took the slot of the first.
    EXPECT_EQ(buffers.ringHead(), 1);
    EXPECT_EQ(ringOf('1'), Lines{"9"});
    EXPECT_EQ(ringOf('9'), Lines{"1"});
    EXPECT_EQ(named('q'), Lines{"9"});

    setLines(store, {"ab"});
    // Digit 2 is now "8", put at column 1 of "ab"; the caret ends just after it, at column 2.
    EXPECT_EQ(put('2', TextPos(1, 0)), TextPos(2, 0));
    EXPECT_EQ(linesOf(store), Lines{"a8b"});
    EXPECT_EQ(lastLine, 0);
}

TEST_F(YankBuffersTest, NamedBuffersAppendUnderTheirCapitals) {
    setLines(store, {"abcdef", "l1", "l2", "l3", "l4", "l5", "l6"});
    // 'a' gets "abc"; the capital 'A' then appends columns 3 to 6, given high end first, so 'a'
    // holds "abcdef" as text.
    buffers.yankText(store, TextPos(0, 0), TextPos(3, 0), 'a');
    buffers.yankText(store, TextPos(6, 0), TextPos(3, 0), 'A');
    EXPECT_EQ(named('a'), Lines{"abcdef"});
    EXPECT_FALSE(buffers.named('a')->lineMode);

    buffers.yankLines(store, 1, 2, 'b');
    buffers.yankLines(store, 6, 5, 'B');
    EXPECT_EQ(named('b'), (Lines{"l1", "l2", "l5", "l6", ""}));

    // Appending whole lines to text keeps "bcd" as a line of its own and turns the buffer into
    // lines.
    buffers.yankText(store, TextPos(1, 0), TextPos(4, 0), 'c');
    buffers.yankLines(store, 1, 1, 'C');
    EXPECT_EQ(named('c'), (Lines{"bcd", "l1", ""}));
    EXPECT_TRUE(buffers.named('c')->lineMode);

    // Characters appended to whole lines go after them, and the buffer holds text again.
    buffers.yankText(store, TextPos(0, 2), TextPos(2, 2), 'C');
    // The characters "l2" filled the empty end line, so no empty end is left.
    EXPECT_EQ(named('c'), (Lines{"bcd", "l1", "l2"}));
    EXPECT_FALSE(buffers.named('c')->lineMode);

    // Yanking changes neither the text nor the ring.
    EXPECT_EQ(store.count(), 7);
    EXPECT_FALSE(store.modified);
    // Head 0 and an empty slot 1 show that no yank touched the ring.
    EXPECT_EQ(buffers.ringHead(), 0);
    EXPECT_EQ(buffers.ringSlot(1), nullptr);

    const Lines before = linesOf(store);
    EXPECT_EQ(put('b', TextPos(0, 3)), TextPos(0, 3));
    EXPECT_EQ(linesOf(store), (Lines{"abcdef", "l1", "l2", "l1", "l2", "l5", "l6", "l3", "l4", "l5", "l6"}));
    EXPECT_EQ(lastLine, 6);
    expectUndoRedo(store, before, linesOf(store));
}

TEST_F(YankBuffersTest, AnEmptyRangeGivesTheNamedBufferOneEmptyLineAndLeavesTheClipboard) {
    setLines(store, {"abc"});
    buffers.yankText(store, TextPos(0, 0), TextPos(3, 0), 'e');
    // An empty range replaces "abc" in 'e' with one empty line.
    buffers.yankText(store, TextPos(1, 0), TextPos(1, 0), 'e');
    EXPECT_EQ(named('e'), Lines{""});
    buffers.yankText(store, TextPos(1, 0), TextPos(1, 0), 0);
    // Neither the empty yank nor the empty deletion sets the clipboard, but the deletion still
    // fills ring slot 1.
    buffers.deleteText(store, TextPos(1, 0), TextPos(1, 0), 0, true);
    EXPECT_EQ(clipboard.setCount(), 0);
    EXPECT_EQ(ringOf('1'), Lines{""});
    EXPECT_EQ(linesOf(store), Lines{"abc"});
}

TEST_F(YankBuffersTest, DeleteText) {
    struct Case {
        const char* name;
        TextPos a, b;
        Lines after;
        Lines ring;
        const char* records;
    } cases[] = {
        {"within a line",
         TextPos(1, 2),
         TextPos(4, 2),
         {"l0", "l1", "aef", "ghi", "jklmno", "l5"},
         {"bcd"},
         "R2"},
        {"middle of one line to the middle of another, either order",
         TextPos(3, 4),
         TextPos(3, 2),
         {"l0", "l1", "abcmno", "l5"},
         {"def", "ghi", "jkl"},
         "R2 D3 R3 R2 D3"},
        {"from the end of a line: no cut there",
         TextPos(6, 2),
         TextPos(0, 4),
         {"l0", "l1", "abcdefjklmno", "l5"},
         {"", "ghi", ""},
         "D3 R3 R2 D3"},
        {"to the end of the next line",
         TextPos(0, 3),
         TextPos(6, 4),
         {"l0", "l1", "abcdef", "", "l5"},
         {"ghi", "jklmno"},
         "R3 R4 R3 D4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines before{"l0", "l1", "abcdef", "ghi", "jklmno", "l5"};
        setLines(store, before);
        store.marks[0] = TextPos(1, 4);
        store.marks[1] = TextPos(1, 5);
        // Naming 'd' sends the same text to both 'd' and ring slot 1.
        buffers.deleteText(store, c.a, c.b, 'd', false);
        EXPECT_EQ(linesOf(store), c.after);
        EXPECT_EQ(ringOf('1'), c.ring);
        EXPECT_EQ(named('d'), c.ring);
        EXPECT_EQ(recordsOf(store.undoLog()), c.records);
        EXPECT_TRUE(store.modified);
        const int32_t removed = static_cast<int32_t>(before.size() - c.after.size());
        EXPECT_EQ(store.marks[1], TextPos(1, 5 - removed));
        EXPECT_EQ(store.marks[0].isSet(), removed == 0);
        expectUndoRedo(store, before, c.after);
    }
}

TEST_F(YankBuffersTest, DeletingEveryLineLeavesOneEmptyLine) {
    const Lines before{"a", "b", "c"};
    setLines(store, before);
    store.marks[4] = TextPos(0, 2);
    buffers.deleteLines(store, 2, 0, 'x', false);
    EXPECT_EQ(linesOf(store), Lines{""});
    EXPECT_EQ(recordsOf(store.undoLog()), "D0 D0 D0 I0");
    EXPECT_EQ(named('x'), (Lines{"a", "b", "c", ""}));
    EXPECT_EQ(ringOf('1'), (Lines{"a", "b", "c", ""}));
    // A line deletion also marks its ring slot as whole lines.
    EXPECT_TRUE(buffers.ringSlot(1)->lineMode);
    EXPECT_FALSE(store.marks[4].isSet());
    // The empty line is recorded too: undo gives back exactly the lines there were.
    expectUndoRedo(store, before, {""});
}

TEST_F(YankBuffersTest, PutLinesAfterALineMovesTheMarksBelow) {
    setLines(store, {"  x", "y"});
    // 'p' holds "  x", "y" and the empty end line.
    buffers.yankLines(store, 0, 1, 'p');
    Lines before;
    for (int i = 0; i < 12; ++i)
        before.push_back("line" + std::to_string(i));
    setLines(store, before);
    store.marks[0] = TextPos(2, 7);
    store.marks[1] = TextPos(2, 8);
    EXPECT_EQ(put('p', TextPos(3, 7), true), TextPos(2, 8));  // the first new line, after its blanks
    EXPECT_EQ(lastLine, 9);
    EXPECT_EQ(store.line(8), "  x");
    EXPECT_EQ(store.line(9), "y");
    EXPECT_EQ(store.line(10), "line8");
    EXPECT_EQ(store.marks[0], TextPos(2, 7));
    EXPECT_EQ(store.marks[1], TextPos(2, 10));
    EXPECT_EQ(recordsOf(store.undoLog()), "I8 I9");
    expectUndoRedo(store, before, linesOf(store));

    setLines(store, {"a", "b"});
    EXPECT_EQ(put('p', TextPos(1, 1), false), TextPos(2, 1));
    EXPECT_EQ(linesOf(store), (Lines{"a", "  x", "y", "b"}));
    EXPECT_EQ(lastLine, 2);
}

TEST_F(YankBuffersTest, PutText) {
    struct Case {
        const char* name;
        Lines buffer;
        int32_t column;
        bool after;
        Lines lines;
        TextPos caret;
        int32_t lastLine;
        const char* records;
    } cases[] = {
        {"within the line", {"XY"}, 2, false, {"abXYcd"}, TextPos(4, 0), 0, "R0"},
        {"within the line, caret stays", {"XY"}, 2, true, {"abXYcd"}, TextPos(2, 0), 0, "R0"},
        {"appended at the end", {"XY"}, 4, false, {"abcdXY"}, TextPos(6, 0), 0, "R0"},
        {"over three lines",
         {"X", "M", "Y"},
         2,
         false,
         {"abX", "M", "Ycd"},
         TextPos(1, 2),
         2,
         "R0 I1 R0 I1 R2"},
        {"over three lines, caret stays",
         {"X", "M", "Y"},
         2,
         true,
         {"abX", "M", "Ycd"},
         TextPos(2, 0),
         2,
         "R0 I1 R0 I1 R2"},
        {"over lines from the end: the split records no cut",
         {"X", "M", "Y"},
         4,
         false,
         {"abcdX", "M", "Y"},
         TextPos(1, 2),
         2,
         "I1 R0 I1 R2"},
        {"two lines from the start", {"X", ""}, 0, false, {"X", "abcd"}, TextPos(0, 1), 1, "R0 I1 R0 R1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setLines(store, c.buffer);
        // Yanking from the start to the end of the last line puts exactly c.buffer into 't', as
        // text.
        buffers.yankText(store, TextPos(0, 0),
                         TextPos(store.lineLength(store.count() - 1), store.count() - 1), 't');
        ASSERT_EQ(named('t'), c.buffer);
        setLines(store, {"abcd", "z"});
        store.marks[0] = TextPos(3, 0);
        store.marks[1] = TextPos(0, 1);
        // With after set, the caret stays where the put began; otherwise it ends just past the
        // text, e.g. column 4 after "XY" put at column 2.
        EXPECT_EQ(put('t', TextPos(c.column, 0), c.after), c.caret);
        Lines after = c.lines;
        after.push_back("z");
        EXPECT_EQ(linesOf(store), after);
        EXPECT_EQ(lastLine, c.lastLine);
        EXPECT_EQ(recordsOf(store.undoLog()), c.records);
        EXPECT_TRUE(store.modified);
        EXPECT_EQ(store.marks[0], TextPos(3, 0));
        // "z" moves down by one line for each line of the put text after the first, so its mark is
        // on line c.lines.size().
        EXPECT_EQ(store.marks[1], TextPos(0, static_cast<int32_t>(c.lines.size())));
        expectUndoRedo(store, {"abcd", "z"}, after);
    }
}

TEST_F(YankBuffersTest, NothingToPut) {
    setLines(store, {"abc"});
    // One edit puts a record in the undo log; the count must still be 1 after the puts below.
    store.setLine(0, "abd");
    store.modified = false;
    // 'g' was never filled, and ring slot 3 holds nothing.
    EXPECT_EQ(put('g', TextPos(0, 0)), TextPos::unset());
    EXPECT_EQ(put('3', TextPos(0, 0)), TextPos::unset());
    EXPECT_EQ(put(0, TextPos(0, 0)), TextPos::unset());  // the clipboard holds no text
    clipboard.setByOtherProgram("zz");
    // The clipboard holds text but cannot be opened, so the put still does nothing.
    clipboard.setOpenable(false);
    EXPECT_EQ(put(0, TextPos(0, 0)), TextPos::unset());
    EXPECT_EQ(linesOf(store), Lines{"abd"});
    EXPECT_EQ(store.undoLog().count(), 1);
    EXPECT_FALSE(store.modified);
    EXPECT_EQ(lastLine, -1);
}

TEST_F(YankBuffersTest, ClipboardRoundTrips) {
    setLines(store, {"one", "two", "three"});
    buffers.yankLines(store, 0, 1, 0);
    // Whole lines go to the clipboard with CR LF after each line, the last one included.
    EXPECT_EQ(clipboard.text(), "one\r\ntwo\r\n");
    EXPECT_TRUE(buffers.lastClip().lineMode);
    EXPECT_EQ(put(0, TextPos(2, 2)), TextPos(0, 2));
    EXPECT_EQ(linesOf(store), (Lines{"one", "two", "one", "two", "three"}));

    setLines(store, {"one", "two", "three"});
    buffers.yankText(store, TextPos(1, 0), TextPos(2, 1), 0);
    EXPECT_EQ(clipboard.text(), "ne\r\ntw");
    EXPECT_FALSE(buffers.lastClip().lineMode);
    EXPECT_EQ(put(0, TextPos(1, 2)), TextPos(2, 3));
    EXPECT_EQ(linesOf(store), (Lines{"one", "two", "tne", "twhree"}));

    // The same bytes from another program are text, never whole lines.
    setLines(store, {"ab"});
    clipboard.setByOtherProgram("one\r\ntwo\r\n");
    EXPECT_EQ(put(0, TextPos(1, 0)), TextPos(0, 2));
    EXPECT_EQ(linesOf(store), (Lines{"aone", "two", "b"}));

    // Deleting into the clipboard.
    setLines(store, {"a", "b", "c"});
    buffers.deleteLines(store, 1, 1, 0, true);
    EXPECT_EQ(clipboard.text(), "b\r\n");
    buffers.deleteText(store, TextPos(0, 0), TextPos(1, 0), 0, true);
    EXPECT_EQ(clipboard.text(), "a");
    buffers.deleteText(store, TextPos(0, 0), TextPos(1, 0), 0, false);  // not asked to
    EXPECT_EQ(clipboard.text(), "a");
    buffers.deleteText(store, TextPos(0, 0), TextPos(0, 0), 'n', true);  // a name wins
    EXPECT_EQ(clipboard.text(), "a");
    EXPECT_EQ(named('n'), Lines{""});
}

// While the clipboard holds our text, a put takes the lines it was made of; once they are gone, or
// another program's text is there, the text itself.
TEST_F(YankBuffersTest, OurClipboardTextIsPutFromItsLines) {
    setLines(store, {"one", "two"});
    // The line yank keeps the lines the clipboard text came from, ending in the empty line.
    buffers.yankLines(store, 0, 0, 0);
    ASSERT_NE(buffers.clipSource(), nullptr);
    EXPECT_EQ(linesOfTable(buffers.clipSource()->lines), (Lines{"one", ""}));
    put(0, TextPos(0, 1), true);
    EXPECT_EQ(linesOf(store), (Lines{"one", "two", "one"}));
    clipboard.setByOtherProgram("x");
    // Another program's "x" is put as text at column 0.
    put(0, TextPos(0, 0));
    EXPECT_EQ(linesOf(store), (Lines{"xone", "two", "one"}));

    // A deletion's lines are its ring slot's, for as long as the ring keeps them.
    buffers.deleteLines(store, 1, 1, 0, true);
    // A deletion into the clipboard takes its lines from the ring slot it filled.
    EXPECT_EQ(buffers.clipSource(), buffers.ringSlot(buffers.ringHead()));
    // kRing more deletions go all the way round the ring and overwrite that slot, so clipSource
    // goes back to null.
    for (int i = 0; i < YankBuffers::kRing; ++i)
        buffers.deleteText(store, TextPos(0, 0), TextPos(1, 0), 'q', false);
    EXPECT_EQ(buffers.clipSource(), nullptr);
    EXPECT_EQ(clipboard.text(), "two\r\n");
    setLines(store, {"a"});
    EXPECT_EQ(put(0, TextPos(0, 0), true), TextPos(0, 1));
    EXPECT_EQ(linesOf(store), (Lines{"a", "two"}));  // still whole lines
    // A yank that leaves the clipboard alone leaves its lines too.
    buffers.yankText(store, TextPos(0, 0), TextPos(0, 0), 0);
    EXPECT_EQ(clipboard.text(), "two\r\n");
}

TEST_F(YankBuffersTest, ClipboardTextToLinesAndBack) {
    struct Case {
        const char* name;
        std::string text;
        bool addFinalEmpty;
        Lines lines;
    } cases[] = {
        {"two lines", "a\r\nb", true, {"a", "b"}},
        {"a final line break", "a\r\nb\r\n", true, {"a", "b", ""}},
        {"a final line break, nothing added", "a\r\nb\r\n", false, {"a", "b"}},
        {"empty", "", true, {""}},
        {"only a line break", "\r\n", true, {"", ""}},
        {"a LF alone stays in its line", "a\nb", true, {"a\nb"}},
        {"a CR alone ends a line", "a\rb", true, {"a", "b"}},
        {"a CR at the very end", "a\r", true, {"a"}},
        {"the text ends at a NUL", std::string("a\r\nb\0c", 6), true, {"a", "b"}},
    };
    TempFile file;
    file.open(env.temp.createFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh table over the same TempFile, cleared after its check.
        LineTable table(file, 1);
        YankBuffers::textToLines(table, c.text, c.addFinalEmpty, FileEditorException::bufferFull);
        EXPECT_EQ(linesOfTable(table), c.lines);
        table.clear(true);
    }
    LineTable table(file, 1);
    for (const char* l : {"x", "", "yz"})
        table.appendLine(l);
    // true leaves the last line without a break; false ends every line, the last one included,
    // with CR LF.
    EXPECT_EQ(YankBuffers::linesToText(table, true), "x\r\n\r\nyz");
    EXPECT_EQ(YankBuffers::linesToText(table, false), "x\r\n\r\nyz\r\n");
    table.clear(true);
}

TEST_F(YankBuffersTest, ManyLinesGoThroughInBatches) {
    Lines many;
    for (int i = 0; i < 50000; ++i)
        many.push_back(i % 7 ? "text " + std::to_string(i) : "");
    setLines(store, many);
    buffers.deleteLines(store, 100, 49899, 'm', false);
    EXPECT_EQ(store.count(), 200);
    const Lines moved(many.begin() + 100, many.begin() + 49900);
    Lines expected = moved;
    expected.push_back("");
    EXPECT_EQ(named('m'), expected);
    EXPECT_EQ(put('m', TextPos(0, 199), true), TextPos(0, 200));
    Lines after(many.begin(), many.begin() + 100);
    after.insert(after.end(), many.begin() + 49900, many.end());
    after.insert(after.end(), moved.begin(), moved.end());
    EXPECT_EQ(linesOf(store), after);
    const Lines shortened = [&] {
        Lines l(many.begin(), many.begin() + 100);
        l.insert(l.end(), many.begin() + 49900, many.end());
        return l;
    }();
    expectUndoRedo(store, shortened, after);

    // The same through the clipboard, as text over many lines.
    buffers.yankText(store, TextPos(0, 0), TextPos(0, store.count() - 1), 0);
    setLines(store, {"<>"});
    put(0, TextPos(1, 0));
    // "<" and ">" split around count - 1 breaks, so the count comes back to after.size().
    EXPECT_EQ(store.count(), static_cast<int32_t>(after.size()));
    EXPECT_EQ(store.line(0), "<" + after[0]);
    EXPECT_EQ(store.line(store.count() - 1), ">");
}

// Every refusal changes nothing: not the text, the undo log, the marks, the modified flag or any buffer.
class YankBufferLimitsTest : public YankBuffersTest {
protected:
    // A buffer's mode, line count and last lines: enough to see it cleared, trimmed or added to.
    std::vector<std::string> summary(char c) const {
        // Mode, count and the last three lines show a buffer that was cleared, cut or added to
        // without keeping a copy of it.
        const YankBuffer* b = buffers.named(c);
        if (!b) return {"<never filled>"};
        std::vector<std::string> s{b->lineMode ? "lines" : "text", std::to_string(b->lines.count())};
        for (int32_t i = std::max(0, b->lines.count() - 3); i < b->lines.count(); ++i)
            s.push_back(b->lines.line(i));
        return s;
    }
    void expectRefused(const std::function<void()>& op, FileEditorException::Cause cause) {
        // modified is cleared first, so a refused operation that set it would show.
        store.modified = false;
        const test::StoreState was = stateOf(store);
        const int ring = buffers.ringHead();
        const int clips = clipboard.setCount();
        std::vector<std::vector<std::string>> named;
        for (char c = 'a'; c <= 'z'; ++c)
            named.push_back(summary(c));
        try {
            op();
            // Reaching this line means op returned instead of throwing.
            ADD_FAILURE() << "not refused";
        } catch (const FileEditorException& e) {
            EXPECT_EQ(e.cause(), cause);
        }
        EXPECT_TRUE(stateOf(store) == was) << "the store changed";
        EXPECT_FALSE(store.modified);
        EXPECT_EQ(buffers.ringHead(), ring);
        EXPECT_EQ(clipboard.setCount(), clips);
        for (char c = 'a'; c <= 'z'; ++c)
            EXPECT_EQ(summary(c), named[static_cast<size_t>(c - 'a')]) << c;
    }
};

TEST_F(YankBufferLimitsTest, UndoFull) {
    setLines(store, {"ab", "cd", "ef", "gh"});
    buffers.yankLines(store, 0, 0, 'k');
    store.marks[3] = TextPos(1, 3);
    // Snapshots of the store before each op include these marks and settings; the refusals below
    // must leave them as they are.
    store.groupUndo = true;
    test::fillUndo(store, MAX_UNDO_RECORDS - 12);  // three lines spanned and ten more: one too many
    expectRefused([&] { buffers.deleteText(store, TextPos(1, 0), TextPos(0, 2), 'K', true); },
                  FileEditorException::undoFull);
    test::fillUndo(store, MAX_UNDO_RECORDS - 2);
    expectRefused([&] { buffers.deleteLines(store, 0, 2, 'k', false); }, FileEditorException::undoFull);
    // Putting pushes one record a line: it must fit too.
    test::fillUndo(store, MAX_UNDO_RECORDS);
    expectRefused([&] { put('k', TextPos(0, 0)); }, FileEditorException::undoFull);
    store.groupUndo = false;
}

TEST_F(YankBufferLimitsTest, LinesTooLong) {
    const std::string a1500(1500, 'a'), b1500(1500, 'b');
    setLines(store, {a1500, "x", b1500});
    store.marks[0] = TextPos(0, 2);
    expectRefused([&] { buffers.deleteText(store, TextPos(1100, 0), TextPos(400, 2), 0, true); },
                  FileEditorException::lineTooLong);
    buffers.yankText(store, TextPos(0, 0), TextPos(1000, 0), 'a');
    // Appending characters would make the buffer's last line too long.
    expectRefused([&] { buffers.yankText(store, TextPos(0, 2), TextPos(1049, 2), 'A'); },
                  FileEditorException::lineTooLong);
    // 1000 + 1048 = 2048 is the longest line the limit allows; 1049 in the step above was one too
    // many.
    buffers.yankText(store, TextPos(0, 2), TextPos(1048, 2), 'A');
    EXPECT_EQ(named('a'), Lines{std::string(1000, 'a') + std::string(1048, 'b')});

    setLines(store, {std::string(1001, 'c')});
    // The 2048 characters of 'a' put into a line of 1001 would make 3049.
    expectRefused([&] { put('a', TextPos(5, 0)); }, FileEditorException::lineTooLong);

    // Put over several lines checks its two ends before anything changes.
    setLines(store, {a1500, "x"});
    buffers.yankText(store, TextPos(0, 0), TextPos(1, 1), 'm');
    setLines(store, {"x", a1500});
    buffers.yankText(store, TextPos(0, 0), TextPos(1500, 1), 'n');
    setLines(store, {std::string(600, 'c')});
    // 'm' is a1500 and then a break; at column 549 the first line would be 549 + 1500 = 2049, one
    // over. At 548 it is exactly MAX_LINE_LENGTH.
    expectRefused([&] { put('m', TextPos(549, 0)); }, FileEditorException::lineTooLong);
    // 'n' ends in a1500, and the 600 c's after the put point would follow it on that line.
    expectRefused([&] { put('n', TextPos(0, 0)); }, FileEditorException::lineTooLong);
    put('m', TextPos(548, 0));
    EXPECT_EQ(store.lineLength(0), MAX_LINE_LENGTH);

    // A line from another program longer than a line can be is refused as well.
    clipboard.setByOtherProgram("a\r\n" + std::string(MAX_LINE_LENGTH + 1, 'z') + "\r\nb");
    expectRefused([&] { put(0, TextPos(0, 0)); }, FileEditorException::lineTooLong);
}

TEST_F(YankBufferLimitsTest, TooManyLinesAndFullBuffers) {
    test::fillEmptyLines(store, MAX_LINES - 1);
    // The buffer counts its empty end line, so it holds MAX_LINES lines.
    buffers.yankLines(store, 0, MAX_LINES - 2, 'f');  // MAX_LINES - 1 lines and the empty end
    EXPECT_EQ(buffers.named('f')->lines.count(), MAX_LINES);
    setLines(store, {"a", "b", "c"});
    // The new line takes the place of the empty end, and a new end line follows, giving MAX_LINES
    // + 1.
    buffers.yankLines(store, 0, 0, 'F');  // the end line makes room for one
    EXPECT_EQ(buffers.named('f')->lines.count(), MAX_LINES + 1);
    expectRefused([&] { buffers.yankLines(store, 0, 1, 'F'); }, FileEditorException::bufferFull);
    expectRefused([&] { buffers.deleteText(store, TextPos(0, 0), TextPos(1, 0), 'F', false); },
                  FileEditorException::bufferFull);
    expectRefused([&] { buffers.deleteLines(store, 0, 0, 'F', false); }, FileEditorException::bufferFull);
    expectRefused([&] { buffers.yankText(store, TextPos(0, 0), TextPos(1, 0), 'F'); },
                  FileEditorException::bufferFull);
    // Putting MAX_LINES lines into a store that already has three would give too many lines.
    expectRefused([&] { put('f', TextPos(0, 0)); }, FileEditorException::tooManyLines);

    // Clipboard text of more lines than a buffer may hold.
    std::string pairs;
    for (int32_t i = 0; i < MAX_LINES; ++i)
        pairs += "\r\n";
    // MAX_LINES breaks split into MAX_LINES + 1 lines, more than a buffer may hold.
    clipboard.setByOtherProgram(pairs);
    expectRefused([&] { put(0, TextPos(0, 0)); }, FileEditorException::bufferFull);

    buffers.yankText(store, TextPos(0, 0), TextPos(1, 0), 'g');
    test::fillEmptyLines(store, MAX_LINES);
    // Once the store holds MAX_LINES lines, even 'g', a single character of text, is refused.
    expectRefused([&] { put('g', TextPos(0, 0)); }, FileEditorException::tooManyLines);
}

}  // namespace
}  // namespace qdx
