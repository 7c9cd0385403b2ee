// The frame: which menu items apply, the check marks, the recently used files, already-open files,
// dropped files, the jump request's window work, and what closing down asks and writes.

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "editor/guard.h"
#include "platform/backups.h"
#include "shell/status_bar.h"
#include "shell_fixture.h"

namespace qdx {
namespace {

using Cmd = MainFrame::Command;

class FrameCommands : public test::FrameTest {
protected:
    std::string file(const std::string& name, const std::string& text = "line\r\n") {
        const std::string p = scratch.file(name);
        test::writeBytes(p, text);
        return p;
    }
    // Answers the next message boxes in order, recording what they said.
    void answer(std::vector<Answer> answers) {
        queued = std::move(answers);
        shell.answerMessages = [this](const std::string& text, const std::string& caption, Icon, Buttons) {
            asked.push_back(caption + ": " + text);
            if (queued.empty()) return Answer::ok;
            const Answer a = queued.front();
            queued.erase(queued.begin());
            return a;
        };
    }
    bool enabled(int id) {
        frame->enableMenus();
        return frame->action(id)->isEnabled();
    }
    std::vector<std::string> recentItems() {
        frame->enableMenus();
        std::vector<std::string> out;
        for (QAction* a : frame->fileMenu()->actions()) {
            if (a->text().startsWith('&') && a->text().size() > 1 && a->text()[1].isDigit()) {
                out.push_back(a->text().toStdString());
            }
        }
        return out;
    }

