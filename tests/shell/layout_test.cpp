// The window layout: what one run without files on the command line leaves in the settings, and how
// the next such run brings the windows back.

#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include "shell_fixture.h"

namespace qdx {
namespace {

class LayoutTest : public test::FrameTest {
protected:
    void SetUp() override {
        withCommandLine = false;
        FrameTest::SetUp();
        frame->layoutEnabled = true;
    }
    std::string file(const std::string& name, int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "  line " + std::to_string(i) + "\r\n";
        const std::string p = scratch.file(name);
        test::writeBytes(p, text);
        return p;
    }
    static QMdiSubWindow* subOf(EditorView* v) { return qobject_cast<QMdiSubWindow*>(v->parentWidget()); }
    EditorView* viewOf(const std::string& path) {
        for (EditorView* v : frame->views()) {
            if (v->editor().fileName == path) return v;
        }
        return nullptr;
    }
    // Shuts down as Exit does and starts again without files; the window to focus, as start-up gets it.
    EditorView* restart() {
        EXPECT_TRUE(frame->saveSettings());
        shell.closingDown = true;
        frame.reset();
        shell.closingDown = false;
        frame = std::make_unique<MainFrame>(shell, settings, true);
        frame->resize(800, 600);
        frame->show();
        QApplication::processEvents();
        frame->layoutEnabled = true;
        EditorView* focus = frame->restoreWindowLayout();
        QApplication::processEvents();
        return focus;
    }
};

TEST_F(LayoutTest, TheWindowsComeBackWithTheirStatesPlacesAndLines) {
    const QRect normalRect(10, 20, 300, 200), minRect(60, 70, 200, 100), maxRect(40, 50, 250, 150);
    const std::string normal = file("normal.txt", 100), minimized = file("min.txt", 10),
                      maximized = file("max.txt", 10);
    frame->openInWindow(normal, Qt::WindowNoState, 30, 20, normalRect);
    EditorView* m = frame->openInWindow(minimized, Qt::WindowNoState, 0, 0, minRect);
    subOf(m)->showMinimized();
    EditorView* x = frame->openInWindow(maximized, Qt::WindowNoState, 0, 0, maxRect);
    frame->focusWindow(x, true);
    QApplication::processEvents();
    ASSERT_TRUE(subOf(x)->isMaximized());

    EditorView* focus = restart();
    ASSERT_EQ(frame->views().size(), 3u);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->editor().fileName, maximized);
    frame->focusWindow(focus, true);
    QApplication::processEvents();
    EXPECT_TRUE(subOf(focus)->isMaximized());
    EXPECT_EQ(frame->activeEditor(), focus);
    EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).back(), subOf(focus));

    EditorView* n = viewOf(normal);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->editor().caret.line, 30);
    EXPECT_EQ(n->editor().topLine, 20);
    EXPECT_TRUE(subOf(viewOf(minimized))->isMinimized());

    // Each window's normal place is the one it had, the maximised and the minimised one's too (the
    // maximised one first: while it is maximised, the window activated next would be maximised too).
    for (auto [path, rect] : {std::pair{maximized, maxRect}, {minimized, minRect}, {normal, normalRect}}) {
        QMdiSubWindow* sub = subOf(viewOf(path));
        sub->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(sub->geometry(), rect) << path;
    }
}

// Without a usable "Position" the frame takes the same default place as with files on the command line.
TEST_F(LayoutTest, TheFrameTakesTheDefaultRectangleWithoutAPosition) {
    const QSize withFiles = MainFrame(shell, settings, false).size();
    for (const char* position : {"", "10 20 400"}) {
        test::writeBytes(settings.path(), std::string("[Quendrix Lite]\nPosition=") + position + "\n");
        EXPECT_EQ(MainFrame(shell, settings, true).size(), withFiles) << position;
    }
    test::writeBytes(settings.path(), "[Quendrix Lite]\nPosition=10 20 400 500\n");
    EXPECT_EQ(MainFrame(shell, settings, true).geometry(), QRect(QPoint(20, 10), QPoint(499, 399)));
}

}  // namespace
}  // namespace qdx
