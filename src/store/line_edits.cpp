// The store operations that change lines in place, split, join, open, shift and substitute them.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "search/pattern.h"
#include "store/line_store.h"

namespace qdx {
namespace {

using Cause = FileEditorException::Cause;

[[noreturn]] void refuse(Cause cause) {
    throw FileEditorException(cause);
}

void checkLine(const LineStore& store, int32_t line) {
    if (line < 0 || line >= store.count()) throw std::out_of_range("line out of range");
}

int32_t trailingBlanks(std::string_view text) {
    int32_t n = 0;
    for (size_t i = text.size(); i > 0 && LineStore::isBlank(text[i - 1]); --i)
        ++n;
    return n;
}

// New texts of lines waiting to be written together. An operation that stops midway flushes them
// before its exception leaves, so that what it did stays recorded.
class PendingReplacements {
public:
    explicit PendingReplacements(LineStore& store) : store_(store) {}

    int32_t size() const { return static_cast<int32_t>(lines_.size()); }

    void add(int32_t line, std::string_view text) {
        lines_.push_back(line);
        arena_.append(text);
        ends_.push_back(arena_.size());
        if (lines_.size() >= kMaxLines || arena_.size() >= kMaxBytes) flush();
    }

    void flush() {
        if (lines_.empty()) return;
        views_.resize(lines_.size());
        size_t from = 0;
        for (size_t k = 0; k < lines_.size(); ++k) {
            views_[k] = std::string_view(arena_).substr(from, ends_[k] - from);
            from = ends_[k];
        }
        // The batch is used up even when the write fails: a failed batch changed nothing.
        struct Reset {
            PendingReplacements& p;
            ~Reset() {
                p.lines_.clear();
                p.ends_.clear();
                p.arena_.clear();
            }
        } reset{*this};
        store_.replaceRecorded(lines_.data(), views_.data(), size());
    }

private:
    static constexpr size_t kMaxLines = 16384;
    static constexpr size_t kMaxBytes = 4 << 20;

