// Painting: which lines a paint draws, and the selection inverted over the text only.

#include <gtest/gtest.h>

#include "editor/guard.h"
#include "platform/file_error.h"
#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

// Records one drawText call. Equality compares all five fields so whole records can be checked
// with EXPECT_EQ.
struct Drawn {
    int32_t x, y;
    std::string text;
    int32_t tabOrigin, tabStop;
    bool operator==(const Drawn& o) const {
        return x == o.x && y == o.y && text == o.text && tabOrigin == o.tabOrigin && tabStop == o.tabStop;
    }
};

// Keeps every text draw and every inversion in call order instead of drawing, so the tests can see
// what a paint would put on screen.
class RecordingCanvas : public Canvas {
public:
    std::vector<Drawn> drawn;
    std::vector<Rect> inverted;
    void drawText(int32_t x, int32_t y, std::string_view text, int32_t tabOrigin, int32_t tabStop) override {
        drawn.push_back({x, y, std::string(text), tabOrigin, tabStop});
    }
    void invert(const Rect& r) override { inverted.push_back(r); }
};

// The pixel rectangle of cells left to right - 1 in row r, one 16-pixel row high. For example,
// row(0, 2, 6) is {21, 3, 53, 19}.
Rect row(int32_t r, int32_t left, int32_t right) {
    return Rect{5 + left * 8, 3 + r * 16, 5 + right * 8, 19 + r * 16};
}

TEST(Paint, DrawsTheLinesThatMeetTheArea) {
    EditorHarness h;
    std::string text = "|";
    for (int i = 0; i < 50; ++i)
        text += "line" + std::to_string(i) + "\n";
    h.load(text);
    RecordingCanvas c;
    // An area from y 0 to 16 meets only row 0, which spans 3 to 19. A tab stop of 64 pixels is
    // eight cells of 8.
    h.ed.paint(c, Rect{0, 0, 100, 16});
    ASSERT_FALSE(c.drawn.empty());
    EXPECT_EQ(c.drawn.front().text, "line0");
    EXPECT_EQ(c.drawn.front().y, 3);
    EXPECT_EQ(c.drawn.front().tabStop, 64);

    // Scrolled down: the line above the top one is out of view; drawn, its lowest pixels would show in
    // the top margin. So would its selection.
    h.ed.topLine = 10;
    h.ed.anchor = TextPos(2, 12);  // from the caret on line 0 into the view
    c.drawn.clear();
    h.ed.paint(c, Rect{0, 0, 100, 16});
    EXPECT_EQ(c.drawn.front().text, "line10");
    EXPECT_EQ(c.drawn.front().y, 3);
    ASSERT_FALSE(c.inverted.empty());
    for (const Rect& r : c.inverted)
        EXPECT_GE(r.top, 3);
    h.ed.anchor = TextPos::unset();

    // An area that reaches one pixel into the second row draws that row too.
    c.drawn.clear();
    h.ed.topLine = 0;
    // The area's bottom of 20 passes row 1's top of 19 by one pixel, which is enough to draw
    // line1.
    h.ed.paint(c, Rect{0, 10, 100, 20});
    ASSERT_EQ(c.drawn.size(), 2u);
    EXPECT_EQ(c.drawn[1].text, "line1");
}