    std::vector<Answer> queued;
    std::vector<std::string> asked;
};

TEST_F(FrameCommands, WithoutAWindowTheWindowCommandsAreGrayed) {
    for (int id :
         {Cmd::cmdClose, Cmd::cmdSave, Cmd::cmdSaveAs, Cmd::cmdTileRows, Cmd::cmdTileColumns, Cmd::cmdCascade,
          Cmd::cmdCut, Cmd::cmdCopy, Cmd::cmdDelete, Cmd::cmdPaste, Cmd::cmdFind, Cmd::cmdReplace,
          Cmd::cmdFindNext, Cmd::cmdFindPrevious, Cmd::cmdGoToLine, Cmd::cmdMatchDelim}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    EXPECT_TRUE(enabled(Cmd::cmdNew));
    EXPECT_TRUE(enabled(Cmd::cmdOpen));
    QTest::keyClick(frame.get(), Qt::Key_F3);
    QTest::keyClick(frame.get(), Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(frame.get(), Qt::Key_F6);
    EXPECT_EQ(frame->activeEditor(), nullptr);
}

TEST_F(FrameCommands, EditKeysFollowTheEditMenu) {
    EditorView* v = open(file("e.txt", "hello world\r\n"));
    int beeps = 0;
    shell.beeps = [&beeps](BeepKind) { ++beeps; };
    EXPECT_TRUE(enabled(Cmd::cmdClose));
    EXPECT_FALSE(enabled(Cmd::cmdCut));  // no selection
    QTest::keyClick(v, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(v, Qt::Key_L, Qt::ControlModifier);  // nothing to undo in the line
    EXPECT_EQ(v->editor().lineText, "hello world");
    EXPECT_EQ(beeps, 0);  // the keys of grayed items do nothing at all
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(enabled(Cmd::cmdCut));
    QTest::keyClick(v, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(v->editor().lineText, " world");
    EXPECT_EQ(clipboard.text(), "hello");
    QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v->editor().lineText, "hello world");
}

// The context menu's Undo and the Edit menu's follow one rule.
TEST_F(FrameCommands, TheContextMenusUndoFollowsTheEditMenu) {
    EditorView* v = open(file("u.txt", "text\r\n"));
    QAction* undo = nullptr;
    for (QAction* a : frame->contextMenu()->actions()) {
        if (a->text() == QStringLiteral("&Undo")) undo = a;
    }
    ASSERT_NE(undo, nullptr);
    for (bool typed : {false, true}) {
        if (typed) QTest::keyClicks(v, "x");
        emit frame->contextMenu()->aboutToShow();
        EXPECT_EQ(undo->isEnabled(), typed);
        EXPECT_EQ(enabled(Cmd::cmdUndo), typed);
    }
}

// The menu bar and the context menu, item by item ("-" a separator), with their titles.
TEST_F(FrameCommands, TheMenusHoldTheirItemsInOrder) {
    auto items = [](QMenu* m) {
        QStringList out{m->title()};
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out.join('|').toStdString();
    };
    std::vector<std::string> menus;
    for (QAction* a : frame->menuBar()->actions())
        menus.push_back(items(a->menu()));
    EXPECT_EQ(
        menus,
        (std::vector<std::string>{
            "&File|&New|&Open...\tCtrl+O|&Close\tCtrl+Q|&Save\tCtrl+S|Save &As...|Save A&ll\tCtrl+A|"
            "&Refresh\tCtrl+R|-|&Info...\tCtrl+G|-|&Print...|-|E&xit|-",
            "&Edit|Undo &Line\tCtrl+L|&Undo\tCtrl+Z|-|Cu&t\tCtrl+X|&Copy\tCtrl+C|&Paste\tCtrl+V|&Delete",
            "&Search|&Find...\tF2|Find &Next\tF3|Find &Previous\tShift+F3|-|&Replace...\tF4|-|"
            "&Match Delim\tF6|-|Go &To Line...\tCtrl+T",
            "&Preferences|&Auto Indent|&Confirm On Refresh|Allow D&uplicates|&Set Tab Width...|&Font...|-|"
            "VI Mode &Default|VI Mode &Never|&Mouse Click Exits VI",
            "&Window|Tile as &Rows|&Tile as Columns|&Cascade",
            "&Help|&Contents\tF1|&Menu Commands|VI &Reference|VI &Overview|Regular &Expressions|-|"
            "&About Quendrix...",
        }));
    QMenu* context = frame->contextMenu();
    EXPECT_EQ(items(context), "|&Close|&Delete|&Yank|&Put|&Undo|Shift &<<|Shift &>>|-|Set &Buffer");
    EXPECT_EQ(items(context->actions().back()->menu()), "Set &Buffer|Clipboard|&a|&b|&c|&d|&e|A|B|C|D|E");
}

// The keypad's keys are the frame's: yank the line, put after it, delete it; none types a character.
TEST_F(FrameCommands, TheKeypadKeysYankPutAndDeleteLines) {
    EditorView* v = open(file("k.txt", "one\r\ntwo\r\n"));
    const LineStore& store = v->editor().store;
    auto lines = [&store] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < store.count(); ++i)
            out.push_back(store.line(i));
        return out;
    };
    QTest::keyClick(v, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(clipboard.text(), "one\r\n");
    QTest::keyClick(v, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(lines(), (std::vector<std::string>{"one", "one", "two"}));
    EXPECT_EQ(v->editor().caret.line, 1);
    QTest::keyClick(v, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(v, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(lines(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(v->editor().lineText, "one");
}

// The context menu's buffer items choose the buffer; the Edit menu goes back to the clipboard.
TEST_F(FrameCommands, TheContextMenuChoosesTheBuffer) {
    EditorView* v = open(file("b.txt", "word\r\n"));
    const std::pair<int, char> choices[] = {{Cmd::cmdBufferA + 1, 'b'},
                                            {Cmd::cmdAppendA + 4, 'E'},
                                            {Cmd::cmdBufferClipboard, 0},
                                            {Cmd::cmdBufferA, 'a'}};
    for (const auto& [id, buffer] : choices) {
        frame->command(id);
        EXPECT_EQ(shell.shared->currentBuffer, buffer) << id;
    }
    clipboard.setText("before");
    QTest::keyClick(v, Qt::Key_End, Qt::ShiftModifier);
    frame->command(Cmd::cmdCtxYank);  // into a
    EXPECT_EQ(clipboard.text(), "before");
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(shell.shared->currentBuffer, 0);
    EXPECT_EQ(clipboard.text(), "word");
}

// Only the active window carries a mark in the Window menu; the others have no check box at all.
TEST_F(FrameCommands, TheWindowMenuMarksTheActiveWindowOnly) {
    open(file("w1.txt"), Qt::WindowNoState);
    open(file("w2.txt"), Qt::WindowNoState);
    emit frame->windowMenu()->aboutToShow();
    std::vector<std::pair<bool, bool>> marks;  // checkable, checked, of each window's item
    for (QAction* a : frame->windowMenu()->actions()) {
        if (a->text().contains(QStringLiteral(".txt"))) marks.emplace_back(a->isCheckable(), a->isChecked());
    }
    EXPECT_EQ(marks, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}));
}

TEST_F(FrameCommands, CheckMarksChangeTheWindowsAtOnce) {
    EditorView* v = open(file("c.txt", "\tindented\r\n"));
    frame->enableMenus();
    EXPECT_FALSE(frame->action(Cmd::cmdAutoIndent)->isChecked());
    EXPECT_TRUE(frame->action(Cmd::cmdViNever)->isChecked());
    EXPECT_TRUE(frame->action(Cmd::cmdConfirmRefresh)->isChecked());  // absent from the settings: checked
    frame->command(Cmd::cmdAutoIndent);
    EXPECT_TRUE(frame->action(Cmd::cmdAutoIndent)->isChecked());
    QTest::keyClick(v, Qt::Key_End);
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(v->editor().lineText, "\t");
    frame->command(Cmd::cmdAllowDuplicates);
    EXPECT_TRUE(shell.shared->prefs.allowDuplicates);
}

// The preferences, the tab width and a chosen font are there again after a restart, before the first
// window opens.
TEST_F(FrameCommands, PreferencesTabWidthAndFontSurviveARestart) {
    for (int id : {Cmd::cmdAutoIndent, Cmd::cmdViNever, Cmd::cmdViDefault, Cmd::cmdMouseExitsVi})
        frame->command(id);
    shell.shared->setTabWidth(3);
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(15);
    shell.setFont(chosen);
    frame->fontChanged = true;
    ASSERT_TRUE(frame->saveSettings());

    // A new run starts from scratch.
    shell.closingDown = true;
    frame.reset();
    shell.closingDown = false;
    shell.shared->prefs = Preferences{};
    shell.shared->setTabWidth(8);
    shell.setFont(EditorFont::defaultFont());
    frame = std::make_unique<MainFrame>(shell, settings, true);
    frame->enableMenus();
    EXPECT_TRUE(frame->action(Cmd::cmdAutoIndent)->isChecked());
    EXPECT_FALSE(frame->action(Cmd::cmdViNever)->isChecked());
    EXPECT_TRUE(frame->action(Cmd::cmdViDefault)->isChecked());
    EXPECT_TRUE(frame->action(Cmd::cmdMouseExitsVi)->isChecked());
    EXPECT_EQ(shell.shared->tabWidth(), 3);
    EXPECT_EQ(shell.editorFont->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(shell.editorFont->font().pointSize(), 15);
    EXPECT_FALSE(frame->fontChanged);  // the font is not the user's choice of this run
}

TEST_F(FrameCommands, RecentFilesKeepSixAndTheChosenMovesToTheHead) {
    for (int i = 0; i < 7; ++i)
        shell.shared->addRecentFile(file("r" + std::to_string(i) + ".txt"));
    std::vector<std::string> items = recentItems();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], "&1 " + scratch.file("r6.txt"));
    EXPECT_EQ(items[5], "&6 " + scratch.file("r1.txt"));
    frame->command(Cmd::cmdRecentFirst + 2);  // r4
    ASSERT_NE(frame->activeEditor(), nullptr);
    EXPECT_EQ(frame->activeEditor()->editor().fileName, scratch.file("r4.txt"));
    items = recentItems();
    EXPECT_EQ(items[0], "&1 " + scratch.file("r4.txt"));
    EXPECT_EQ(items[1], "&2 " + scratch.file("r6.txt"));
    EXPECT_EQ(items.size(), 6u);
}

TEST_F(FrameCommands, AFileOpenAlready) {
    const std::string path = file("dup.txt");
    EditorView* first = open(path);
    open(file("other.txt"));
    ASSERT_NE(frame->activeEditor(), first);
    answer({});
    EXPECT_TRUE(frame->checkAlreadyOpen(scratch.file("x/../dup.txt")));
    EXPECT_TRUE(asked.empty());  // no question without duplicates
    EXPECT_EQ(frame->activeEditor(), first);

    shell.shared->prefs.allowDuplicates = true;
    answer({Answer::no, Answer::cancel, Answer::yes});
    EXPECT_FALSE(frame->checkAlreadyOpen(path));
    EXPECT_EQ(asked.back(), "Open File: File " + path + "\nis already open.  Bring to top?");
    EXPECT_TRUE(frame->checkAlreadyOpen(path));
    EXPECT_TRUE(frame->checkAlreadyOpen(path));
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(FrameCommands, DroppedFilesOnAnEmptyFrame) {
    frame->openDroppedFiles({file("d1.txt"), file("d2.txt"), file("d3.txt")});
    const std::vector<EditorView*> views = frame->views();
    ASSERT_EQ(views.size(), 3u);
    EditorView* active = frame->activeEditor();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->editor().fileName, scratch.file("d1.txt"));
    EXPECT_TRUE(active->parentWidget()->isMaximized());
}

TEST_F(FrameCommands, JumpShowsTheLineInTheWindowOfTheFile) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "  row " + std::to_string(i) + "\n";
    const std::string path = file("j.txt", text);
    frame->jumpTo(path, 0);
    EditorView* v = frame->activeEditor();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->editor().caret, TextPos(2, 0));  // the first line, from its first non-blank
    EXPECT_EQ(v->editor().anchor, TextPos(7, 0));
    frame->jumpTo(path, 5000);  // the same window, the last line
    EXPECT_EQ(frame->views().size(), 1u);
    EXPECT_EQ(v->editor().caret.line, 49);
    frame->jumpTo(path, 10);
    EXPECT_EQ(v->editor().caret.line, 9);
}

// Another program's window has the keyboard, or the frame is minimised: a jump brings the frame to
// the front, active, and a maximised frame comes back maximised.
TEST_F(FrameCommands, JumpBringsTheFrameToTheFront) {
    const std::string path = file("front.txt", "a\nb\n");
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    frame->jumpTo(path, 2);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), frame.get());

    frame->showMaximized();
    frame->showMinimized();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMinimized());
    frame->jumpTo(path, 1);
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(QApplication::activeWindow(), frame.get());
}

TEST_F(FrameCommands, InfoTellsBytesAndLines) {
    open(file("i.txt", "ab\r\ncd\r\n"));
    answer({});
    frame->command(Cmd::cmdInfo);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "File Info: File contains 8 bytes,\nand 2 lines.");
}

