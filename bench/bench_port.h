/*
 * Stands in for the window's screen by overriding each WindowPort call with a no-op, a fixed
 * answer or a counter, so an editor can run without a display and a bench can read back what it
 * asked for. Dialogs resolve at once: every message is answered ok, and Save As returns whatever
 * saveAsPath holds at the time of the call. Its only state is the two counters, that path and the
 * grid size fixed at construction.
 */
#pragma once
// A screen for benchmarks: it draws nothing, measures a client area of the given cells (8 by 16 pixels
// each), prints the messages a window shows, counts its beeps and answers Save As with a set path.

#include <cstdio>
#include <optional>
#include <string>

#include "editor/window_port.h"

namespace qdx::bench {

class BenchPort : public WindowPort {
public:
    // The grid is set here and nothing changes it afterwards, so clientSize reports the same size
    // on every call.
    BenchPort(int32_t columns, int32_t rows) : columns_(columns), rows_(rows) {}

    int beeps = 0;
    // Counts posted messages too, because postMessage goes through message.
    int messages = 0;
    // Left empty, askSaveAsPath returns no path.
    std::optional<std::string> saveAsPath;

    Answer message(const std::string& text, const std::string& caption, Icon, Buttons) override {
        ++messages;
        std::fprintf(stderr, "message: %s: %s\n", caption.c_str(), text.c_str());
        return Answer::ok;
    }
    void beep(BeepKind) override { ++beeps; }
    // Cells of 8 by 16 pixels plus 5 pixels across and 3 down: 80 columns by 25 rows give 645 by
    // 403.
    Size clientSize() const override { return Size{5 + columns_ * 8, 3 + rows_ * 16}; }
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
    std::optional<std::string> askSaveAsPath(const std::string&) override { return saveAsPath; }
    void postMessage(const std::string& text, const std::string& caption, Icon icon) override {
        message(text, caption, icon, Buttons::ok);
    }

private:
    int32_t columns_, rows_;
};

}  // namespace qdx::bench
