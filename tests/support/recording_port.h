#pragma once
// A WindowPort that records what an editor window asks of the screen, answers message boxes from a
// script, and measures a client area of a fixed size.

#include <deque>
#include <string>
#include <vector>

#include "editor/window_port.h"

namespace qdx::test {

struct Shown {
    std::string text, caption;
    Icon icon;
    Buttons buttons = Buttons::ok;
};

class RecordingPort : public WindowPort {
public:
    // 80 cells of 8 pixels and 20 rows of 16 pixels, with the margins.
    Size client{5 + 80 * 8, 3 + 20 * 16};
    Rect frame{10, 10, 700, 400};
    bool focused = true;
    std::string title;
    bool minimized = false;
    bool maximized = false;

    std::vector<Shown> messages;
    std::vector<Shown> posted;
    std::deque<Answer> answers;             // what the next message boxes answer; ok when empty
    std::optional<std::string> saveAsPath;  // what the Save As dialog answers
    std::vector<std::string> saveAsAsked;   // the initial names it was shown with
    // What the regular-expression dialog answers, in turn (nothing: cancelled, also when none is left),
    // and what it was shown: its text, then its list.
    std::deque<std::optional<std::string>> patternAnswers;
    std::vector<std::pair<std::string, std::vector<std::string>>> patternAsked;
    std::vector<BeepKind> beeps;
    std::vector<Rect> invalidated;
    int invalidatedAll = 0;
    std::vector<std::pair<int32_t, int32_t>> scrolled;
    int updates = 0;
    bool caretExists = false, caretVisible = false;
    int32_t caretX = 0, caretY = 0;
    int32_t range[2][2] = {{0, 0}, {0, 0}};  // [bar][min, max]
    int32_t pos[2] = {0, 0};
    std::vector<StatusField> status;
    int windowStatus = 0;
    int busyDepth = 0, busyTimes = 0;
    int discardedClicks = 0;
    int restored = 0;
    bool captured = false, timerRunning = false;
    Point pointerAt;

    // Forgets what was recorded so far (not the settings above).
    void clearRecords();
    int32_t scrollMax(ScrollBar b) const { return range[int(b)][1]; }
    int32_t scrollPos(ScrollBar b) const { return pos[int(b)]; }

    Answer message(const std::string& text, const std::string& caption, Icon icon, Buttons buttons) override;
    void beep(BeepKind kind) override { beeps.push_back(kind); }
    Size clientSize() const override { return client; }
    Rect frameRect() const override { return frame; }
    bool hasFocus() const override { return focused; }
    bool isMinimized() const override { return minimized; }
    bool isMaximized() const override { return maximized; }
    void restoreWindow() override {
        minimized = false;
        ++restored;
    }
    void setTitle(const std::string& t) override { title = t; }
    void invalidate(const Rect& r) override { invalidated.push_back(r); }
    void invalidateAll() override { ++invalidatedAll; }
    void scrollPixels(int32_t dx, int32_t dy) override { scrolled.emplace_back(dx, dy); }
    void updateNow() override { ++updates; }
    void createCaret(int32_t, int32_t) override { caretExists = true; }
    void destroyCaret() override { caretExists = false; }
    void setCaretPos(int32_t x, int32_t y) override {
        caretX = x;
        caretY = y;
    }
    void showCaret(bool visible) override { caretVisible = visible; }
    void setScrollRange(ScrollBar bar, int32_t min, int32_t max) override {
        range[int(bar)][0] = min;
        range[int(bar)][1] = max;
    }
    void setScrollPos(ScrollBar bar, int32_t p) override { pos[int(bar)] = p; }
    void repaintStatus(StatusField field) override { status.push_back(field); }
    void repaintWindowStatus() override { ++windowStatus; }
    void setBusy(bool busy) override {
        busyDepth += busy ? 1 : -1;
        busyTimes += busy;
    }
    void discardPendingClick() override { ++discardedClicks; }
    void captureMouse(bool capture) override { captured = capture; }
    void setDragTimer(bool running) override { timerRunning = running; }
    Point pointer() const override { return pointerAt; }
    std::optional<std::string> askSaveAsPath(const std::string& initial) override {
        saveAsAsked.push_back(initial);
        return saveAsPath;
    }
    std::optional<std::string> askSearchPattern(const std::string& initial,
                                                const std::vector<std::string>& history, Rect&) override {
        patternAsked.emplace_back(initial, history);
        if (patternAnswers.empty()) return std::nullopt;
        std::optional<std::string> a = patternAnswers.front();
        patternAnswers.pop_front();
        return a;
    }
    void postMessage(const std::string& text, const std::string& caption, Icon icon) override {
        posted.push_back({text, caption, icon});
    }
};

}  // namespace qdx::test
