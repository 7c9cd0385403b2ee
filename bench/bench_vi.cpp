// A vi session on a whole file: the file opened in a window as the program opens it, vi mode entered,
// the keys fed to the window and timed, and with --save OUT the window's text written as Save As
// writes it, so that sessions can be checked from outside as bytes in, keys, bytes out.

#include <chrono>

#include "bench.h"
#include "editor/file_editor.h"
#include "editor/key_notation.h"
#include "null_port.h"
#include "platform/memory_clipboard.h"
#include "vi/vi_machine.h"

namespace qdx::bench {
namespace {

struct ViOptions {
    std::string save;  // empty: not asked for
    bool autoIndent = false;
};

// The options after FILE and KEYS; false for anything else.
bool viOptions(const Args& a, ViOptions& o) {
    for (size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--auto-indent") {
            o.autoIndent = true;
        } else if (a[i] == "--save" && i + 1 < a.size()) {
            o.save = a[++i];
        } else {
            return false;
        }
    }
    return true;
}

int runVi(const Args& a) {
    ViOptions options;
    if (!viOptions(a, options)) {
        std::fprintf(stderr, "expected --save OUT or --auto-indent\n");
        return 2;
    }
    const std::vector<KeyStroke> keys = parseKeys(a[1]);
    Phases t;
    MemoryClipboard clipboard;
    SharedState shared(clipboard);
    shared.setTabWidth(8);
    shared.prefs.viModeNever = false;
    shared.prefs.autoIndent = options.autoIndent;
    installViMode(shared);
    NullPort port(80, 25);
    port.saveAsPath = options.save;
    FileEditor editor(shared, port);
    editor.openAt(a[0], 0, 0);
    editor.enterViMode();
    std::printf("%-12s %8d\n", "lines", editor.store.count());
    t.done("load");

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastStart = start;
    for (const KeyStroke& k : keys) {
        lastStart = Clock::now();
        sendKey(editor, k);
    }
    const Clock::time_point end = Clock::now();
    // Microseconds: a single motion takes a few. The last key alone is what the keys before it set up.
    std::printf("%-12s %12.1f us\n", "keys", std::chrono::duration<double, std::micro>(end - start).count());
    std::printf("%-12s %12.1f us\n", "last key",
                std::chrono::duration<double, std::micro>(end - lastStart).count());
    std::printf("%-12s %8d\n", "lines", editor.store.count());
    std::printf("%-12s line %d column %d%s\n", "caret", editor.caret.line + 1, editor.caret.column,
                editor.viMode ? "" : " (insert mode)");
    if (port.beeps > 0) std::printf("%-12s %8d\n", "beeps", port.beeps);
    if (options.save.empty()) return 0;
    Phases saving;
    if (!editor.saveFileAs()) return 1;
    saving.done("save");
    return 0;
}

BENCH_COMMAND_WITH_OPTIONS("vi", "FILE KEYS [--save OUT] [--auto-indent]", 2, 3, runVi);

}  // namespace
}  // namespace qdx::bench
