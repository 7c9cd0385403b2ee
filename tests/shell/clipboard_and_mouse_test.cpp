// The system clipboard through Qt, and dragging with the mouse in a real window.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>

#include "platform/memory_clipboard.h"
#include "shell/editor_view.h"
#include "shell/main_frame.h"
#include "shell/qt_clipboard.h"
#include "shell_fixture.h"
#include "support/temp_env.h"

namespace qdx {
namespace {

TEST(QtClipboardTest, OwnTextComesBackAsItsBytes) {
    QtClipboard cb;
    struct Case {
        const char* name;
        std::string bytes;
        QString shown;
    };
    const Case cases[] = {
        {"lines leave with LF line ends", "one\r\ntwo\r\n", QStringLiteral("one\ntwo\n")},
        {"UTF-8 crosses as UTF-8", "caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9")},
        {"other bytes cross as Latin-1", "caf\xe9", QString::fromLatin1("caf\xe9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cb.setText(c.bytes));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.shown);
        EXPECT_TRUE(cb.holdsOwnText());
        EXPECT_EQ(cb.text(), c.bytes);
    }
    // Another program's text: not ours, its LF line ends become CR LF, its characters UTF-8.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x\ny\r\nz\xc3\xa9"));
    EXPECT_FALSE(cb.holdsOwnText());
    EXPECT_TRUE(cb.hasText());
    EXPECT_EQ(cb.text(), "x\r\ny\r\nz\xc3\xa9");
}

// What this program offers as the primary selection: the text its source gives when a program pastes,
// with LF line ends, until it is frozen; frozen without text it offers none.
TEST(QtClipboardTest, TheSelectionOfferedIsAskedForWhenPasted) {
    std::string selected = "one\r\ntwo";
    const int owner = 0;
    SelectionData data(&owner, [&selected] { return selected; });
    EXPECT_TRUE(data.hasText());
    EXPECT_EQ(data.text(), QStringLiteral("one\ntwo"));
    selected = "caf\xc3\xa9";
    EXPECT_EQ(data.text(), QString::fromUtf8("caf\xc3\xa9"));
    data.freeze();
    selected = "later";
    EXPECT_EQ(data.text(), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(data.bytes(), "caf\xc3\xa9");

    SelectionData gone(&owner, [] { return std::string(); });
    gone.freeze();
    EXPECT_FALSE(gone.hasText());

    // Without a primary selection (this platform has none) offers go nowhere.
    QtClipboard cb;
    cb.offerSelection(&owner, [] { return std::string("x"); });
    cb.freezeSelection(&owner);
    EXPECT_EQ(cb.hasSelectionText(), QGuiApplication::clipboard()->supportsSelection());
}

class DragTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        path = scratch.file("drag.txt");
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += "line number " + std::to_string(i) + "\n";
        test::writeBytes(path, text);
        view = open(path);
    }
    QPoint cell(int column, int row) const {
        const TextMeasure& m = shell.editorFont->measure();
        return QPoint(SharedState::leftMargin + column * m.charWidth() + 1,
                      SharedState::topMargin + row * m.lineHeight() + m.lineHeight() / 2);
    }

    std::string path;
    EditorView* view = nullptr;
};

TEST_F(DragTest, DragSelectsAndCopyPasteGoThroughTheSystemClipboard) {
    QWidget* vp = view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, cell(5, 1));
    QTest::mouseMove(vp, cell(4, 3));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, cell(4, 3));
    FileEditor& ed = view->editor();
    EXPECT_EQ(ed.anchor, TextPos(5, 1));
    EXPECT_EQ(ed.caret, TextPos(4, 3));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "number 1\nline number 2\nline");

    // A double click selects the word under it (the first click's press and release come first).
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, cell(7, 5));
    QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, cell(7, 5));
    EXPECT_EQ(ed.anchor, TextPos(5, 5));
    EXPECT_EQ(ed.caret, TextPos(11, 5));
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed.store.count(), 12);
    ed.commitLine();
    EXPECT_EQ(ed.store.line(5), "line number 1");
}

// Whole lines leave with LF line ends and still come back as whole lines.
TEST_F(DragTest, CopiedLinesLeaveWithLfAndComeBackAsLines) {
    QTest::keyClick(view, Qt::Key_Asterisk, Qt::KeypadModifier);  // the caret line into the clipboard
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "line number 0\n");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell(2, 3));
    QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);  // put it after the caret line
    FileEditor& ed = view->editor();
    ed.commitLine();
    EXPECT_EQ(ed.store.count(), 11);
    EXPECT_EQ(ed.store.line(4), "line number 0");
    EXPECT_EQ(ed.store.line(3), "line number 3");
}

}  // namespace
}  // namespace qdx

namespace qdx {
namespace {

TEST_F(DragTest, TheClickThatActivatesAWindowDoesNotPlaceTheCaret) {
    EditorView* other = frame->openInWindow(scratch.file("other.txt"), Qt::WindowNoState);
    QApplication::processEvents();
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(view->hasFocus());
    FileEditor& ed = view->editor();
    const TextPos before = ed.caret;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell(6, 4));
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(ed.caret, before);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell(6, 4));
    EXPECT_EQ(ed.caret, TextPos(6, 4));  // the next click does
}

}  // namespace
}  // namespace qdx

namespace qdx {
namespace {

// A frame whose clipboard is held in memory, with a primary selection this platform lacks.
class MiddleClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<MainFrame>(shell, settings, false);
        frame->resize(800, 600);
        frame->show();
        QApplication::processEvents();
        const std::string path = scratch.file("m.txt");
        test::writeBytes(path, "first\nsecond\n");
        view = frame->openInWindow(path, Qt::WindowMaximized);
        frame->focusWindow(view);
        QApplication::processEvents();
    }
    void TearDown() override {
        shell.closingDown = true;
        frame.reset();
    }
    QPoint cell(int column, int row) const {
        const TextMeasure& m = shell.editorFont->measure();
        return QPoint(SharedState::leftMargin + column * m.charWidth() + 1,
                      SharedState::topMargin + row * m.lineHeight() + m.lineHeight() / 2);
    }

    test::ScratchDir scratch;
    MemoryClipboard clipboard;
    TempDir temp{scratch.path()};
    ShellState shell{std::make_unique<SharedState>(clipboard, temp)};
    Settings settings{scratch.file("qndrix.ini")};
    std::unique_ptr<MainFrame> frame;
    EditorView* view = nullptr;
};

TEST_F(MiddleClickTest, AMiddleClickPastesAndADragOffers) {
    clipboard.selectByOtherProgram("XY");
    QTest::mouseClick(view->viewport(), Qt::MiddleButton, Qt::NoModifier, cell(3, 1));
    FileEditor& ed = view->editor();
    ed.commitLine();
    EXPECT_EQ(ed.store.line(1), "secXYond");
    EXPECT_EQ(ed.caret, TextPos(5, 1));

    QWidget* vp = view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, cell(1, 0));
    QTest::mouseMove(vp, cell(4, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, cell(4, 0));
    EXPECT_TRUE(clipboard.offersSelection(&ed));
    EXPECT_EQ(clipboard.selectionText(), "irs");
}

}  // namespace
}  // namespace qdx
