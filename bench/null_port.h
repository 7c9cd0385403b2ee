/*
 * Lets an editor window run with nothing on screen: each WindowPort call is a no-op or a fixed
 * answer, except beeps, which are counted, and messages, which go to stderr. Dialogs close at
 * once: message answers ok, the search prompt yields no pattern and Save As yields saveAsPath. The
 * grid given at construction is the only input to the client area, while the frame stays 700 by
 * 700 whatever the grid is.
 */
#pragma once
// A screen for an editor window in the bench: it shows nothing and prints the messages it is given.

#include <cstdio>

#include "editor/window_port.h"

namespace qdx::bench {

// A screen that does nothing, `cols` by `rows` cells of 8 by 16 pixels. Save As answers `saveAsPath`.
class NullPort : public WindowPort {
public:
    // With the defaults the client area is 5 + 80 * 8 = 645 by 3 + 40 * 16 = 643 pixels.
    explicit NullPort(int32_t cols = 80, int32_t rows = 40) : cols_(cols), rows_(rows) {}

    std::optional<std::string> saveAsPath;
    // Counts every beep the editor asks for; the vi bench prints it when it is above zero.
    int beeps = 0;

    Answer message(const std::string& text, const std::string& caption, Icon, Buttons) override {
        std::fprintf(stderr, "message: %s: %s\n", caption.c_str(), text.c_str());
        return Answer::ok;
    }
    void beep(BeepKind) override { ++beeps; }
    Size clientSize() const override { return Size{5 + cols_ * 8, 3 + rows_ * 16}; }
    Rect frameRect() const override { return Rect{0, 0, 700, 700}; }
    bool hasFocus() const override { return true; }
    bool isMinimized() const override { return false; }
    bool isMaximized() const override { return false; }
    void restoreWindow() override {}
    void setTitle(const std::string&) override {}
    void invalidate(const Rect&) override {}
    void invalidateAll() override {}
    void scrollPixels(int32_t, int32_t) override {}
    void updateNow() override {}
    void createCaret(int32_t, int32_t) override {}
    void destroyCaret() override {}
    void setCaretPos(int32_t, int32_t) override {}
    void showCaret(bool) override {}
    void setScrollRange(ScrollBar, int32_t, int32_t) override {}
    void setScrollPos(ScrollBar, int32_t) override {}
    void repaintStatus(StatusField) override {}
    void repaintWindowStatus() override {}
    void setBusy(bool) override {}
    void discardPendingClick() override {}
    void captureMouse(bool) override {}
    void setDragTimer(bool) override {}
    Point pointer() const override { return Point{}; }
    // Returns the same stored path on each call, so repeated Save As requests all write to one
    // place.
    std::optional<std::string> askSaveAsPath(const std::string&) override { return saveAsPath; }
    std::optional<std::string> askSearchPattern(const std::string&, const std::vector<std::string>&,
                                                Rect&) override {
        // Every search prompt gets no pattern back; the benches' finds pass their pattern in
        // directly instead.
        return std::nullopt;
    }
    // Routed through message so posted and shown messages print in one format.
    void postMessage(const std::string& text, const std::string& caption, Icon icon) override {
        message(text, caption, icon, Buttons::ok);
    }

private:
    int32_t cols_, rows_;
};

}  // namespace qdx::bench
