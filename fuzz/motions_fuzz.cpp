// Any small text with any expression: the motions and the store search from every position must stay
// inside the file, keep their direction, and the search must report only real matches, found again by
// the wrapping search. Input: the expression, a NUL, then the text (lines split at LF).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/temp_dir.h"
#include "search/pattern.h"
#include "search/store_search.h"
#include "store/motions.h"

namespace {

using qdx::TextPos;

// Traps at once, so the fuzzer reports the failing input without printing anything.
void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Keeps its own copy of the lines so the checks compare the store's answers with text built apart
// from it.
struct Text {
    const qdx::LineStore& store;
    std::vector<std::string> lines;

    // A column equal to the line length counts as inside, one past the last character; onChar
    // excludes it.
    bool inside(TextPos p) const {
        return p.line >= 0 && p.line < static_cast<int32_t>(lines.size()) && p.column >= 0 &&
               p.column <= static_cast<int32_t>(lines[static_cast<size_t>(p.line)].size());
    }
    // Only valid where onChar holds.
    char at(TextPos p) const { return lines[static_cast<size_t>(p.line)][static_cast<size_t>(p.column)]; }
    bool onChar(TextPos p) const {
        return inside(p) && p.column < static_cast<int32_t>(lines[static_cast<size_t>(p.line)].size());
    }
    // The end of the last line, column first; lines is never empty, because the split below always
    // adds at least one.
    TextPos lastPos() const {
        return TextPos(static_cast<int32_t>(lines.back().size()), static_cast<int32_t>(lines.size()) - 1);
    }
};

void checkMotions(const Text& t, TextPos p) {
    const qdx::LineStore& s = t.store;
    const TextPos start(0, 0);

    for (bool forward : {true, false}) {
        const qdx::SkipResult r = qdx::skipBlanks(s, p, forward);
        require(t.inside(r.pos));
        // Only < is defined for positions, so 'not before' is written as !(r < p).
        require(forward ? !(r.pos < p) : !(p < r.pos));
        if (r.reached) require(t.onChar(r.pos) && !qdx::isBlank(t.at(r.pos)));
    }
    for (bool stepBack : {true, false}) {
        const TextPos r = qdx::wordStart(s, p, stepBack);
        require(t.inside(r));
        if (stepBack) {
            // Stepping back must move strictly back unless the start of the file already stops it.
            require(r < p || r == start);
        } else {
            // A blank under the caret gives the column after it.
            require(!(p < r) || (r == TextPos(p.column + 1, p.line) && qdx::isBlank(t.at(p))));
        }
    }
    const TextPos big = qdx::bigWordStart(s, p);
    require(t.inside(big) && (big < p || big == start));
    for (bool skip : {true, false}) {
        const TextPos w = qdx::wordEnd(s, p, skip), bw = qdx::bigWordEnd(s, p, skip);
        require(t.inside(w) && !(w < p) && t.inside(bw) && !(bw < p));
    }
    // Both next-end motions must move strictly forward unless p is already the end of the text.
    for (const TextPos e : {qdx::nextWordEnd(s, p), qdx::nextBigWordEnd(s, p)})
        require(t.inside(e) && (p < e || p == t.lastPos()));

    const TextPos m = qdx::matchDelimiter(s, p);
    if (m.isSet()) {
        require(t.onChar(m) && std::string_view("()[]{}<>").find(t.at(m)) != std::string_view::npos);
        // Counting one pair is symmetric: the partner leads back to the delimiter the search began on.
        const TextPos back = qdx::matchDelimiter(s, m);
        // The delimiter is read from p clamped to the line's last character: at column 5 of a
        // 5-character line col is 4, and an empty line gives -1.
        const int len = static_cast<int>(t.lines[static_cast<size_t>(p.line)].size());
        const int col = std::min(p.column, len - 1);
        require(back.line == p.line && (back.column == col || back.column == col - 1));
    }

    // Section motions land on column 0: forward at a '{' below p or on the last line, backward at
    // a '{' above p or at the start.
    const TextPos f = qdx::sectionForward(s, p), b = qdx::sectionBackward(s, p);
    require(t.inside(f) && f.column == 0 && t.inside(b) && b.column == 0);
    require(f.line == t.lastPos().line || (p.line < f.line && t.onChar(f) && t.at(f) == '{'));
    require(b == start || (b.line < p.line && t.onChar(b) && t.at(b) == '{'));
}

void checkSearch(const Text& t, const qdx::Pattern& pattern, bool anyLineMatches, TextPos p) {
    for (bool forward : {true, false}) {
        TextPos plain = p, wrapped = p;
        int plainLength = -1, wrappedLength = -1;
        // The last argument turns wrap-around off here and on below; both start from p.
        const bool found = qdx::findInStore(t.store, pattern, plain, plainLength, forward, false);
        const bool foundWrapped = qdx::findInStore(t.store, pattern, wrapped, wrappedLength, forward, true);
        if (anyLineMatches) require(foundWrapped);
        if (found) {
            // The wrapping search goes the same way first.
            require(foundWrapped && wrapped == plain && wrappedLength == plainLength);
            // A forward match may lie at p itself, a backward one must lie strictly before it.
            require(forward ? !(plain < p) : plain < p);
        } else {
            // A failed search leaves the position as it was and the length at its preset -1.
            require(plain == p && plainLength == -1);
        }
        if (!foundWrapped) {
            require(wrapped == p && wrappedLength == -1);
            continue;
        }
        require(t.inside(wrapped) && wrappedLength >= 1);
        const std::string& line = t.lines[static_cast<size_t>(wrapped.line)];
        // A match may end one past the line's length: on a line of 2 characters, column 2 with
        // length 1 passes.
        require(wrapped.column + wrappedLength <= static_cast<int>(line.size()) + 1);
        int again = 0;
        // Running the pattern alone from the reported column must find the same match with the
        // same length.
        require(pattern.find(line, wrapped.column, again) == wrapped.column && again == wrappedLength);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The store is static and is reset before each input, so it is reused across runs.
    static qdx::TempDir dir(qdx::TempDir::systemTempPath());
    static qdx::LineStore store(dir);
    // Input is capped at 4096 bytes because every position of the text runs every motion and both
    // searches.
    const std::string_view input(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
    const size_t nul = input.find('\0');
    // Inputs without a NUL carry no text, so they are skipped.
    if (nul == std::string_view::npos) return 0;
    const qdx::Pattern pattern(input.substr(0, nul));

    Text t{store, {}};
    std::string_view rest = input.substr(nul + 1);
    for (;;) {
        const size_t lf = rest.find('\n');
        // Splitting at LF always yields at least one line: text without LF is one line, and a
        // trailing LF adds an empty last line.
        t.lines.emplace_back(rest.substr(0, lf));
        if (lf == std::string_view::npos) break;
        rest.remove_prefix(lf + 1);
    }
    store.reset();
    for (const std::string& l : t.lines) {
        std::string_view v = l;
        // Each line is appended at the current end, building the store in the same order as
        // t.lines.
        store.insertRecorded(store.count(), &v, 1);
    }
    // Clearing the log afterwards keeps the building of the text out of the undo history.
    store.undoLog().clear(true);

    bool anyLineMatches = false;
    for (const std::string& l : t.lines) {
        int length = 0;
        // Set when some line matches from column 0; then the wrapping search from any position
        // must find a match.
        anyLineMatches = anyLineMatches || pattern.find(l, 0, length) >= 0;
    }
    for (int32_t line = 0; line < static_cast<int32_t>(t.lines.size()); ++line) {
        // Columns run to the line length inclusive, so the position past each line's end is tested
        // too.
        for (int32_t col = 0; col <= static_cast<int32_t>(t.lines[static_cast<size_t>(line)].size()); ++col) {
            checkMotions(t, TextPos(col, line));
            checkSearch(t, pattern, anyLineMatches, TextPos(col, line));
        }
    }
    return 0;
}
