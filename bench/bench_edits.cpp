// Whole-file edits: replacing every match of a pattern, and putting every line back from a buffer.

#include "bench.h"
#include "platform/memory_clipboard.h"
#include "search/pattern.h"
#include "store/yank_buffers.h"

namespace qdx::bench {
namespace {

BENCH_COMMAND("replace", "FILE PATTERN REPLACEMENT", 3, [](const Args& a) {
    Phases t;
    LineStore store;
    load(store, a[0], t);
    Pattern pattern(a[1]);
    if (pattern.status() != Pattern::ok) {
        std::fprintf(stderr, "bad pattern\n");
        return 2;
    }
    const int32_t total = store.substituteAll(pattern, a[2]);
    t.done("replace");
    store.undo();
    t.done("undo");
    std::printf("%-12s %8d\n", "replaced", total);
    return 0;
});

BENCH_COMMAND("put", "FILE", 1, [](const Args& a) {
    Phases t;
    LineStore store;
    load(store, a[0], t);
    MemoryClipboard clipboard;
    YankBuffers buffers(clipboard);
    buffers.yankLines(store, 0, store.count() - 1, 'a');
    t.done("yank all");
    int32_t lastLine = 0;
    try {
        buffers.put(store, 'a', TextPos(0, store.count() / 2), true, lastLine);
    } catch (const FileEditorException& e) {
        // The file and the buffer together may not exceed the line limit: half of it at most each.
        std::fprintf(stderr, "put refused: %s\n", e.what());
        return 1;
    }
    t.done("put");
    std::printf("%-12s %8d\n", "lines", store.count());
    store.undo();
    t.done("undo");
    std::printf("%-12s %8d\n", "lines", store.count());
    return 0;
});

}  // namespace
}  // namespace qdx::bench