TEST_F(FrameCommands, NextWindowSkipsMinimisedOnes) {
    EditorView* a = open(file("a.txt"), Qt::WindowNoState);
    EditorView* b = open(file("b.txt"), Qt::WindowNoState);
    EditorView* c = open(file("c.txt"), Qt::WindowNoState);
    frame->focusWindow(a);
    QTest::keyClick(a, Qt::Key_Tab, Qt::ControlModifier);  // the key, newest first after a: c
    EXPECT_EQ(frame->activeEditor(), c);
    b->parentWidget()->showMinimized();
    frame->focusWindow(a);
    ASSERT_EQ(frame->activeEditor(), a);
    frame->command(Cmd::cmdNextWindow);
    EXPECT_EQ(frame->activeEditor(), c);
    c->parentWidget()->showMinimized();
    frame->focusWindow(a);
    frame->command(Cmd::cmdNextWindow);
    EXPECT_EQ(frame->activeEditor(), a);  // the others are minimised: nothing happens
}

TEST_F(FrameCommands, CancelInTheSecondOfThreePromptsWritesNothing) {
    std::vector<EditorView*> views;
    for (const char* n : {"s1.txt", "s2.txt", "s3.txt"}) {
        views.push_back(open(file(n, "x\r\n"), Qt::WindowNoState));
        QTest::keyClicks(views.back(), "typed");
    }
    answer({Answer::yes, Answer::cancel});
    EXPECT_FALSE(frame->saveSettings());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(test::fileExists(settings.path()));
    int saved = 0;
    for (const char* n : {"s1.txt", "s2.txt", "s3.txt"})
        saved += test::readBytes(scratch.file(n)) == "typedx\r\n";
    EXPECT_EQ(saved, 1);  // the first answer stands
}

