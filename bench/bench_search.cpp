// Searching a whole file as the window's find does, with wrap-around from the top of the file: forward
// (Find Next) and backward (Find Previous).

#include "bench.h"
#include "search/store_search.h"

namespace qdx::bench {
namespace {

int search(const Args& a, bool forward) {
    Phases t;
    LineStore store;
    load(store, a[0], t);
    Pattern pattern(a[1]);
    if (pattern.status() != Pattern::ok) {
        std::fprintf(stderr, "invalid pattern\n");
        return 2;
    }
    TextPos pos(0, 0);
    int length = 0;
    const bool found = findInStore(store, pattern, pos, length, forward, true);
    t.done("search");
    if (found) {
        std::printf("%-12s line %d column %d length %d\n", "found", pos.line + 1, pos.column, length);
    } else {
        std::printf("%-12s\n", "not found");
    }
    return 0;
}

BENCH_COMMAND("search", "FILE PATTERN", 2, [](const Args& a) { return search(a, true); });
BENCH_COMMAND("search-back", "FILE PATTERN", 2, [](const Args& a) { return search(a, false); });

}  // namespace
}  // namespace qdx::bench
