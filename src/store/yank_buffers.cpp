#include "store/yank_buffers.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qdx {
namespace {

using Cause = FileEditorException::Cause;

[[noreturn]] void refuse(Cause cause) {
    throw FileEditorException(cause);
}

// A position on a line of the store, its column kept within the line.
TextPos within(const LineStore& store, TextPos p) {
    if (p.line < 0 || p.line >= store.count()) throw std::out_of_range("line out of range");
    p.column = std::clamp<int32_t>(p.column, 0, store.lineLength(p.line));
    return p;
}

void checkLine(const LineStore& store, int32_t line) {
    if (line < 0 || line >= store.count()) throw std::out_of_range("line out of range");
}

// Consecutive lines of a table, read a batch at a time into one arena. The views handed out stay valid
// until the next batch.
class LineBatches {
public:
    LineBatches(const LineTable& table, int32_t first, int32_t n)
        : table_(table), next_(first), end_(first + n) {}

    int32_t next(std::string_view* out, int32_t max) {
        arena_.clear();
        ends_.clear();
        while (static_cast<int32_t>(ends_.size()) < max && next_ < end_ &&
               (ends_.empty() || arena_.size() < kBytes)) {
            arena_.append(table_.lineView(next_++, scratch_));
            ends_.push_back(arena_.size());
        }
        size_t from = 0;
        for (size_t k = 0; k < ends_.size(); ++k) {
            out[k] = std::string_view(arena_).substr(from, ends_[k] - from);
            from = ends_[k];
        }
        return static_cast<int32_t>(ends_.size());
    }

private:
    static constexpr size_t kBytes = 1 << 20;
    const LineTable& table_;
    int32_t next_;
    int32_t end_;
    std::string arena_, scratch_;
    std::vector<size_t> ends_;
};

constexpr int32_t kBatch = 16384;

// Appends texts to a buffer with gathered writes.
void appendTexts(LineTable& table, const std::string_view* texts, int32_t n, std::vector<Stretch>& scratch) {
    if (n <= 0) return;
    table.reserveMore(n);
    scratch.resize(static_cast<size_t>(n));
    storeTexts(table.tempFile(), texts, n, scratch.data());
    for (int32_t k = 0; k < n; ++k)
        table.appendStretch(scratch[static_cast<size_t>(k)]);
}

}  // namespace

// A table filled for the clipboard, or filled from it, that lives for one operation.
class YankBuffers::Transient {
public:
    explicit Transient(YankBuffers& owner) : owner_(owner), table_(owner.file_, YankBuffer::kInitialLines) {
        ++owner_.transients_;
    }
    ~Transient() {
        --owner_.transients_;
        owner_.empty(table_);
    }
    Transient(const Transient&) = delete;
    Transient& operator=(const Transient&) = delete;

    LineTable& table() { return table_; }

private:
    YankBuffers& owner_;
    LineTable table_;
};

// Where the text of a deletion or a yank goes, decided before anything changes.
struct YankBuffers::Plan {
    int letter = -1;  // named buffer 0 to 25
    bool append = false;
    bool ring = false;
    bool clipboard = false;
};

// The tables a deletion or a yank fills, made ready without changing any buffer: a new table for each
// buffer that is to be replaced, and for a buffer appended to a note of how it ended. Until commit() the
// buffers are as they were; without it they stay so and the new texts are released.
class YankBuffers::Fill {
public:
    Fill(YankBuffers& owner, const Plan& plan, bool lineOp, int32_t n);
    ~Fill();
    Fill(const Fill&) = delete;
    Fill& operator=(const Fill&) = delete;

    // Every table that receives the text.
    const std::vector<LineTable*>& tables() const { return tables_; }
    // The first piece of a character range: a buffer appended to joins it to its last line.
    void addFirstPiece(std::string_view piece);
    // The buffer whose lines go to the clipboard, if any: a deletion's ring slot, else a buffer of its
    // own that is kept once the fill is.
    const YankBuffer* clipboardBuffer() const { return clipFrom_; }
    void commit();

private:
    YankBuffers& owner_;
    const Plan plan_;
    bool lineOp_;
    std::vector<LineTable*> tables_;
    // New tables for the ring slot, the named buffer and the clipboard.
    std::unique_ptr<YankBuffer> ring_, named_, clip_;
    const YankBuffer* clipFrom_ = nullptr;
    YankBuffer* appended_ = nullptr;  // a named buffer filled in place
    int32_t appendedCount_ = 0;
    bool appendedMode_ = false;
    bool removedFinal_ = false;  // its final empty line went
    Stretch joinedOld_;          // its last line's text before the first piece joined it
    bool joined_ = false;
    bool staged_ = true;  // the new tables are counted among the transients
};