// While it lives, the program's folder for temporary files is gone (a cleaner removed it).
class TempFolderGone {
public:
    TempFolderGone() : dir_(TempDir::process().path()) {
        gone_ = std::rename(dir_.c_str(), away().c_str()) == 0;
    }
    ~TempFolderGone() {
        if (gone_) std::rename(away().c_str(), dir_.c_str());
    }
    bool gone() const { return gone_; }

private:
    std::string away() const { return dir_ + ".away"; }
    std::string dir_;
    bool gone_ = false;
};

TEST_F(FrameCommands, AWindowThatCannotHaveItsTemporaryFileIsNotMade) {
    open(file("kept.txt"));
    answer({});
    {
        TempFolderGone gone;
        ASSERT_TRUE(gone.gone());
        EXPECT_NO_THROW(frame->command(Cmd::cmdNew));
        EXPECT_NO_THROW(frame->jumpTo(file("jump.txt"), 1));
        EXPECT_NO_THROW(frame->openDroppedFiles({file("d1.txt"), file("d2.txt")}));  // the second not tried
    }
    EXPECT_EQ(frame->views().size(), 1u);
    const std::string told = std::string("TEMP Full: ") + kFailureMessage;
    EXPECT_EQ(asked, (std::vector<std::string>{told, told, told}));
    frame->command(Cmd::cmdNew);  // with the folder back, windows open again
    EXPECT_EQ(frame->views().size(), 2u);
}

