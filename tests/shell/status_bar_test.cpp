// The status bar offscreen: its height and fields, repaints that touch one field only, the clock's
// timer, and the texts drawn normal or grayed from the window it is pointed at.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QTest>

#include "platform/memory_clipboard.h"
#include "shell/editor_view.h"
#include "shell/shell_state.h"
#include "shell/status_bar.h"
#include "support/scripted_interpreter.h"
#include "support/temp_env.h"

namespace qdx {
namespace {

// The regions of the paint events a widget receives.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    QRegion painted;
};

// The darkest gray level inside a rectangle.
int darkest(const QImage& img, const QRect& r) {
    int d = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            d = std::min(d, qGray(img.pixel(x, y)));
    return d;
}

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.setFont(EditorFont::defaultFont());
        bar.resize(900, bar.barHeight());
    }

    QImage grab() { return bar.grab().toImage(); }

    test::ScratchDir scratch;
    MemoryClipboard clipboard;
    TempDir temp{scratch.path()};
    ShellState shell{std::make_unique<SharedState>(clipboard, temp)};
    EditorView view{shell};
    const FileEditor* active = nullptr;
    StatusBar bar{*shell.shared, [this] { return active; }};
};

TEST_F(StatusBarTest, HeightAndFieldsFollowTheTextHeight) {
    const QFontMetrics fm(bar.textFont());
    const int th = fm.height(), avg = fm.averageCharWidth();
    EXPECT_EQ(bar.barHeight(), th + 10);
    EXPECT_EQ(bar.height(), th + 10);
    EXPECT_EQ(bar.sizeHint().height(), th + 10);

    const char* samples[] = {"0000000.0000", "VI",     "M",     "Count: 000000", nullptr,
                             nullptr,        "Buf: W", "00:00", "00/00"};
    int left = 7;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const Rect r = bar.fieldRect(static_cast<StatusField>(i));
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.top, 2);
        EXPECT_EQ(r.bottom, th + 5);
        const int width = samples[i] ? avg + fm.horizontalAdvance(samples[i]) : 15 * avg;
        EXPECT_EQ(r.right - r.left, width);
        // The sample, drawn two pixels in, ends inside the frame.
        if (samples[i]) {
            EXPECT_LT(r.left + 2 + fm.horizontalAdvance(samples[i]), r.right);
        }
        left = r.right + 3;
    }
    EXPECT_GT(bar.sizeHint().width(), bar.fieldRect(StatusField::date).right);
}

TEST_F(StatusBarTest, RepaintRequestsTouchTheirFieldsOnly) {
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QApplication::processEvents();
    PaintSpy spy(&bar);

    const Rect count = bar.fieldRect(StatusField::count);
    bar.repaintField(StatusField::count);
    QApplication::processEvents();
    EXPECT_EQ(spy.painted, QRegion(count.left + 1, count.top + 1, count.right - count.left - 1,
                                   count.bottom - count.top - 1));

    spy.painted = QRegion();
    bar.repaintWindowFields();
    QApplication::processEvents();
    QRegion window;
    for (int i = 0; i <= 6; ++i)
        window += bar.repaintRect(static_cast<StatusField>(i));
    EXPECT_EQ(spy.painted, window);

    // The clock: every 15 seconds, time and date only.
    auto* timer = bar.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 15000);
    spy.painted = QRegion();
    QMetaObject::invokeMethod(timer, "timeout");
    QApplication::processEvents();
    EXPECT_EQ(spy.painted, QRegion(bar.repaintRect(StatusField::time)) + bar.repaintRect(StatusField::date));
}

TEST_F(StatusBarTest, TextsAreDrawnAndGrayedTextIsDimmer) {
    const auto interior = [&](StatusField f) { return bar.repaintRect(f); };
    // No window: placeholders, all of them drawn.
    QImage img = grab();
    for (int i = 0; i < 9; ++i)
        EXPECT_LT(darkest(img, interior(static_cast<StatusField>(i))), 200) << i;
    const int grayedVi = darkest(img, interior(StatusField::vi));
    const int clock = darkest(img, interior(StatusField::time));

    // The bar reads the window at every paint: vi mode turns the VI mark normal.
    active = &view.editor();
    view.editor().viMode = true;
    img = grab();
    const int normalVi = darkest(img, interior(StatusField::vi));
    EXPECT_GT(grayedVi - normalVi, 40);
    EXPECT_LE(std::abs(normalVi - clock), 10);

    // A longer text means more ink: "Count: 12345" against the grayed "Count: 0".
    const auto inked = [&](const QImage& im, StatusField f) {
        int n = 0;
        const QRect r = interior(f);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(im.pixel(x, y)) < 200;
        return n;
    };
    const int shortCount = inked(img, StatusField::count);
    test::installScripted(view.editor()).shownCount = 12345;
    img = grab();
    EXPECT_GT(inked(img, StatusField::count), shortCount + 10);

    // Sunken frames: shadow on the left and top, light on the right and bottom.
    const Rect r = bar.fieldRect(StatusField::position);
    const QPalette& pal = bar.palette();
    EXPECT_EQ(img.pixel(r.left, r.top + 3), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(img.pixel(r.left + 3, r.top), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(img.pixel(r.right, r.top + 3), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(img.pixel(r.left + 3, r.bottom), pal.color(QPalette::Light).rgb());
}

}  // namespace
}  // namespace qdx
