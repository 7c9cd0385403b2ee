// A short vi session typed into a real window, offscreen: Escape, counts, motions, the buffer prefix,
// an operator, an insert and the repeat command change the text as vi mode says, and the status bar
// repaints the vi, count, motion, operator and buffer fields as their values change. Then the frame's
// commands that run vi commands: Go To Line, Match Delim and the keypad, and the preferences that
// decide how windows enter and leave vi mode.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <ctime>

#include "editor/status_texts.h"
#include "shell/dialogs.h"
#include "shell/status_bar.h"
#include "shell_fixture.h"

namespace qdx {
namespace {

using Cmd = MainFrame::Command;

// Watches the frame's status bar: what a field shows now, and whether it was repainted since the last
// look.
class StatusWatch : public QObject {
public:
    StatusWatch(MainFrame& frame, const SharedState& shared) : frame_(frame), shared_(shared) {
        frame.statusStrip()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    // The field's text, with "(grayed)" after it when it is drawn grayed.
    std::string shown(StatusField f) const {
        EditorView* v = frame_.activeEditor();
        const std::tm now{};
        const StatusText t = statusTexts(v ? &v->editor() : nullptr, shared_.currentBuffer, now)[size_t(f)];
        return t.text + (t.grayed ? " (grayed)" : "");
    }
    bool repainted(StatusField f) {
        QApplication::processEvents();
        return painted_.intersects(frame_.statusStrip()->repaintRect(f));
    }
    void forget() {
        QApplication::processEvents();
        painted_ = QRegion();
    }

private:
    MainFrame& frame_;
    const SharedState& shared_;
    QRegion painted_;
};

class ViSession : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        path = scratch.file("session.txt");
        test::writeBytes(path, "one(two)\n  three\nfour\nfive\n");
        view = open(path);
        shell.beeps = [this](BeepKind) { ++beeps; };
        shell.answerMessages = [this](const std::string& text, const std::string& caption, Icon, Buttons) {
            told.push_back(caption + ": " + text);
            return Answer::ok;
        };
        watch = std::make_unique<StatusWatch>(*frame, *shell.shared);
    }
    FileEditor& ed() { return view->editor(); }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < ed().store.count(); ++i)
            out.push_back(ed().textOf(i));
        return out;
    }
    // Types `keys` and expects the field to be repainted and to show `text`.
    void expectField(const char* keys, StatusField f, const std::string& text) {
        SCOPED_TRACE(keys);
        watch->forget();
        QTest::keyClicks(view, keys);
        EXPECT_TRUE(watch->repainted(f));
        EXPECT_EQ(watch->shown(f), text);
    }

    std::string path;
    EditorView* view = nullptr;
    int beeps = 0;
    std::vector<std::string> told;
    std::unique_ptr<StatusWatch> watch;
};

TEST_F(ViSession, KeysAreCommandsAndTheStatusBarFollows) {
    QTest::keyClick(view, Qt::Key_Escape);  // "VI Mode Never" carries its check mark at first
    EXPECT_FALSE(ed().viMode);
    EXPECT_EQ(watch->shown(StatusField::vi), "VI (grayed)");
    frame->command(Cmd::cmdViNever);
    watch->forget();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(ed().viMode);
    EXPECT_TRUE(watch->repainted(StatusField::vi));
    EXPECT_EQ(watch->shown(StatusField::vi), "VI");

    expectField("2", StatusField::count, "Count: 2");
    expectField("j", StatusField::count, "Count: 0 (grayed)");
    EXPECT_EQ(watch->shown(StatusField::position), "0000003.0000");
    expectField("\"", StatusField::motion, "Buffer");
    expectField("a", StatusField::buffer, "Buf: a");
    EXPECT_EQ(watch->shown(StatusField::motion), "Move (grayed)");
    expectField("d", StatusField::operation, "Delete");
    expectField("d", StatusField::operation, "Manip (grayed)");
    EXPECT_EQ(lines(), (std::vector<std::string>{"one(two)", "  three", "five"}));
    EXPECT_EQ(watch->shown(StatusField::modified), "M");

    // Put from buffer a below line 2, x on it, the repeat command on the line below, then an insert
    // repeated on another line.
    QTest::keyClicks(view, "kpxj.");
    EXPECT_EQ(lines(), (std::vector<std::string>{"one(two)", "  three", "our", "ive"}));
    QTest::keyClicks(view, "A!");
    EXPECT_FALSE(ed().viMode);
    EXPECT_EQ(watch->shown(StatusField::vi), "VI (grayed)");
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClicks(view, "k.");
    EXPECT_EQ(lines(), (std::vector<std::string>{"one(two)", "  three", "our!", "ive!"}));
    expectField("y", StatusField::operation, "Yank");
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(watch->shown(StatusField::operation), "Manip (grayed)");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(told.empty());

    // u takes the repeat back, u again brings it.
    QTest::keyClicks(view, "u");
    EXPECT_EQ(lines()[2], "our");
    QTest::keyClicks(view, "u");
    EXPECT_EQ(lines()[2], "our!");
}

