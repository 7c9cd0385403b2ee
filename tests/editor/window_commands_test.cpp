// What the frame's commands do to a window: the Edit menu's clipboard commands, the buffer choice,
// put, the shifts and Info, without a frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

bool repaintedBufferField(const test::RecordingPort& port) {
    return std::count(port.status.begin(), port.status.end(), StatusField::buffer) > 0;
}

// Whatever buffer vi chose, the Edit menu works with the clipboard and the status bar says so.
TEST(WindowCommands, TheEditMenuWorksWithTheClipboard) {
    struct Row {
        const char* name;
        void (FileEditor::*op)();
        const char* after;
        const char* clipboard;
    };
    const Row rows[] = {
        {"Cut", &FileEditor::menuCut, "a|d", "bc"},
        {"Copy", &FileEditor::menuCopy, "a^bc|d", "bc"},
        {"Paste", &FileEditor::menuPaste, "aXY|d", "XY"},
        {"Delete", &FileEditor::menuDelete, "a|d", "XY"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditorHarness h;
        h.clipboard.setByOtherProgram("XY");
        h.shared->currentBuffer = 'a';
        h.load("a^bc|d");
        (h.ed.*r.op)();
        EXPECT_EQ(h.text(), r.after);
        EXPECT_EQ(h.clipboard.text(), r.clipboard);
        EXPECT_EQ(h.shared->currentBuffer, 0);
        EXPECT_TRUE(repaintedBufferField(h.port));
        // The named buffer was left alone: putting it gives nothing.
        h.load("|z");
        h.shared->currentBuffer = 'a';
        h.ed.paste(PutWhere::after);
        EXPECT_EQ(h.text(), "|z");
    }
}

// The context menu's choice holds for its Yank and Put; an upper-case letter appends.
TEST(WindowCommands, TheChosenBufferTakesYanksAndPuts) {
    EditorHarness h;
    h.load("^one|\ntwo");
    h.ed.chooseBuffer('c');
    EXPECT_EQ(h.shared->currentBuffer, 'c');
    EXPECT_TRUE(repaintedBufferField(h.port));
    h.ed.yankSelection();
    h.load("one\n^two|");
    h.ed.chooseBuffer('C');
    h.ed.yankSelection();
    EXPECT_FALSE(h.clipboard.hasText());
    h.load("|x");
    h.ed.chooseBuffer('c');
    h.ed.paste(PutWhere::after);
    EXPECT_EQ(h.text(), "|onetwox");  // text stays with the caret
}

TEST(WindowCommands, ShiftsWorkOnASelectionOnly) {
    EditorHarness h;
    h.load("a\n|b");
    h.ed.shiftSelection(Shift::right);
    EXPECT_EQ(h.text(), "a\n|b");
    EXPECT_TRUE(h.port.messages.empty());
    h.load("^a\nb|\nc");
    h.ed.shiftSelection(Shift::right);
    EXPECT_EQ(h.text(), "\t|a\n\tb\nc");
    h.ed.anchor = TextPos(0, 1);  // column 0 of the second line: the shift ends on that line
    h.ed.shiftSelection(Shift::left);
    EXPECT_EQ(h.text(), "a\n|b\nc");
}

// Info counts the line being typed, and each line with its line end as a save would write it.
TEST(WindowCommands, InfoTellsBytesAndLines) {
    EditorHarness h;
    h.load("ab\nc|");
    h.press("de");
    h.ed.showInfo();
    h.ed.store.setLineEnds(LineEnds::crlf);
    h.ed.showInfo();
    ASSERT_EQ(h.port.messages.size(), 2u);
    EXPECT_EQ(h.port.messages[0].caption, "File Info");
    EXPECT_EQ(h.port.messages[0].icon, Icon::information);
    EXPECT_EQ(h.port.messages[0].text, "File contains 7 bytes,\nand 2 lines.");
    EXPECT_EQ(h.port.messages[1].text, "File contains 9 bytes,\nand 2 lines.");
}

}  // namespace
}  // namespace qdx
