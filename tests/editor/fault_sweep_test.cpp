// Every editing command, and find, failed at any allocation or any write to a temporary file, leaves the
// window as it was: the text, the caret and selection, the working line and its flags, the undo log. What the
// window shows is what the store holds, and after a command that did succeed one undo brings the old
// text back.

#include <gtest/gtest.h>

#include "support/window_sweep.h"

namespace qdx {
namespace {

using test::EditorHarness;
using test::keys;
using test::Step;
using test::sweepRow;
using Row = test::SweepRow;

// Pastes the clipboard before the caret, for rows whose step is a paste.
void paste(EditorHarness& h) {
    h.ed.paste(PutWhere::before);
}

// A row holds a name, the starting text ("|" is the caret, "^" the anchor), the step swept, and an
// optional setup step that runs before it. Further fields are used by some rows only: the fifth
// holds clipboard text in the paste rows, the sixth is set on the auto-indent rows, and the
// seventh on the selected-lines row.
TEST(FaultSweep, TypingAndLineBreaks) {
    const std::vector<Row> rows = {
        {"type", "ab|cd", keys("x")},
        {"type over a selection", "a^bc|d", keys("x")},
        {"type over lines", "a^b\ncd\ne|f", keys("x")},
        {"Enter", "ab|cde", keys("<CR>")},
        // The split writes "ab" into the hole line 0 left, then the disk is full for "cde".
        {"Enter after a line was emptied", "xx|\nabcde", keys("<CR>"),
         keys("<BS><BS><Down><Home><Right><Right>")},
        {"Enter with auto indent", "\tab|c", keys("<CR>"), nullptr, nullptr, true},
        {"Enter on an untouched indentation", "\tabc|", keys("<CR>"), keys("<CR><Left>"), nullptr, true},
        {"Enter over a selection", "a^bc|d", keys("<CR>")},
    };
    // Each row is swept separately, so a failure names its row.
    for (const Row& r : rows)
        sweepRow(r);
}

TEST(FaultSweep, JoinsAndDeletions) {
    const std::vector<Row> rows = {
        {"Backspace joins", "ab\n|cd", keys("<BS>")},
        {"Backspace joins onto an empty line", "x\n\n|y", keys("<BS>")},
        {"Backspace joins typed text", "ab\nc|d", keys("<BS>"), keys("<Home>z<Home>")},
        {"Delete joins", "ab|\ncd", keys("<Del>")},
        {"Delete in a line", "ab|cd", keys("<Del>")},
        {"Delete a selection across lines", "o^ne\ntwo\nth|ree", keys("<Del>")},
        {"Delete selected lines", "one\n^two\nthr|ee\nfour", keys("<Del>"), nullptr, nullptr, false, true},
        {"cut", "a^bc|d", [](EditorHarness& h) { h.ed.deleteSelection(KeepText::yes); }},
        {"cut across lines", "o^ne\ntwo\nth|ree",
         [](EditorHarness& h) { h.ed.deleteSelection(KeepText::yes); }},
    };
    for (const Row& r : rows)
        sweepRow(r);
}

// Clipboard text with CR LF makes a multi-line paste. In the middle-click row, y = 3 + 16 * 2 puts
// the click on row 2, given the 3-pixel margin and 16-pixel rows; the setup fills the selection
// that click pastes.
TEST(FaultSweep, PastesAndYanks) {
    const std::vector<Row> rows = {
        {"paste characters", "ab|cd", paste, nullptr, "xyz"},
        {"paste lines", "ab|cd", paste, nullptr, "1\r\n2\r\n3"},
        {"paste over a selection", "a^bc|d", paste, nullptr, "X\r\nY"},
        {"paste whole lines", "one\ntw|o\nthree", paste,
         [](EditorHarness& h) { h.ed.yankRange(RangeKind::lines, h.ed.caret); }},
        {"middle click", "one\ntw|o\nthree",
         [](EditorHarness& h) { h.ed.pasteSelectionAt(5 + 8, 3 + 16 * 2); },
         [](EditorHarness& h) { h.clipboard.selectByOtherProgram("X\r\nY"); }},
    };
    for (const Row& r : rows)
        sweepRow(r);
}

// In these rows the setup makes the change and the swept step undoes it. For Undo Line, the setup
// types "xy" and writes the line to the store before the sweep.
TEST(FaultSweep, UndoUndoLineAndShifts) {
    const std::vector<Row> rows = {
        {"undo a line break", "ab|c", [](EditorHarness& h) { h.ed.undoChange(); }, keys("<CR>")},
        {"undo a deletion across lines", "o^ne\ntwo\nth|ree", [](EditorHarness& h) { h.ed.undoChange(); },
         keys("<Del>")},
        {"Undo Line", "ab|cd", [](EditorHarness& h) { h.ed.undoLine(); },
         [](EditorHarness& h) {
             h.press("xy");
             h.ed.commitLine();
         }},
        {"shift right", "^one\n\ntw|o", [](EditorHarness& h) { h.ed.shiftLines(h.ed.anchor, Shift::right); }},
        {"shift left", "\t^one\n  tw|o", [](EditorHarness& h) { h.ed.shiftLines(h.ed.anchor, Shift::left); }},
    };
    for (const Row& r : rows)
        sweepRow(r);
}

// Builds a step that searches the window for the pattern, forward by default or backward.
Step find(const char* pattern, bool forward = true) {
    return [pattern, forward](EditorHarness& h) { h.ed.findInWindow(forward, pattern); };
}

// Replace rows act on the selected match and the next one, or on every match. The last row types a
// "b" first, so replace-all with empty text starts while an unsaved working line is open.
TEST(FaultSweep, FindAndReplace) {
    const std::vector<Row> rows = {
        {"find onto another line", "o|ne\ntwo\none", find("one")},
        {"find, the working line written back first", "one\ntw|o\none", find("one"), keys("x")},
        {"find previous", "one\ntw|o\none", find("one", false)},
        {"replace the selection", "a^b|c\nb", [](EditorHarness& h) { h.ed.replaceAndFindNext("XY", "b"); }},
        {"replace a selection across lines", "a^b\nc|b\nb",
         [](EditorHarness& h) { h.ed.replaceAndFindNext("XY", "b"); }},
        {"replace all", "ab\n|cb\nbb", [](EditorHarness& h) { h.ed.replaceAll("xyz", "b"); }},
        {"replace all over a working line", "ab\n|cb\nbb", [](EditorHarness& h) { h.ed.replaceAll("", "b"); },
         keys("b")},
    };
    for (const Row& r : rows)
        sweepRow(r);
}

}  // namespace
}  // namespace qdx