TEST_F(ViSession, GoToLineRunsGWithTheNumberAsItsCount) {
    auto goToLine = [this](const char* number) {
        // The key reaches the frame's command only while the frame is the active window.
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        test::whenShown<IntegerDialog>([number](IntegerDialog* d) {
            QTest::keyClicks(d->edit(), number);
            QTest::keyClick(d->edit(), Qt::Key_Return);
        });
        QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
    };
    goToLine("2");  // outside vi mode too
    EXPECT_EQ(ed().caret, TextPos(2, 1));
    goToLine("");  // no number is 0: G without a count, the last line
    EXPECT_EQ(ed().caret, TextPos(0, 3));
    goToLine("-5");
    EXPECT_EQ(told, (std::vector<std::string>{"Error: Line must be positive."}));
    goToLine("9");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ed().caret, TextPos(0, 3));
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_FALSE(ed().viMode);
}

TEST_F(ViSession, MatchDelimSelectsTheMatchingDelimiter) {
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_F6);
    EXPECT_EQ(ed().caret, TextPos(7, 0));
    EXPECT_EQ(ed().anchor, TextPos(8, 0));
    QTest::keyClick(view, Qt::Key_F6);
    EXPECT_EQ(ed().caret, TextPos(3, 0));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_F6);  // no delimiter on the line
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ed().caret.line, 1);
}

// The keypad's keys are Y, p and d d in either mode; what they yank goes to the current buffer.
TEST_F(ViSession, TheKeypadYanksPutsAndDeletesLines) {
    QTest::keyClick(view, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(lines(), (std::vector<std::string>{"one(two)", "  three", "one(two)", "four", "five"}));
    EXPECT_EQ(clipboard.text(), "one(two)\r\n");
    EXPECT_EQ(ed().caret, TextPos(0, 2));
    frame->command(Cmd::cmdViNever);
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClicks(view, "2");
    QTest::keyClick(view, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(lines(), (std::vector<std::string>{"one(two)", "  three", "five"}));
    EXPECT_TRUE(ed().viMode);
    EXPECT_EQ(ed().viCount(), 0u);
    EXPECT_EQ(beeps, 0);
}

TEST_F(ViSession, ThePreferencesDecideHowWindowsEnterAndLeaveViMode) {
    frame->command(Cmd::cmdViDefault);
    frame->enableMenus();
    EXPECT_TRUE(frame->action(Cmd::cmdViDefault)->isChecked());
    EXPECT_FALSE(ed().viMode);  // made before
    const std::string other = scratch.file("other.txt");
    test::writeBytes(other, "x\n");
    EditorView* second = open(other);
    EXPECT_TRUE(second->editor().viMode);
    EXPECT_EQ(watch->shown(StatusField::vi), "VI");
    QTest::keyClicks(second, "x");
    EXPECT_EQ(second->editor().textOf(0), "");

    // A click leaves vi mode only while "Mouse Click Exits VI" carries its check mark.
    QTest::mouseClick(second->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(second->editor().viMode);
    frame->command(Cmd::cmdMouseExitsVi);
    watch->forget();
    QTest::mouseClick(second->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(second->editor().viMode);
    EXPECT_TRUE(watch->repainted(StatusField::vi));
    EXPECT_EQ(watch->shown(StatusField::vi), "VI (grayed)");
}

}  // namespace
}  // namespace qdx
