// The word and section motions, the character find, the matching delimiter, the marks and the
// searches.

#include <algorithm>
#include <string>

#include "store/motions.h"
#include "vi/motions.h"
#include "vi/vi_machine.h"

namespace qdx::vi {
namespace {

using Step = TextPos (*)(const LineStore& store, TextPos pos);

bool isBlank(const std::string& text) {
    return indentationLength(text) == text.size();
}

// `step` n times from the caret, each from where the last stopped. The steps stop moving at the ends
// of the text, so a count as large as 2,147,483,649 ends there rather than running on.
std::optional<TextPos> repeatStep(const Call& c, Step step, int64_t n) {
    if (!c.ed.commitLine()) return std::nullopt;
    TextPos pos = c.ed.caret;
    for (int64_t i = 0; i < n; ++i) {
        const TextPos next = step(c.ed.store, pos);
        if (next == pos) break;
        pos = next;
    }
    return pos;
}

MotionResult toPos(std::optional<TextPos> pos, bool remember = false) {
    if (!pos) return std::nullopt;
    MotionTarget t{pos->line, Column::at(pos->column)};
    t.remember = remember;
    return t;
}

// w and W with their two operator rules: under c the last step leaves the blanks after the word, and
// under d a word that ends its line takes the text up to that line's end only: neither the next line's
// indentation nor the blank lines the words passed over.
MotionResult wordsForward(const Call& c, Step skipping, Step staying) {
    const int64_t n = c.n();
    const PendingOperator op = c.vm.pendingOperator();
    std::optional<TextPos> end;
    if (op == PendingOperator::change) {
        end = repeatStep(c, skipping, n - 1);
        if (end) end = staying(c.ed.store, *end);
    } else {
        end = repeatStep(c, skipping, n);
    }
    if (end && op == PendingOperator::del && end->line != c.ed.caret.line &&
        end->column == static_cast<int32_t>(indentationLength(c.ed.textOf(end->line)))) {
        int32_t line = end->line - 1;
        while (line > c.ed.caret.line && isBlank(c.ed.textOf(line)))
            --line;
        end = TextPos(static_cast<int32_t>(c.ed.textOf(line).size()), line);
    }
    return toPos(end);
}

TextPos wordStep(const LineStore& s, TextPos p) {
    return qdx::wordEnd(s, p, true);
}
TextPos wordStepStaying(const LineStore& s, TextPos p) {
    return qdx::wordEnd(s, p, false);
}
TextPos bigWordStep(const LineStore& s, TextPos p) {
    return qdx::bigWordEnd(s, p, true);
}
TextPos bigWordStepStaying(const LineStore& s, TextPos p) {
    return qdx::bigWordEnd(s, p, false);
}
TextPos wordBackStep(const LineStore& s, TextPos p) {
    return qdx::wordStart(s, p, true);
}

}  // namespace

MotionResult wordForward(const Call& c) {
    return wordsForward(c, wordStep, wordStepStaying);
}

MotionResult bigWordForward(const Call& c) {
    return wordsForward(c, bigWordStep, bigWordStepStaying);
}

MotionResult wordBack(const Call& c) {
    return toPos(repeatStep(c, wordBackStep, c.n()));
}

MotionResult bigWordBack(const Call& c) {
    return toPos(repeatStep(c, qdx::bigWordStart, c.n()));
}

MotionResult wordEnd(const Call& c) {
    return toPos(repeatStep(c, qdx::nextWordEnd, c.n()));
}

MotionResult bigWordEnd(const Call& c) {
    return toPos(repeatStep(c, qdx::nextBigWordEnd, c.n()));
}

MotionResult sectionForward(const Call& c) {
    return toPos(repeatStep(c, qdx::sectionForward, c.n()), true);
}

MotionResult sectionBack(const Call& c) {
    return toPos(repeatStep(c, qdx::sectionBackward, c.n()), true);
}

namespace {

// The column the caret goes to for the n-th `ch` in `text` that the find command `command` reaches
// from `column`, or nothing. f and T land after the character, t and F before it; t and T do not
// count the character right next to the caret, which would leave the caret where it is.
std::optional<int32_t> findInLine(const std::string& text, int32_t column, char command, char ch, int64_t n) {
    const bool forward = command == 'f' || command == 't';
    const bool after = command == 'f' || command == 'T';
    int64_t i = column + (command == 't' ? 1 : 0) - (command == 'F' ? 1 : 0) - (command == 'T' ? 2 : 0);
    for (; i >= 0 && i < static_cast<int64_t>(text.size()); i += forward ? 1 : -1) {
        if (text[static_cast<size_t>(i)] == ch && --n == 0) return static_cast<int32_t>(after ? i + 1 : i);
    }
    return std::nullopt;
}

MotionResult findTarget(const Call& c, char command, char ch) {
    const std::optional<int32_t> column = findInLine(c.ed.lineText, c.ed.caret.column, command, ch, c.n());
    if (!column) return std::nullopt;
    MotionTarget t{c.ed.caret.line, Column::at(*column)};
    t.placeOnly = true;
    return t;
}

char reversed(char command) {
    switch (command) {
        case 'f':
            return 'F';
        case 'F':
            return 'f';
        case 't':
            return 'T';
        default:
            return 't';
    }
}

}  // namespace

bool findCharKey(const Call& c) {
    c.values().lastFindCommand = c.key;
    return true;
}

MotionResult findChar(const Call& c) {
    c.values().lastFindChar = c.key;
    return findTarget(c, c.values().lastFindCommand, c.key);
}

bool repeatFind(const Call& c) {
    const ViValues& v = c.values();
    if (v.lastFindCommand == 0 || v.lastFindChar == 0) return c.ed.refuse();
    const char command = c.key == ',' ? reversed(v.lastFindCommand) : v.lastFindCommand;
    const MotionResult target = findTarget(c, command, v.lastFindChar);
    if (target) c.ed.clearSelection();
    return c.vm.follow(target);
}

namespace {

// Under an operator, % on one line takes both delimiters and what lies between, as in vi; the caret
// (the range's end) may be on either delimiter or just after the closing one, so the start moves too.
TextPos bothDelimiters(const Call& c, TextPos partner) {
    const TextPos start = qdx::matchDelimiter(c.ed.store, partner);
    if (partner.line != c.ed.caret.line || start.line != partner.line) return partner;
    c.values().operatorStart = TextPos(std::min(start.column, partner.column), partner.line);
    return TextPos(std::max(start.column, partner.column) + 1, partner.line);
}

}  // namespace

bool matchDelimiter(const Call& c) {
    if (!c.ed.commitLine()) return false;
    const TextPos partner = qdx::matchDelimiter(c.ed.store, c.ed.caret);
    if (!partner.isSet()) return c.ed.refuse();
    c.ed.clearSelection();
    const TextPos end = c.vm.operatorPending() ? bothDelimiters(c, partner) : partner;
    if (!c.vm.follow(toPos(end))) return false;
    // Alone, % shows the delimiter it found selected.
    if (!c.vm.operatorPending()) c.ed.selectFrom(TextPos(partner.column + 1, partner.line));
    return true;
}

bool setMark(const Call& c) {
    if (c.key < 'a' || c.key > 'z') return c.ed.refuse();
    c.ed.store.marks[static_cast<size_t>(c.key - 'a')] = c.ed.caret;
    return true;
}

MotionResult jumpToMark(const Call& c) {
    size_t index;
    if (c.key >= 'a' && c.key <= 'z') {
        index = static_cast<size_t>(c.key - 'a');
    } else if (c.key == '\'' || c.key == '`') {
        index = LineStore::kPreviousContextMark;
    } else {
        return std::nullopt;
    }
    const TextPos mark = c.ed.store.marks[index];
    if (mark.line < 0 || mark.line > c.ed.lastLine()) return std::nullopt;
    // A mark past its line's end (the line became shorter) is gone to as its line only.
    const bool exact = c.argumentOf == PendingKind::jumpExact && mark.column >= 0 &&
                       mark.column <= static_cast<int32_t>(c.ed.textOf(mark.line).size());
    MotionTarget t{mark.line, exact ? Column::at(mark.column) : Column::firstNonBlank()};
    t.remember = true;
    return t;
}

bool search(const Call& c) {
    SearchState& state = c.ed.shared().search;
    if (c.key == '/' || c.key == '?') {
        // Cancelled is no refusal: nothing to beep about.
        if (!c.ed.searchDialog()) return false;
        state.forward = c.key == '/';
    }
    // The window's find tells the user what went wrong, and under an operator selects nothing.
    return c.ed.findInWindow(c.key == 'N' ? !state.forward : state.forward, state.pattern);
}

}  // namespace qdx::vi