YankBuffers::YankBuffers(Clipboard& clipboard, TempDir& dir) : clipboard_(clipboard), dir_(dir) {
    createBufferFile();
}

YankBuffers::~YankBuffers() {
    releaseBuffers();
}

void YankBuffers::createBufferFile() {
    releaseBuffers();
    const std::string name = dir_.createFile();
    try {
        file_.open(name);
    } catch (...) {
        removeFile(name);
        throw;
    }
    fileName_ = name;
}

void YankBuffers::releaseBuffers() {
    for (auto& b : named_)
        b.reset();
    for (auto& b : ring_)
        b.reset();
    clipKept_.reset();
    clipSource_ = nullptr;
    ringHead_ = 0;
    file_.close();
    if (!fileName_.empty()) removeFile(fileName_);
    fileName_.clear();
}

const YankBuffer* YankBuffers::named(char letter) const {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return nullptr;
    return named_[static_cast<size_t>(letter - 'a')].get();
}

const YankBuffer* YankBuffers::ringSlot(int slot) const {
    if (slot < 0 || slot >= kRing) return nullptr;
    return ring_[static_cast<size_t>(slot)].get();
}

bool YankBuffers::othersHoldText(const LineTable& table) const {
    if (transients_ > 0) return true;
    for (const auto& b : named_)
        if (b && &b->lines != &table && b->lines.textBytes() > 0) return true;
    for (const auto& b : ring_)
        if (b && &b->lines != &table && b->lines.textBytes() > 0) return true;
    return clipKept_ && &clipKept_->lines != &table && clipKept_->lines.textBytes() > 0;
}

void YankBuffers::forgetClipSource(const YankBuffer* gone) {
    if (clipSource_ == gone) clipSource_ = nullptr;
}

void YankBuffers::empty(LineTable& table) {
    if (table.isEmpty()) return;
    // The only table with texts in the file drops them all at once, and the file's space with them.
    table.clear(othersHoldText(table));
}

YankBuffers::Plan YankBuffers::plan(char name, bool deletion, bool toClipboard) const {
    Plan p;
    if (name >= 'A' && name <= 'Z') {
        p.append = true;
        name = static_cast<char>(name - 'A' + 'a');
    }
    if (name >= 'a' && name <= 'z') {
        p.letter = name - 'a';
    } else {
        p.clipboard = !deletion || toClipboard;
    }
    p.ring = deletion;
    return p;
}

void YankBuffers::checkRoom(const Plan& p, int32_t n, bool lineOp, size_t firstPiece) const {
    if (p.letter < 0) return;
    const YankBuffer* b = named_[static_cast<size_t>(p.letter)].get();
    if (!p.append || !b) return;  // an emptied buffer always has room
    int64_t have = b->lines.count();
    if (lineOp && b->lineMode && have > 0) --have;  // its final empty line goes
    if (have + n > MAX_LINES) refuse(FileEditorException::bufferFull);
    // Appended characters join the buffer's last line, which must stay a line the store can hold.
    if (!lineOp && have > 0 &&
        static_cast<size_t>(b->lines.lineLength(b->lines.count() - 1)) + firstPiece >
            static_cast<size_t>(MAX_LINE_LENGTH))
        refuse(FileEditorException::lineTooLong);
}

