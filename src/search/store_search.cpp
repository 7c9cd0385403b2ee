#include "search/store_search.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace qdx {
namespace {

struct Match {
    int32_t line = -1;
    int column = -1;
    int length = 0;
};

// The lines of one search, seen one after another in the store's read cache.
class LineSearch {
public:
    LineSearch(const LineStore& store, const Pattern& pattern) : store_(store), pattern_(pattern) {}

    // The first match in line i at or after column `from`.
    bool first(int32_t i, int from, Match& m) {
        const std::string_view text = read(i);
        int len = 0;
        const int col = pattern_.find(text, from, len);
        if (col < 0) return false;
        m = Match{i, col, len};
        return true;
    }

    // The last match in line i at or after column `from` that starts before column `limit`. Matches may
    // overlap, so each find resumes one column after the previous match's start.
    bool last(int32_t i, int from, int limit, Match& m) {
        const std::string_view text = read(i);
        const int n = static_cast<int>(text.size());
        bool found = false;
        for (int col = from;;) {
            int len = 0;
            const int at = pattern_.find(text, col, len);
            if (at < 0 || at >= limit) break;
            m = Match{i, at, len};
            found = true;
            col = at + 1;
            if (col >= n) break;
        }
        return found;
    }

    // The first match in the whole lines from..to, top down.
    bool firstIn(int32_t from, int32_t to, Match& m) {
        for (int32_t i = from; i <= to; ++i)
            if (first(i, 0, m)) return true;
        return false;
    }

    // The last match in the whole lines from..downTo, bottom up.
    bool lastIn(int32_t from, int32_t downTo, Match& m) {
        for (int32_t i = from; i >= downTo; --i)
            if (last(i, 0, kNoLimit, m)) return true;
        return false;
    }

    static constexpr int kNoLimit = 1 << 30;

private:
    // Good until the next line is read.
    std::string_view read(int32_t i) { return store_.lineView(i, scratch_); }

    const LineStore& store_;
    const Pattern& pattern_;
    std::string scratch_;
};

}  // namespace

bool findInStore(const LineStore& store, const Pattern& pattern, TextPos& pos, int& length, bool forward,
                 bool wrap) {
    const int32_t count = store.count();
    const int32_t s = pos.line;
    if (s < 0 || s >= count) return false;
    const int lineLength = store.lineLength(s);
    const int c = std::clamp<int>(pos.column, 0, lineLength);
    LineSearch search(store, pattern);
    Match m;
    bool found = false;
    if (forward) {
        // Coming back to line S, all of it is searched: a match before the column, or at it, is the one
        // the search ends on.
        found = (c < lineLength && search.first(s, c, m)) || search.firstIn(s + 1, count - 1, m) ||
                (wrap && (search.firstIn(0, s - 1, m) || search.first(s, 0, m)));
    } else {
        found = (c > 0 && search.last(s, 0, c, m)) || search.lastIn(s - 1, 0, m) ||
                (wrap && (search.lastIn(count - 1, s + 1, m) || search.last(s, c, LineSearch::kNoLimit, m)));
    }
    if (!found) return false;
    pos = TextPos(m.column, m.line);
    length = m.length;
    return true;
}

}  // namespace qdx
