// The window's find and Replace All on a whole file, with all the window does around the store's work
// (the caret, the selection, measuring every line, the repaint requests), to compare with the store's
// own search and replace. With --save OUT the window's text is written to OUT afterwards.

#include "bench.h"
#include "editor/file_editor.h"
#include "null_port.h"
#include "platform/memory_clipboard.h"

namespace qdx::bench {
namespace {

// An editor window without a screen, showing `path` with the caret at the top.
struct Window {
    explicit Window(const std::string& path, Phases& t) {
        shared.setTabWidth(8);
        editor.openAt(path, 0, 0);
        std::printf("%-12s %8d\n", "lines", editor.store.count());
        t.done("load");
    }
    MemoryClipboard clipboard;
    SharedState shared{clipboard};
    NullPort port;
    FileEditor editor{shared, port};
};

// Where --save OUT, after the command's own `own` arguments, asks the text to go: empty when it is not
// asked for. False when something else follows.
bool saveOption(const Args& a, size_t own, std::string& out) {
    if (a.size() == own) return true;
    if (a[own] != "--save") return false;
    out = a[own + 1];
    return true;
}

int save(FileEditor& editor, const std::string& out, Phases& t) {
    if (out.empty()) return 0;
    if (!editor.commitLine() || !editor.store.save(out, true)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    t.done("save");
    return 0;
}

int usage() {
    std::fprintf(stderr, "expected --save OUT\n");
    return 2;
}

BENCH_COMMAND_WITH_OPTIONS("find", "FILE PATTERN [--save OUT]", 2, 2, [](const Args& a) {
    std::string out;
    if (!saveOption(a, 2, out)) return usage();
    Phases t;
    Window w(a[0], t);
    const bool found = w.editor.findInWindow(true, a[1]);
    t.done("find");
    if (found) {
        std::printf("%-12s line %d column %d\n", "found", w.editor.caret.line + 1, w.editor.caret.column);
    } else {
        std::printf("%-12s\n", "not found");
    }
    return save(w.editor, out, t);
});

BENCH_COMMAND_WITH_OPTIONS("replace-all", "FILE PATTERN REPLACEMENT [--save OUT]", 3, 2, [](const Args& a) {
    std::string out;
    if (!saveOption(a, 3, out)) return usage();
    Phases t;
    Window w(a[0], t);
    w.editor.replaceAll(a[2], a[1]);
    t.done("replace-all");
    return save(w.editor, out, t);
});

}  // namespace
}  // namespace qdx::bench