YankBuffers::Fill::Fill(YankBuffers& owner, const Plan& p, bool lineOp, int32_t n)
    : owner_(owner), plan_(p), lineOp_(lineOp) {
    // Counted as transients, the new tables keep empty() from resetting the file under them.
    ++owner_.transients_;
    const int32_t room = n + 1;  // the final empty line of line mode
    auto fresh = [&](std::unique_ptr<YankBuffer>& b) {
        b = std::make_unique<YankBuffer>(owner_.file_);
        b->lineMode = lineOp;
        b->lines.reserveMore(room);
        tables_.push_back(&b->lines);
    };
    if (p.ring) fresh(ring_);
    if (p.letter >= 0) {
        YankBuffer* b = owner_.named_[static_cast<size_t>(p.letter)].get();
        if (!p.append || !b) {
            fresh(named_);
        } else {
            appended_ = b;
            appendedCount_ = b->lines.count();
            appendedMode_ = b->lineMode;
            b->lines.reserveMore(room);
            if (lineOp && b->lineMode && !b->lines.isEmpty()) {
                b->lines.removeRecords(b->lines.count() - 1, 1);  // the final empty line has no text
                removedFinal_ = true;
            }
            tables_.push_back(&b->lines);
        }
    }
    // A deletion's ring slot gets the very lines the clipboard does.
    if (p.clipboard && !p.ring) fresh(clip_);
    if (p.clipboard) clipFrom_ = p.ring ? ring_.get() : clip_.get();
}

YankBuffers::Fill::~Fill() {
    if (!staged_) return;
    for (auto* b : {ring_.get(), named_.get(), clip_.get()})
        if (b) owner_.empty(b->lines);
    if (appended_) {
        LineTable& t = appended_->lines;
        const int32_t kept = appendedCount_ - (removedFinal_ ? 1 : 0);
        for (int32_t i = t.count() - 1; i >= kept; --i) {
            const Stretch s = t.stretch(i);
            if (!s.empty()) owner_.file_.release(s.offset, s.length);
            t.removeRecords(i, 1);
        }
        if (joined_) {
            const Stretch s = t.stretch(kept - 1);
            if (!s.empty()) owner_.file_.release(s.offset, s.length);
            t.setStretch(kept - 1, joinedOld_);
        }
        if (removedFinal_) t.appendStretch(Stretch{});  // its room is still there
        appended_->lineMode = appendedMode_;
    }
    --owner_.transients_;
}

void YankBuffers::Fill::addFirstPiece(std::string_view piece) {
    for (LineTable* table : tables_) {
        if (appended_ && table == &appended_->lines && !lineOp_ && table->count() > 0) {
            // Joined into a new text; the old one is released only when the fill is kept.
            std::string whole = table->line(table->count() - 1);
            whole.append(piece);
            const Stretch s = storeText(owner_.file_, whole);
            joinedOld_ = table->stretch(table->count() - 1);
            table->setStretch(table->count() - 1, s);
            joined_ = true;
        } else {
            table->appendLine(piece);
        }
    }
}

void YankBuffers::Fill::commit() {
    if (ring_) {
        owner_.ringHead_ = (owner_.ringHead_ + 1) % kRing;
        std::swap(owner_.ring_[static_cast<size_t>(owner_.ringHead_)], ring_);
    }
    if (named_) std::swap(owner_.named_[static_cast<size_t>(plan_.letter)], named_);
    if (clip_) std::swap(owner_.clipKept_, clip_);
    // What the slots held before now lies in ring_, named_ and clip_.
    staged_ = false;
    --owner_.transients_;
    for (auto* b : {ring_.get(), named_.get(), clip_.get()}) {
        if (!b) continue;
        owner_.forgetClipSource(b);
        owner_.empty(b->lines);
    }
    if (appended_) {
        if (joined_ && !joinedOld_.empty()) owner_.file_.release(joinedOld_.offset, joinedOld_.length);
        appended_->lineMode = lineOp_;
    }
}

void YankBuffers::appendLines(const LineStore& store, int32_t first, int32_t n, Fill& fill) {
    LineBatches batches(store.lines(), first, n);
    std::vector<std::string_view> views(static_cast<size_t>(std::min(n, kBatch)));
    std::vector<Stretch> scratch;
    for (int32_t done = 0; done < n;) {
        const int32_t got = batches.next(views.data(), std::min(n - done, kBatch));
        for (LineTable* table : fill.tables())
            appendTexts(*table, views.data(), got, scratch);
        done += got;
    }
}

void YankBuffers::appendPieces(const LineStore& store, TextPos s, TextPos t, Fill& fill) {
    std::string piece = store.line(s.line);
    if (s.line == t.line) {
        piece = piece.substr(static_cast<size_t>(s.column), static_cast<size_t>(t.column - s.column));
    } else {
        piece.erase(0, static_cast<size_t>(s.column));
    }
    fill.addFirstPiece(piece);
    if (s.line == t.line) return;
    appendLines(store, s.line + 1, t.line - s.line - 1, fill);
    piece = store.line(t.line);
    piece.resize(static_cast<size_t>(t.column));
    for (LineTable* table : fill.tables())
        table->appendLine(piece);
}

