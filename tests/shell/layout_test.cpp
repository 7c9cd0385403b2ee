// The window layout: what one run without files on the command line leaves in the settings, and how
// the next such run brings the windows back.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

#include "shell/placement.h"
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
        return startAgain(QSize(800, 600));
    }
    // Ends without writing the settings and starts without files, the frame sized `size` or, without
    // one, where the settings put it.
    EditorView* startAgain(std::optional<QSize> size = std::nullopt) {
        shell.closingDown = true;
        frame.reset();
        shell.closingDown = false;
        frame = std::make_unique<MainFrame>(shell, settings, true);
        if (size) frame->resize(*size);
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

// The windows stack as they did, and the one that was active is again.
TEST_F(LayoutTest, TheStackAndTheActiveWindowComeBack) {
    std::vector<EditorView*> made;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        made.push_back(frame->openInWindow(file(name, 3), Qt::WindowNoState));
    for (int i : {2, 0, 1})  // b on top, then a, then c
        frame->focusWindow(made[static_cast<size_t>(i)]);
    QApplication::processEvents();
    auto stack = [this] {
        std::vector<std::string> names;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList(QMdiArea::StackingOrder))
            names.push_back(qobject_cast<EditorView*>(sub->widget())->editor().fileName);
        return names;
    };
    const std::vector<std::string> before = stack();
    ASSERT_EQ(before, (std::vector<std::string>{scratch.file("c.txt"), scratch.file("a.txt"),
                                                scratch.file("b.txt")}));
    EXPECT_EQ(restart(), nullptr);
    ASSERT_NE(frame->activeEditor(), nullptr);
    EXPECT_EQ(frame->activeEditor()->editor().fileName, scratch.file("b.txt"));
    EXPECT_EQ(stack(), before);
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

TEST(Placement, ARectangleIsMovedIntoTheAreaAndShrunkWhereItIsLarger) {
    const QRect area(0, 0, 1280, 900);
    struct Case {
        const char* name;
        QRect r, fitted;
    };
    const Case cases[] = {
        {"inside already", QRect(10, 20, 300, 200), QRect(10, 20, 300, 200)},
        {"beyond the right and bottom", QRect(2200, 1300, 900, 600), QRect(380, 300, 900, 600)},
        {"before the left and top", QRect(-50, -80, 300, 200), QRect(0, 0, 300, 200)},
        {"wider and higher than the area", QRect(100, 100, 2000, 1000), QRect(0, 0, 1280, 900)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitInside(c.r, area), c.fitted) << c.name;
}

// A frame position and window places saved with a larger screen and a larger frame.
TEST_F(LayoutTest, PlacesFromALargerScreenAreKeptOnThisOne) {
    const std::string path = file("far.txt", 3);
    test::writeBytes(settings.path(), "[Quendrix Lite]\nPosition=1300 2200 1900 3100\nWindow 0=" + path +
                                          "\nRect 0=1500 2000 1700 2300\n");
    EditorView* focus = startAgain();
    EXPECT_EQ(focus, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame->frameGeometry()));  // its decorations too
    ASSERT_EQ(frame->views().size(), 1u);
    const QRect area = frame->mdiArea()->viewport()->rect();
    const QRect placed = subOf(frame->views()[0])->geometry();
    EXPECT_TRUE(area.contains(placed));
    EXPECT_EQ(placed.size(), QSize(300, 200));  // it fits: only moved
}

}  // namespace
}  // namespace qdx