    LineStore& store_;
    std::vector<int32_t> lines_;
    std::vector<size_t> ends_;
    std::string arena_;
    std::vector<std::string_view> views_;
};

}  // namespace

int32_t LineStore::leadingBlanks(std::string_view text) {
    int32_t n = 0;
    while (static_cast<size_t>(n) < text.size() && isBlank(text[static_cast<size_t>(n)]))
        ++n;
    return n;
}

void LineStore::setLine(int32_t line, std::string_view text) {
    checkLine(*this, line);
    if (text.size() > static_cast<size_t>(MAX_LINE_LENGTH)) refuse(FileEditorException::lineTooLong);
    if (undo_.count() >= MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
    replaceRecorded(line, text);
    modified = true;
}

void LineStore::splitLine(int32_t line, int32_t column, bool autoIndent) {
    checkLine(*this, line);
    if (column < 0) throw std::out_of_range("column out of range");
    if (count() >= MAX_LINES) refuse(FileEditorException::tooManyLines);
    if (undo_.count() + 2 >= MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
    Transaction change(*this);
    modified = true;
    std::string s = lines_.line(line);
    std::string tail;
    if (static_cast<size_t>(column) < s.size()) {
        tail = s.substr(static_cast<size_t>(column));
        s.resize(static_cast<size_t>(column));
        replaceRecorded(line, s);
    }
    if (autoIndent) tail.insert(0, s, 0, static_cast<size_t>(leadingBlanks(s)));
    const std::string_view v = tail;
    insertRecorded(line + 1, &v, 1);
    change.commit();
}

bool LineStore::joinLines(int32_t line, bool viStyle, int32_t n, int32_t& column) {
    if (!viStyle) {
        if (line < 0 || line + 1 >= count()) throw std::out_of_range("no line to join with");
        // Too long is no refusal: the store counts as modified all the same.
        if (lineLength(line) + lineLength(line + 1) > MAX_LINE_LENGTH) {
            modified = true;
            return false;
        }
        if (undo_.count() + 2 > MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
        Transaction change(*this);
        modified = true;
        replaceRecorded(line, lines_.line(line) + lines_.line(line + 1));
        deleteRecorded(line + 1, 1);
        change.commit();
        return true;
    }

    checkLine(*this, line);
    if (n < 1 || int64_t(line) + n > count()) throw std::out_of_range("join past the last line");
    Transaction change(*this);
    modified = true;
    if (int64_t(undo_.count()) + n > MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
    startUndoStep();
    std::string cur = lines_.line(line), next;
    int32_t joined = 0;
    int32_t space = -1;
    for (int32_t k = 1; k < n; ++k) {
        if (cur.size() + static_cast<size_t>(lineLength(line + k)) > static_cast<size_t>(MAX_LINE_LENGTH))
            break;
        lines_.readLine(line + k, next);
        const size_t keep = cur.size() - static_cast<size_t>(trailingBlanks(cur));
        const size_t lead = static_cast<size_t>(leadingBlanks(next));
        // The joining space can make a line one character longer than the two lengths together.
        if (keep + 1 + (next.size() - lead) > static_cast<size_t>(MAX_LINE_LENGTH)) break;
        cur.resize(keep);
        cur += ' ';
        space = static_cast<int32_t>(cur.size()) - 1;
        cur.append(next, lead, std::string::npos);
        ++joined;
    }
    // The same records as joining one line at a time: the first line's old text, then each joined
    // line's text as it is deleted from below it.
    replaceRecorded(line, cur);
    deleteRecorded(line + 1, joined);
    change.commit();
    if (joined > 0) column = space;
    return joined == n - 1;
}

void LineStore::openLine(TextPos pos, char direction, bool autoIndent) {
    checkLine(*this, pos.line);
    if (count() >= MAX_LINES) refuse(FileEditorException::tooManyLines);
    Transaction change(*this);
    modified = true;
    startUndoStep();
    // Only possible while grouping: the one record must still fit.
    if (undo_.count() >= MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
    std::string indent;
    if (autoIndent) {
        lines_.readLine(pos.line, indent);
        indent.resize(static_cast<size_t>(leadingBlanks(indent)));
    }
    // Above: the new line takes the indentation of the line it pushes down, which is the same line.
    const std::string_view v = indent;
    insertRecorded(direction == 'F' ? pos.line + 1 : pos.line, &v, 1);
    change.commit();
}

namespace {

// A limit met midway stops an operation on purpose: what it did stays, with complete records, and is
// told with the limit's exception. Having done nothing, it leaves the previous undo step alone.
[[noreturn]] void stopMidway(LineStore::Transaction& change, PendingReplacements& pending,
                             const FileEditorException& limit) {
    pending.flush();
    if (change.changed()) change.commit();
    throw limit;
}

// Both shifts: `shift` changes the text of every line that has one, from the line of a to that of b. It
// may refuse midway; the lines changed before stay changed, with their records.
template <class Shift>
void shiftEachLine(LineStore& store, TextPos a, TextPos b, Shift shift) {
    checkLine(store, a.line);
    checkLine(store, b.line);
    LineStore::Transaction change(store);
    store.modified = true;
    store.startUndoStep();
    const int32_t first = std::min(a.line, b.line), last = std::max(a.line, b.line);
    if (int64_t(store.undoLog().count()) + (last - first + 1) > MAX_UNDO_RECORDS) {
        refuse(FileEditorException::undoFull);
    }
    PendingReplacements pending(store);
    std::string s;
    try {
        for (int32_t i = first; i <= last; ++i) {
            if (store.isLineEmpty(i)) continue;
            store.readLine(i, s);
            shift(s);
            pending.add(i, s);
        }
    } catch (const FileEditorException& limit) {
        stopMidway(change, pending, limit);
    }
    pending.flush();
    change.commit();
}

}  // namespace

void LineStore::shiftRight(TextPos a, TextPos b) {
    shiftEachLine(*this, a, b, [](std::string& s) {
        if (s.size() >= static_cast<size_t>(MAX_LINE_LENGTH)) refuse(FileEditorException::lineTooLong);
        s.insert(s.begin(), '\t');
    });
}

void LineStore::shiftLeft(TextPos a, TextPos b, int tabWidth) {
    shiftEachLine(*this, a, b, [tabWidth](std::string& s) {
        const size_t w = static_cast<size_t>(leadingBlanks(s));
        const size_t tab = s.find('\t');
        size_t cut;
        if (tab < w)
            cut = tab + 1;
        else if (tabWidth >= 0 && static_cast<size_t>(tabWidth) < w)
            cut = static_cast<size_t>(tabWidth);
        else
            cut = w;
        // A line without indentation is recorded and stored all the same.
        s.erase(0, cut);
    });
}

int32_t LineStore::substituteAll(const Pattern& pattern, std::string_view replacement) {
    Transaction change(*this);
    startUndoStep();
    const int32_t lineCount = count();
    int32_t total = 0;
    PendingReplacements pending(*this);
    std::string s, scratch;
    try {
        for (int32_t i = 0; i < lineCount; ++i) {
            int length = 0, consumed = 0;
            // Most lines hold no match: they are searched in the read cache and copied only when they do.
            int col = pattern.find(lines_.lineView(i, scratch), 0, length, consumed);
            if (col < 0) continue;
            lines_.readLine(i, s);
            size_t c = 0;
            bool behindMatch = false;
            for (; c < s.size() && col >= 0; col = pattern.find(s, static_cast<int>(c), length, consumed)) {
                const size_t at = static_cast<size_t>(col);
                // A match of nothing right behind a replaced match is that match's end, as in vim.
                if (consumed == 0 && behindMatch && at == c) {
                    ++c;
                    behindMatch = false;
                    continue;
                }
                if (undo_.count() + pending.size() >= MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
                // A match of nothing is reported as one character, which must not be replaced.
                const size_t matched = static_cast<size_t>(consumed);
                if (s.size() - matched + replacement.size() > static_cast<size_t>(MAX_LINE_LENGTH)) {
                    // The record of this replacement was due before the line turned out too long.
                    pending.flush();
                    recordUnchanged(i);
                    refuse(FileEditorException::lineTooLong);
                }
                s.replace(at, matched, replacement);
                pending.add(i, s);
                ++total;
                // ^ holds at every place a search starts: only the first is the line's start.
                if (pattern.anchored()) break;
                c = at + replacement.size() + (matched == 0 ? 1 : 0);
                behindMatch = matched > 0;
            }
        }
    } catch (const FileEditorException& limit) {
        if (total > 0) modified = true;
        stopMidway(change, pending, limit);
    }
    pending.flush();
    change.commit();
    if (total > 0) modified = true;
    return total;
}

}  // namespace qdx
