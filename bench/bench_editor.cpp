// Typing in an editor window without a screen: the cost of one keystroke, which must not grow with the
// size of the file.

#include <chrono>

#include "bench.h"
#include "editor/file_editor.h"
#include "null_port.h"
#include "platform/memory_clipboard.h"

namespace qdx::bench {
namespace {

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
