// Typing in an editor window without a screen: the cost of one keystroke, which must not grow with the
// size of the file.

#include <chrono>

#include "bench.h"
#include "editor/file_editor.h"
#include "platform/memory_clipboard.h"

namespace qdx::bench {
namespace {

// A screen that does nothing, 80 by 40 cells.
class NullPort : public WindowPort {
public:
    Answer message(const std::string& text, const std::string& caption, Icon, Buttons) override {
        std::fprintf(stderr, "message: %s: %s\n", caption.c_str(), text.c_str());
        return Answer::ok;
    }
    void beep(BeepKind) override {}
    Size clientSize() const override { return Size{5 + 80 * 8, 3 + 40 * 16}; }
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
    std::optional<std::string> askSaveAsPath(const std::string&) override { return std::nullopt; }
    void postMessage(const std::string& text, const std::string& caption, Icon icon) override {
        message(text, caption, icon, Buttons::ok);
    }
};

BENCH_COMMAND("type", "FILE", 1, [](const Args& a) {
    Phases t;
    MemoryClipboard clipboard;
    SharedState shared(clipboard);
    shared.setTabWidth(8);
    NullPort port;
    FileEditor editor(shared, port);
    editor.openAt(a[0], 0, 0);
    std::printf("%-12s %8d\n", "lines", editor.store.count());
    t.done("load");
    editor.jumpToLine(editor.store.count() / 2);
    editor.clearSelection();
    constexpr int kKeys = 1000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kKeys; ++i) {
        editor.keyDown(Key::other, noModifier);
        editor.charTyped(static_cast<unsigned char>('a' + i % 26));
        editor.keyDown(Key::enter, noModifier);
        editor.charTyped(13);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.done("type");
    std::printf("%-12s %8.2f us\n", "per key", seconds * 1e6 / (2 * kKeys));
    std::printf("%-12s %8d\n", "lines", editor.store.count());
    return 0;
});

}  // namespace
}  // namespace qdx::bench
