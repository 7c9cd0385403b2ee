// Whole-file store operations: loading, saving, deleting every line and undoing it.

#include "bench.h"

namespace qdx::bench {
namespace {

BENCH_COMMAND("load", "FILE", 1, [](const Args& a) {
    Phases t;
    LineStore store;
    load(store, a[0], t);
    return 0;
});

BENCH_COMMAND("save", "FILE OUT", 2, [](const Args& a) {
    Phases t;
    LineStore store;
    load(store, a[0], t);
    if (!store.save(a[1], true)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    t.done("save");
    return 0;
});

BENCH_COMMAND("delete-undo", "FILE", 1, [](const Args& a) {
    Phases t;
    LineStore store;
    load(store, a[0], t);
    // Opening an undo step first makes the deletion of every line a single step, so the one undo
    // below brings all of them back.
    store.startUndoStep();
    store.deleteRecorded(0, store.count());
    t.done("delete all");
    store.undo();
    t.done("undo");
    // This count should match the one load printed if the undo restored every line.
    std::printf("%-12s %8d\n", "lines", store.count());
    return 0;
});

}  // namespace
}  // namespace qdx::bench
