#include "store/motions.h"

#include <algorithm>
#include <string>

#include "search/pattern.h"
#include "search/store_search.h"

namespace qdx {
namespace {

using CharClass = bool (*)(char);

// What continues a run that holds c: word characters after a word character, punctuation after anything
// else (so a blank continues nothing).
CharClass runClass(char c) {
    return isWordChar(c) ? isWordChar : isPunctuation;
}

// The store's lines as a motion walks over them, the current one held in memory.
class Walk {
public:
    explicit Walk(const LineStore& store) : store_(store) {}

    int32_t lastLine() const { return store_.count() - 1; }
    int length(int32_t line) const { return store_.lineLength(line); }
    char at(TextPos p) { return text(p.line)[static_cast<size_t>(p.column)]; }
    bool atEnd(TextPos p) const { return p.column >= length(p.line); }

    // False (changing nothing) for a line the store does not have; otherwise the column is clamped.
    bool normalize(TextPos& p) const {
        if (p.line < 0 || p.line > lastLine()) return false;
        p.column = std::clamp(p.column, 0, length(p.line));
        return true;
    }

    bool skipForward(TextPos& p);
    bool skipBackward(TextPos& p);
    // Moves right over the run that begins at p (a blank ends it at once).
    void overRun(TextPos& p);
    // Moves right over non-blanks.
    void overWord(TextPos& p);

private:
    const std::string& text(int32_t line) {
        if (line != cached_) {
            store_.readLine(line, text_);
            cached_ = line;
        }
        return text_;
    }

    const LineStore& store_;
    int32_t cached_ = -1;
    std::string text_;
};

bool Walk::skipForward(TextPos& p) {
    for (;;) {
        if (atEnd(p)) {
            if (p.line == lastLine()) return false;
            p = TextPos(0, p.line + 1);
        } else if (isBlank(at(p))) {
            ++p.column;
        } else {
            return true;
        }
    }
}

bool Walk::skipBackward(TextPos& p) {
    if (!atEnd(p) && !isBlank(at(p))) return true;
    --p.column;
    for (;;) {
        if (p.column < 0) {
            if (p.line == 0) {
                p.column = 0;
                return false;
            }
            --p.line;
            p.column = length(p.line) - 1;  // -1 for an empty line, which is skipped too
        } else if (isBlank(at(p))) {
            --p.column;
        } else {
            return true;
        }
    }
}

void Walk::overRun(TextPos& p) {
    const int n = length(p.line);
    if (p.column >= n) return;
    const auto same = runClass(at(p));
    while (p.column < n && same(at(p)))
        ++p.column;
}

void Walk::overWord(TextPos& p) {
    const int n = length(p.line);
    while (p.column < n && !isBlank(at(p)))
        ++p.column;
}

TextPos wordStartIn(Walk& w, TextPos p, bool stepBack) {
    if (stepBack) {
        if (p.column > 0) {
            --p.column;
        } else if (p.line == 0) {
            return TextPos(0, 0);
        } else {
            --p.line;
            p.column = w.length(p.line);
        }
        if (!w.skipBackward(p)) return p;
    } else {
        if (p.column == 0) return p;
        if (w.atEnd(p) && !w.skipBackward(p)) return p;
    }
    const char c = w.at(p);
    if (isBlank(c)) return TextPos(p.column + 1, p.line);
    const auto same = runClass(c);
    while (p.column > 0 && same(w.at(TextPos(p.column - 1, p.line))))
        --p.column;
    return p;
}

TextPos nextWordEndIn(Walk& w, TextPos p) {
    if (p.line == w.lastLine() && w.atEnd(p)) return p;
    if (w.atEnd(p)) {
        p = TextPos(0, p.line + 1);
    } else {
        ++p.column;
    }
    if (!w.skipForward(p)) return p;
    w.overRun(p);
    return p;
}

bool isDelimiter(char c) {
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == '<' || c == '>';
}

// The partner of a delimiter, and whether it lies ahead.
char partnerOf(char c, bool& forward) {
    forward = c == '(' || c == '[' || c == '{' || c == '<';
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case '<':
            return '>';
        default:
            return '<';
    }
}

const Pattern& sectionPattern() {
    static const Pattern pattern("^{");
    return pattern;
}

}  // namespace