void YankBuffers::deleteText(LineStore& store, TextPos a, TextPos b, char name, bool toClipboard) {
    const TextPos s = within(store, std::min(a, b)), t = within(store, std::max(a, b));
    LineStore::Transaction change(store);
    store.modified = true;
    const Plan p = plan(name, true, toClipboard);
    store.startUndoStep();
    const int32_t n = t.line - s.line + 1;
    if (int64_t(store.undoLog().count()) + n + 10 > MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
    const int32_t firstEnd = s.line == t.line ? t.column : store.lineLength(s.line);
    checkRoom(p, n, false, static_cast<size_t>(firstEnd - s.column));
    if (n > 1 && store.lineLength(t.line) - t.column + s.column > MAX_LINE_LENGTH)
        refuse(FileEditorException::lineTooLong);
    store.undoLog().reserveMore(n + 10);

    Fill fill(*this, p, false, n);
    appendPieces(store, s, t, fill);
    if (n == 1) {
        std::string text = store.line(s.line);
        text.erase(static_cast<size_t>(s.column), static_cast<size_t>(t.column - s.column));
        store.replaceRecorded(s.line, text);
    } else {
        std::string text = store.line(s.line);
        if (static_cast<size_t>(s.column) < text.size()) {
            text.resize(static_cast<size_t>(s.column));
            store.replaceRecorded(s.line, text);
        }
        store.deleteRecorded(s.line + 1, n - 2);
        text = store.line(s.line + 1);
        store.replaceRecorded(s.line + 1, std::string_view(text).substr(static_cast<size_t>(t.column)));
        int32_t column = 0;
        // Cannot come out false: the length was checked above.
        store.joinLines(s.line, false, 0, column);
    }
    fill.commit();
    change.commit();
    if (fill.clipboardBuffer() && !(n == 1 && s.column == t.column)) copyToClipboard(*fill.clipboardBuffer());
}

void YankBuffers::deleteLines(LineStore& store, int32_t lineA, int32_t lineB, char name, bool toClipboard) {
    checkLine(store, lineA);
    checkLine(store, lineB);
    LineStore::Transaction change(store);
    store.modified = true;
    const Plan p = plan(name, true, toClipboard);
    const int32_t first = std::min(lineA, lineB), last = std::max(lineA, lineB);
    const int32_t n = last - first + 1;
    store.startUndoStep();
    // Deleting every line also records the empty line the store keeps.
    const int32_t records = n + (n == store.count() ? 1 : 0);
    if (int64_t(store.undoLog().count()) + records > MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
    checkRoom(p, n, true, 0);
    store.undoLog().reserveMore(records);

    Fill fill(*this, p, true, n);
    appendLines(store, first, n, fill);
    for (LineTable* table : fill.tables())
        table->appendLine({});
    store.deleteRecorded(first, n);
    store.keepOneLine();
    fill.commit();
    change.commit();
    if (fill.clipboardBuffer()) copyToClipboard(*fill.clipboardBuffer());
}

void YankBuffers::yankText(const LineStore& store, TextPos a, TextPos b, char name) {
    const TextPos s = within(store, std::min(a, b)), t = within(store, std::max(a, b));
    const Plan p = plan(name, false, false);
    const int32_t n = t.line - s.line + 1;
    const int32_t firstEnd = s.line == t.line ? t.column : store.lineLength(s.line);
    checkRoom(p, n, false, static_cast<size_t>(firstEnd - s.column));
    Fill fill(*this, p, false, n);
    appendPieces(store, s, t, fill);
    fill.commit();
    if (fill.clipboardBuffer() && !(n == 1 && s.column == t.column)) copyToClipboard(*fill.clipboardBuffer());
}

void YankBuffers::yankLines(const LineStore& store, int32_t lineA, int32_t lineB, char name) {
    checkLine(store, lineA);
    checkLine(store, lineB);
    const Plan p = plan(name, false, false);
    const int32_t first = std::min(lineA, lineB), last = std::max(lineA, lineB);
    const int32_t n = last - first + 1;
    checkRoom(p, n, true, 0);
    Fill fill(*this, p, true, n);
    appendLines(store, first, n, fill);
    for (LineTable* table : fill.tables())
        table->appendLine({});
    fill.commit();
    if (fill.clipboardBuffer()) copyToClipboard(*fill.clipboardBuffer());
}

const LineTable* YankBuffers::putSource(char name, std::unique_ptr<Transient>& split, bool& lineMode) {
    lineMode = false;
    auto fromText = [&](const std::string& text) {
        split = std::make_unique<Transient>(*this);
        textToLines(split->table(), text, true, FileEditorException::bufferFull);
        return &split->table();
    };
    if (name == kPrimarySelection) {
        const std::string text = clipboard_.selectionText();
        return text.empty() ? nullptr : fromText(text);
    }
    if (name == 0) {
        if (!clipboard_.canOpen() || !clipboard_.hasText()) return nullptr;
        const bool ours = lastClip_.valid && clipboard_.holdsOwnText();
        if (ours && clipSource_) {
            // Still our own text: the lines it was made of, without splitting it again.
            lineMode = lastClip_.lineMode;
            return &clipSource_->lines;
        }
        const std::string text = clipboard_.text();
        // Only text still ours, and still starting as ours did, keeps the mode it left in.
        if (ours && text.compare(0, kClipHead, lastClip_.head) == 0) lineMode = lastClip_.lineMode;
        return fromText(text);
    }
    const YankBuffer* b = name >= '1' && name <= '9' ? ringSlot(slotOfDigit(name)) : named(name);
    if (!b) return nullptr;
    lineMode = b->lineMode;
    return &b->lines;
}

TextPos YankBuffers::put(LineStore& store, char name, TextPos at, bool after, int32_t& lastLine) {
    checkLine(store, at.line);
    std::unique_ptr<Transient> split;
    bool lineMode = false;
    const LineTable* src = putSource(name, split, lineMode);
    if (!src) return TextPos::unset();
    const int32_t k = src->count();
    if (k == 0 || (lineMode && k < 2)) return TextPos::unset();

    const int32_t L = at.line;
    const int32_t C = std::clamp<int32_t>(at.column, 0, store.lineLength(L));
    LineStore::Transaction change(store);
    store.modified = true;
    store.startUndoStep();
    if (int64_t(store.count()) + k > MAX_LINES) refuse(FileEditorException::tooManyLines);
    // Whole lines push one record each, text at most two more than it has lines.
    const int64_t records = lineMode ? k - 1 : k == 1 ? 1 : int64_t(k) + 2;
    if (store.undoLog().count() + records > MAX_UNDO_RECORDS) refuse(FileEditorException::undoFull);
    store.undoLog().reserveMore(static_cast<int32_t>(records));

    if (lineMode) {
        const int32_t first = after ? L + 1 : L;
        LineBatches batches(*src, 0, k - 1);
        store.insertRecorded(first, k - 1,
                             [&](std::string_view* out, int32_t max) { return batches.next(out, max); });
        change.commit();
        lastLine = first + k - 2;
        return TextPos(LineStore::leadingBlanks(store.line(first)), first);
    }

    std::string text = store.line(L);
    if (k == 1) {
        const std::string piece = src->line(0);
        if (text.size() + piece.size() > static_cast<size_t>(MAX_LINE_LENGTH))
            refuse(FileEditorException::lineTooLong);
        text.insert(static_cast<size_t>(C), piece);
        store.replaceRecorded(L, text);
        change.commit();
        lastLine = L;
        return after ? TextPos(C, L) : TextPos(C + static_cast<int32_t>(piece.size()), L);
    }

    const std::string head = src->line(0), tail = src->line(k - 1);
    if (static_cast<size_t>(C) + head.size() > static_cast<size_t>(MAX_LINE_LENGTH) ||
        tail.size() + text.size() - static_cast<size_t>(C) > static_cast<size_t>(MAX_LINE_LENGTH))
        refuse(FileEditorException::lineTooLong);
    store.splitLine(L, C, false);
    store.replaceRecorded(L, text.substr(0, static_cast<size_t>(C)) + head);
    LineBatches middle(*src, 1, k - 2);
    store.insertRecorded(L + 1, k - 2,
                         [&](std::string_view* out, int32_t max) { return middle.next(out, max); });
    const int32_t last = L + k - 1;
    store.replaceRecorded(last, tail + text.substr(static_cast<size_t>(C)));
    change.commit();
    lastLine = last;
    return after ? TextPos(C, L) : TextPos(static_cast<int32_t>(tail.size()), last);
}

void YankBuffers::copyToClipboard(const YankBuffer& buffer) {
    std::string text;
    try {
        text = linesToText(buffer.lines, true);
    } catch (const std::bad_alloc&) {
        return;  // no room for the text: the clipboard keeps what it had
    }
    std::string head = text.substr(0, kClipHead);
    if (!clipboard_.setText(std::move(text))) return;
    lastClip_.valid = true;
    lastClip_.head = std::move(head);
    lastClip_.lineMode = buffer.lineMode;
    clipSource_ = &buffer;
}

std::string YankBuffers::linesToText(const LineTable& table, bool withoutFinalBreak) {
    std::string out;
    out.reserve(static_cast<size_t>(table.fileBytes(2)));
    std::string scratch;
    for (int32_t i = 0; i < table.count(); ++i) {
        if (i > 0) out += "\r\n";
        out += table.lineView(i, scratch);
    }
    if (!withoutFinalBreak) out += "\r\n";
    return out;
}

void YankBuffers::textToLines(LineTable& table, std::string_view text, bool addFinalEmpty, Cause cause) {
    text = text.substr(0, text.find('\0'));
    table.reserveMore(static_cast<int32_t>(std::min<size_t>(text.size() / 25, MAX_LINES)));
    std::vector<std::string_view> pending;
    std::vector<Stretch> scratch;
    auto flush = [&] {
        appendTexts(table, pending.data(), static_cast<int32_t>(pending.size()), scratch);
        pending.clear();
    };
    auto add = [&](std::string_view line) {
        if (int64_t(table.count()) + int64_t(pending.size()) >= MAX_LINES) {
            flush();
            refuse(cause);
        }
        if (line.size() > static_cast<size_t>(MAX_LINE_LENGTH)) {
            flush();
            refuse(FileEditorException::lineTooLong);
        }
        pending.push_back(line);
        if (pending.size() >= static_cast<size_t>(kBatch)) flush();
    };

    bool endsWithPair = false;
    size_t i = 0;
    for (;;) {
        const size_t cr = text.find('\r', i);
        add(text.substr(i, cr == std::string_view::npos ? std::string_view::npos : cr - i));
        if (cr == std::string_view::npos || cr + 1 == text.size()) break;
        i = cr + 1;
        // A CR alone ends a line too; only a LF right after it belongs to the line end.
        if (text[i] == '\n' && ++i == text.size()) {
            endsWithPair = true;
            break;
        }
    }
    if (endsWithPair && addFinalEmpty) add({});
    flush();
}

void YankBuffers::checkInvariants() const {
    file_.checkInvariants();
    std::vector<std::pair<int64_t, int64_t>> owned;
    auto checkBuffer = [&](const YankBuffer* b) {
        if (!b) return;
        b->lines.checkInvariants();
        if (&b->lines.tempFile() != &file_) throw std::logic_error("buffer outside the buffer file");
        for (int32_t i = 0; i < b->lines.count(); ++i) {
            if (b->lines.lineLength(i) > MAX_LINE_LENGTH)
                throw std::logic_error("buffer line longer than the limit");
            const Stretch s = b->lines.stretch(i);
            if (!s.empty()) owned.emplace_back(s.offset, s.offset + s.length);
        }
        if (b->lineMode && (b->lines.count() < 2 || !b->lines.isLineEmpty(b->lines.count() - 1)))
            throw std::logic_error("line-mode buffer without its final empty line");
    };
    for (const auto& b : named_)
        checkBuffer(b.get());
    for (const auto& b : ring_)
        checkBuffer(b.get());
    checkBuffer(clipKept_.get());
    bool sourceKept = !clipSource_ || clipSource_ == clipKept_.get();
    for (const auto& b : ring_)
        sourceKept = sourceKept || clipSource_ == b.get();
    if (!sourceKept) throw std::logic_error("the clipboard's lines in a buffer that is gone");
    for (int i = 0; i < file_.freeCount(); ++i) {
        const FreeExtent& e = file_.freeExtent(i);
        owned.emplace_back(e.offset, e.offset + e.length);
    }
    std::sort(owned.begin(), owned.end());
    for (size_t i = 1; i < owned.size(); ++i) {
        if (owned[i].first < owned[i - 1].second) throw std::logic_error("two owners of one stretch");
    }
}

}  // namespace qdx
