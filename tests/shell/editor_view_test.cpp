// The Qt window of a file, offscreen: typing reaches the store, Escape turns it to vi mode, and the
// rendering puts tabs and the selection where the measure says.

#include <gtest/gtest.h>

#include <QImage>
#include <QMdiSubWindow>
#include <QTest>

#include "shell/editor_view.h"
#include "shell/main_frame.h"
#include "shell_fixture.h"
#include "support/temp_env.h"

namespace qdx {
namespace {

// True when some pixel of the rectangle is darker than mid-gray.
bool hasInk(const QImage& img, int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (qGray(img.pixel(x, y)) < 128) return true;
    return false;
}

// The share of dark pixels in a rectangle.
double darkShare(const QImage& img, int left, int top, int width, int height) {
    int dark = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    return double(dark) / (width * height);
}

class EditorViewTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        path = scratch.file("tabs.txt");
        test::writeBytes(path, "a\tb\r\nline two\r\n");
        view = open(path);
    }

    std::string path;
    EditorView* view = nullptr;
};

TEST_F(EditorViewTest, TypingReachesTheStore) {
    FileEditor& ed = view->editor();
    EXPECT_EQ(ed.store.count(), 2);
    QTest::keyClicks(view, "XY");
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(ed.store.line(0), "XYa\tb");
    EXPECT_EQ(ed.caret, TextPos(2, 1));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(ed.lineText, "li\tne two");
    EXPECT_EQ(frame->mdiArea()->activeSubWindow()->windowTitle().toStdString(), ed.fileName);
}

TEST_F(EditorViewTest, EscapeTurnsTheWindowToViModeWhereKeysAreCommands) {
    FileEditor& ed = view->editor();
    QTest::keyClick(view, Qt::Key_Escape);  // "VI Mode Never" carries its check mark
    EXPECT_FALSE(ed.viMode);
    shell.shared->prefs.viModeNever = false;
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(ed.viMode);
    QTest::keyClicks(view, "j2x");
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(ed.lineText, "e two");
    QTest::keyClicks(view, "iX");
    EXPECT_FALSE(ed.viMode);
    EXPECT_EQ(ed.lineText, "Xe two");
}

TEST_F(EditorViewTest, TabsAndTheSelectionAreDrawnWhereTheMeasureSays) {
    const TextMeasure& m = shell.editorFont->measure();
    const int cw = m.charWidth(), lh = m.lineHeight();
    const int x0 = SharedState::leftMargin, y0 = SharedState::topMargin;
    QImage img = view->viewport()->grab().toImage();
    ASSERT_GT(img.width(), x0 + 20 * cw);
    // Row 0: "a", then the tab's gap up to cell 8, then "b".
    EXPECT_TRUE(hasInk(img, x0, y0, cw, lh));
    EXPECT_FALSE(hasInk(img, x0 + cw + 1, y0, 7 * cw - 2, lh));
    EXPECT_TRUE(hasInk(img, x0 + 8 * cw, y0, cw, lh));

    // Select "line" on row 1: those cells turn dark, the rest of the row stays light.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::processEvents();
    img = view->viewport()->grab().toImage();
    EXPECT_GT(darkShare(img, x0 + 1, y0 + lh + 1, 4 * cw - 2, lh - 2), 0.6);
    EXPECT_LT(darkShare(img, x0 + 9 * cw, y0 + lh + 1, 10 * cw, lh - 2), 0.01);
}

// Scrolled down and right with everything selected, no part of a line out of view shows in the top or
// the left margin: neither its lowest or rightmost pixels nor its highlight.
TEST_F(EditorViewTest, NothingOutOfViewShowsInTheMargins) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "gjpqy_ row " + std::to_string(i) + "\n";
    text += std::string(400, 'x') + "\n";
    const std::string big = scratch.file("big.txt");
    test::writeBytes(big, text);
    EditorView* v = open(big);
    QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_GT(v->editor().topLine, 0);
    ASSERT_GT(v->editor().leftCell, 0);
    auto marginsClear = [&] {
        QApplication::processEvents();
        const QImage img = v->viewport()->grab().toImage();
        return !hasInk(img, 0, 0, img.width(), SharedState::topMargin) &&
               !hasInk(img, 0, 0, SharedState::leftMargin, img.height());
    };
    EXPECT_TRUE(marginsClear());
    QTest::keyClick(v, Qt::Key_Down, Qt::ControlModifier);  // the text moves up by a row
    EXPECT_TRUE(marginsClear());
    QTest::keyClick(v, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(v, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(marginsClear());
}

}  // namespace
}  // namespace qdx
