// A short vi session typed into a real window of the program, offscreen: Escape, motions, an operator,
// an insert, the repeat command, and the frame's commands that run vi commands (Go To Line, Match Delim,
// the keypad), with the status bar's fields following each step.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <ctime>

#include "editor/status_texts.h"
#include "paint_spy.h"
#include "shell/dialogs.h"
#include "shell/status_bar.h"
#include "shell_fixture.h"
#include "when_shown.h"

namespace qdx {
namespace {

using Cmd = MainFrame::Command;

using test::PaintSpy;

class ViSession : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        const std::string path = scratch.file("f.c");
        test::writeBytes(path, "int f(a, b)\r\n{\r\n  return a;\r\n}\r\n");
        view = open(path);
    }

    FileEditor& ed() { return view->editor(); }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < ed().store.count(); ++i)
            out.push_back(ed().textOf(i));
        return out;
    }
    // What the status bar shows in a field, and whether grayed.
    std::string field(StatusField f) {
        const StatusText t =
            statusTexts(&ed(), shell.shared->currentBuffer, std::tm{})[static_cast<size_t>(f)];
        return t.text + (t.grayed ? " (grayed)" : "");
    }
    // Whether the bar repainted the field since the spy began.
    bool repainted(const PaintSpy& spy, StatusField f) {
        QApplication::processEvents();
        return spy.painted.intersects(frame->statusStrip()->repaintRect(f));
    }
    void keys(const char* text) { QTest::keyClicks(view, text); }

    EditorView* view = nullptr;
};

TEST_F(ViSession, EscapeMotionsOperatorInsertAndRepeat) {
    // "VI Mode Never" is checked at start: Escape stays in insert mode until it is unchecked.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(ed().viMode);
    EXPECT_EQ(field(StatusField::vi), "VI (grayed)");
    frame->command(Cmd::cmdViNever);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(ed().viMode);
    EXPECT_EQ(field(StatusField::vi), "VI");

    PaintSpy count(frame->statusStrip());
    keys("2");
    EXPECT_EQ(field(StatusField::count), "Count: 2");
    EXPECT_TRUE(repainted(count, StatusField::count));
    keys("w");
    EXPECT_EQ(ed().caret, TextPos(5, 0));
    EXPECT_EQ(field(StatusField::count), "Count: 0 (grayed)");

    PaintSpy op(frame->statusStrip());
    keys("0d");
    EXPECT_EQ(field(StatusField::operation), "Delete");
    EXPECT_TRUE(repainted(op, StatusField::operation));
    keys("w");
    EXPECT_EQ(field(StatusField::operation), "Manip (grayed)");
    EXPECT_EQ(lines()[0], "f(a, b)");

    keys("jjwcw");
    EXPECT_FALSE(ed().viMode);
    keys("give");
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(ed().viMode);
    keys("1G.");
    EXPECT_EQ(lines(), (std::vector<std::string>{"give(a, b)", "{", "  give a;", "}"}));
    EXPECT_EQ(field(StatusField::position), "0000001.0004");

    keys("\"af");
    EXPECT_EQ(field(StatusField::buffer), "Buf: a");
    EXPECT_EQ(field(StatusField::motion), "Find Char");
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(field(StatusField::motion), "Move (grayed)");
    keys("u");
    EXPECT_EQ(lines()[0], "f(a, b)");
}

TEST_F(ViSession, MatchDelimTheKeypadAndGoToLine) {
    frame->command(Cmd::cmdViNever);
    QTest::keyClick(view, Qt::Key_Escape);
    keys("$");
    QTest::keyClick(view, Qt::Key_F6);
    EXPECT_EQ(ed().caret, TextPos(5, 0));
    EXPECT_EQ(ed().anchor, TextPos(6, 0));  // the ( selected

    QTest::keyClick(view, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(clipboard.text(), "int f(a, b)\r\n");
    keys("2j");
    QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(lines(), (std::vector<std::string>{"int f(a, b)", "{", "  return a;", "int f(a, b)", "}"}));
    keys("k");
    QTest::keyClick(view, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(lines(), (std::vector<std::string>{"int f(a, b)", "{", "int f(a, b)", "}"}));
    keys(".");  // the keypad's d d is the last change
    EXPECT_EQ(lines(), (std::vector<std::string>{"int f(a, b)", "{", "}"}));
    EXPECT_TRUE(ed().viMode);

    // Go To Line's number is G's count; the dialog's Enter confirms it.
    test::whenShown<IntegerDialog>([](IntegerDialog* d) {
        QTest::keyClicks(d->edit(), "2");
        QTest::keyClick(d->edit(), Qt::Key_Return);
    });
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(ed().caret, TextPos(0, 1));
    EXPECT_EQ(field(StatusField::position), "0000002.0000");
}

}  // namespace
}  // namespace qdx