SkipResult skipBlanks(const LineStore& store, TextPos pos, bool forward) {
    Walk w(store);
    if (!w.normalize(pos)) return {pos, false};
    const bool reached = forward ? w.skipForward(pos) : w.skipBackward(pos);
    return {pos, reached};
}

TextPos wordStart(const LineStore& store, TextPos pos, bool stepBack) {
    Walk w(store);
    if (!w.normalize(pos)) return pos;
    return wordStartIn(w, pos, stepBack);
}

TextPos bigWordStart(const LineStore& store, TextPos pos) {
    Walk w(store);
    if (!w.normalize(pos)) return pos;
    TextPos p = wordStartIn(w, pos, true);
    // Only a walk back that ran into the start of the file stops off a WORD: stay there, as b does.
    if (w.atEnd(p) || isBlank(w.at(p))) return p;
    while (p.column > 0 && !isBlank(w.at(p)))
        --p.column;
    if (p.column < w.length(p.line) - 1 && isBlank(w.at(p))) ++p.column;
    return p;
}

TextPos wordEnd(const LineStore& store, TextPos pos, bool skipBlanksAfter) {
    Walk w(store);
    if (!w.normalize(pos)) return pos;
    if (pos.column >= w.length(pos.line) - 1) {
        pos.column = w.length(pos.line);
    } else {
        w.overRun(pos);
    }
    if (skipBlanksAfter) w.skipForward(pos);
    return pos;
}

TextPos bigWordEnd(const LineStore& store, TextPos pos, bool skipBlanksAfter) {
    Walk w(store);
    if (!w.normalize(pos)) return pos;
    w.overWord(pos);
    if (skipBlanksAfter) w.skipForward(pos);
    return pos;
}

TextPos nextWordEnd(const LineStore& store, TextPos pos) {
    Walk w(store);
    if (!w.normalize(pos)) return pos;
    return nextWordEndIn(w, pos);
}

TextPos nextBigWordEnd(const LineStore& store, TextPos pos) {
    Walk w(store);
    if (!w.normalize(pos)) return pos;
    TextPos p = nextWordEndIn(w, pos);
    w.overWord(p);
    return p;
}

TextPos matchDelimiter(const LineStore& store, TextPos pos) {
    Walk w(store);
    if (!w.normalize(pos)) return TextPos::unset();
    const int n = w.length(pos.line);
    if (n == 0) return TextPos::unset();
    TextPos p(std::min(pos.column, n - 1), pos.line);
    if (!isDelimiter(w.at(p))) {
        if (p.column == 0) return TextPos::unset();
        --p.column;
        if (!isDelimiter(w.at(p))) return TextPos::unset();
    }
    const char self = w.at(p);
    bool forward = false;
    const char partner = partnerOf(self, forward);
    const int32_t last = w.lastLine();
    for (int depth = 1; depth > 0;) {
        if (forward) {
            if (p.line == last && p.column >= w.length(last) - 1) return TextPos::unset();
            ++p.column;
            if (w.atEnd(p) && !w.skipForward(p)) return TextPos::unset();
        } else {
            if (p.line == 0 && p.column == 0) return TextPos::unset();
            if (--p.column < 0) {
                --p.line;
                p.column = w.length(p.line);
                if (!w.skipBackward(p)) return TextPos::unset();
            }
        }
        const char c = w.at(p);
        if (c == self) ++depth;
        if (c == partner) --depth;
    }
    return p;
}

TextPos sectionForward(const LineStore& store, TextPos pos) {
    const int32_t last = store.count() - 1;
    if (pos.line < 0 || pos.line > last) return pos;
    TextPos p(0, std::min(pos.line + 1, last));
    int length = 0;
    if (findInStore(store, sectionPattern(), p, length, true, false)) return p;
    return TextPos(0, last);
}

TextPos sectionBackward(const LineStore& store, TextPos pos) {
    if (pos.line < 0 || pos.line >= store.count()) return pos;
    const int32_t line = std::max(pos.line - 1, 0);
    TextPos p(store.lineLength(line), line);
    int length = 0;
    // The backward search takes the last match in a line, and ^ anchors wherever a find starts, so in a
    // line opening with {{ it would stop on the second brace; the motion wants the line's start.
    if (findInStore(store, sectionPattern(), p, length, false, false)) return TextPos(0, p.line);
    return TextPos(0, 0);
}

}  // namespace qdx