// The windows are asked from the top of the stack down: the one the user looks at first.
TEST_F(FrameCommands, ShutdownAsksTheTopWindowFirst) {
    std::vector<EditorView*> views;
    for (const char* n : {"t1.txt", "t2.txt", "t3.txt"}) {
        views.push_back(open(file(n, "x\r\n"), Qt::WindowNoState));
        QTest::keyClicks(views.back(), "typed");
    }
    frame->focusWindow(views[1]);  // t2 on top, then t3, then t1
    QApplication::processEvents();
    answer({Answer::no, Answer::no, Answer::no});
    ASSERT_TRUE(frame->saveSettings());
    std::vector<std::string> expected;
    for (const char* n : {"t2.txt", "t3.txt", "t1.txt"})
        expected.push_back("Close Window: " + scratch.file(n) + "\nis modified.  Save changes?");
    EXPECT_EQ(asked, expected);
}

// The session manager asks first and then tells the program to quit, which closes the frame: the
// windows are asked once. Should the session go on instead, the next close asks again once the user has
// done something.
TEST_F(FrameCommands, TheEndOfTheSessionAsksOnce) {
    EditorView* v = open(file("s.txt", "x\r\n"));
    QTest::keyClicks(v, "typed");
    answer({Answer::no, Answer::cancel});
    EXPECT_TRUE(frame->endOfSession(true));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(test::fileExists(settings.path()));
    QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);  // the session went on after all: Undo
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(asked.size(), 2u);

    asked.clear();
    answer({Answer::no});
    EXPECT_TRUE(frame->endOfSession(true));
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(asked.size(), 1u);
}

// Without leave to ask, nothing is asked or written then; the close that ends the program asks.
TEST_F(FrameCommands, TheEndOfTheSessionWithoutLeaveToAsk) {
    EditorView* v = open(file("s.txt", "x\r\n"));
    QTest::keyClicks(v, "typed");
    answer({Answer::no});
    EXPECT_TRUE(frame->endOfSession(false));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(test::fileExists(settings.path()));
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(asked.size(), 1u);
}

std::vector<std::string> keysOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
    }
    return keys;
}

TEST_F(FrameCommands, ShutdownWithFilesOnTheCommandLineLeavesTheLayoutAlone) {
    open(file("w.txt"));
    ASSERT_TRUE(frame->saveSettings());
    EXPECT_EQ(keysOf(settings.path()),
              (std::vector<std::string>{"Autoindent", "Confirm Refresh", "Mouse Click Exits VI",
                                        "Allow Duplicates", "VI Never", "VI Default", "Tab Width"}));
    frame->layoutEnabled = true;  // as after a start without files
    std::remove(settings.path().c_str());
    ASSERT_TRUE(frame->saveSettings());
    const std::vector<std::string> keys = keysOf(settings.path());
    ASSERT_GE(keys.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3),
              (std::vector<std::string>{"Position", "Maximized", "RegExpDlgPos"}));
    EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
              (std::vector<std::string>{"Window 0", "Coords 0", "State 0", "Rect 0"}));
}

// Coming to the front, a window whose file another program changed takes the new text; unmodified, it
// does so without a question, whatever "Confirm On Refresh" says.
TEST_F(FrameCommands, AWindowComingToTheFrontTakesItsChangedFile) {
    answer({});
    ASSERT_TRUE(shell.shared->prefs.confirmRefresh);
    EditorView* a = open(file("a.txt", "old\r\n"), Qt::WindowNoState);
    open(file("b.txt"), Qt::WindowNoState);
    test::writeBytes(scratch.file("a.txt"), "changed elsewhere\r\n");
    frame->focusWindow(a);
    QApplication::processEvents();
    EXPECT_EQ(a->editor().store.line(0), "changed elsewhere");
    EXPECT_TRUE(asked.empty());
}

// A save that did not complete left a backup: the start says which file and where the backup is.
TEST_F(FrameCommands, TheStartTellsOfInterruptedSaves) {
    const test::EnvVar state("XDG_STATE_HOME", scratch.file("state").c_str());
    const std::string folder = backupFolder();
    ASSERT_EQ(folder, scratch.file("state/quendrix/backup"));
    ASSERT_EQ(system(("mkdir -p -m 700 " + folder).c_str()), 0);
    test::writeBytes(folder + "/a.txt.AAAAAA.bak", "old text");
    test::writeBytes(folder + "/a.txt.AAAAAA.path", "/home/u/a.txt\n");
    answer({});
    frame->tellInterruptedSaves();
    EXPECT_EQ(asked,
              (std::vector<std::string>{"Interrupted Save: Saving /home/u/a.txt did not complete.\nThe "
                                        "file's text from before that save is kept in\n" +
                                        folder + "/a.txt.AAAAAA.bak"}));
}

}  // namespace
}  // namespace qdx