// Inversion stops at each line's last character, not at the window's right edge. An empty line
// inverts nothing. Selecting lines inverts all six cells of "abcdef" even within one line.
TEST(Paint, SelectionCoversTextOnly) {
    struct Case {
        const char* name;
        const char* text;
        bool lineSelect;
        std::vector<Rect> inverted;
    };
    const std::vector<Case> cases = {
        {"middle of one line to the middle of the next",
         "ab^cdef\nghi|jk",
         false,
         {row(0, 2, 6), row(1, 0, 3)}},
        {"an empty line in between shows no highlight", "ab^c\n\nde|f", false, {row(0, 2, 3), row(2, 0, 2)}},
        {"a line selection within one line inverts the whole text", "ab^c|def", true, {row(0, 0, 6)}},
        {"the caret before the anchor", "ab|cd^ef", false, {row(0, 2, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.load(c.text);
        h.ed.lineSelect = c.lineSelect;
        RecordingCanvas canvas;
        // A right edge of 645 is 5 + 80 * 8 and a bottom of 323 is 3 + 20 * 16, which covers
        // eighty cells by twenty rows.
        h.ed.paint(canvas, Rect{0, 0, 645, 323});
        EXPECT_EQ(canvas.inverted, c.inverted);
    }
}

TEST(Paint, TypingRepaintsTheTailOfTheCaretRow) {
    EditorHarness h;
    h.load("a\tb|c\tdef");
    h.press("x");
    ASSERT_EQ(h.port.invalidated.size(), 1u);
    // The caret sits at cell 9: 'a' takes cell 0, the tab runs to cell 8 (64 pixels) and 'b' takes
    // cell 8. So the repaint starts at pixel 5 + 72 and runs to the right edge.
    EXPECT_EQ(h.port.invalidated[0], (Rect{5 + 72, 3, 645, 19}));  // from the caret on (a, tab to 64, b)
    RecordingCanvas c;
    h.ed.paint(c, h.port.invalidated[0]);
    EXPECT_EQ(c.drawn.front().text, "a\tbxc\tdef");  // the working copy, drawn from the line's tab origin
    EXPECT_EQ(c.drawn.front().tabOrigin, 5);
    EXPECT_EQ(h.ed.store.line(0), "a\tbc\tdef");  // painting did not write the store
}

// Fails every text draw, so each paint that has text to draw throws.
class FailingCanvas : public Canvas {
public:
    void drawText(int32_t, int32_t, std::string_view, int32_t, int32_t) override {
        throw TempFileError("disk full");
    }
    void invert(const Rect&) override {}
};

// The first failure posts a warning and a second failure posts nothing. Once a paint succeeds, the
// next failure warns again, which gives two posts.
TEST(Paint, AFailingPaintWarnsOnceUntilAPaintSucceeds) {
    EditorHarness h;
    h.load("a|b");
    FailingCanvas failing;
    h.ed.paint(failing, Rect{0, 0, 645, 323});
    h.ed.paint(failing, Rect{0, 0, 645, 323});
    ASSERT_EQ(h.port.posted.size(), 1u);
    EXPECT_EQ(h.port.posted[0].caption, "TEMP Full");
    EXPECT_EQ(h.port.posted[0].text, kFailureMessage);
    RecordingCanvas fine;
    h.ed.paint(fine, Rect{0, 0, 645, 323});
    h.ed.paint(failing, Rect{0, 0, 645, 323});
    EXPECT_EQ(h.port.posted.size(), 2u);
}

// bad_alloc, TempFileError and undoFull each become one error box with their own caption. Any
// other exception ends in guarded with no message, since the test would fail if it escaped.
TEST(Guard, FailuresBecomeWarningsAndTheWindowGoesOn) {
    struct Case {
        std::function<void()> fail;
        const char* caption;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "Out Of Memory"},
        {[] { throw TempFileError("full"); }, "TEMP Full"},
        {[] { throw FileEditorException(FileEditorException::undoFull); }, "Too Many Lines"},
        {[] { throw std::runtime_error("other"); }, nullptr},
    };
    for (const Case& c : cases) {
        test::RecordingPort port;
        guarded(port, c.fail);
        if (c.caption) {
            ASSERT_EQ(port.messages.size(), 1u);
            EXPECT_EQ(port.messages[0].caption, c.caption);
            EXPECT_EQ(port.messages[0].icon, Icon::error);
            EXPECT_EQ(std::string(kFailureMessage).size(), 126u);
        } else {
            EXPECT_TRUE(port.messages.empty());
        }
    }
}

TEST(Guard, TypingOnAFullTemporaryDiskWarnsAndCanGoOn) {
    EditorHarness h;
    h.load("ab|c\nnext");
    h.press("xyz");
    {
        // The process's file size is capped at the temporary file's current end. Writing the
        // working line on Down therefore fails with TempFileError. The cap lasts only until the
        // closing brace.
        test::FileSizeLimit full(static_cast<rlim_t>(h.ed.store.lines().tempFile().endOffset()));
        guarded(h.port, [&] { h.press("<Down>"); });  // leaving the line writes it
    }
    ASSERT_EQ(h.port.messages.size(), 1u);
    EXPECT_EQ(h.port.messages[0].caption, "TEMP Full");
    EXPECT_EQ(h.ed.store.line(0), "abc");
    // The store keeps the old text until a later write succeeds.
    EXPECT_EQ(h.ed.lineText, "abxyzc");  // nothing typed is lost: the working line keeps it
    // With the cap lifted, leaving the line writes the kept text to the store.
    guarded(h.port, [&] { h.press("<Down>"); });
    EXPECT_EQ(h.ed.store.line(0), "abxyzc");
    h.ed.store.checkInvariants();
}

}  // namespace
}  // namespace qdx
