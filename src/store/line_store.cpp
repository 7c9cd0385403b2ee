/*
 * Keeps the lines and their undo log in step. Every text lives in one temporary file shared by the
 * line table and the undo log. The recorded primitives write new texts with storeTexts, push undo
 * records that take over the stretches of replaced or deleted lines, change the line table and
 * shift the marks. A Transaction saves the undo log's end, its hidden count, the marks and
 * `modified`; rollback replays the records written since then through takeBack. undo() turns the
 * whole log into its inverse in a fresh UndoLog. checkInvariants verifies that lines, undo records
 * and free extents never claim the same byte.
 */
#include "store/line_store.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qdx {

LineStore::LineStore(TempDir& dir)
    : dir_(dir), lines_(tempFile_, kInitialLines), undo_(tempFile_, kInitialUndo) {
    tempFileName_ = dir_.createFile();
    // If the open fails, the file just created is removed before the exception goes on, because no
    // destructor runs for a constructor that throws.
    try {
        tempFile_.open(tempFileName_);
    } catch (...) {
        removeFile(tempFileName_);
        throw;
    }
    // An empty text gets no stretch from storeText, so this first line writes nothing to the file.
    lines_.appendLine({});
    unsetMarks();
}

LineStore::~LineStore() {
    tempFile_.close();
    removeFile(tempFileName_);
}

void LineStore::reset() {
    // lines_.clear(false) resets the shared temporary file, which takes the undo records' texts
    // with it; unlike emptyToOneLine, no line is added.
    lines_.clear(false);
    undo_.clear(false);
    fileState = FileState::newFile;
    modified = false;
    unsetMarks();
}

void LineStore::unsetMarks() {
    marks.fill(TextPos::unset());
}

void LineStore::emptyToOneLine() {
    // Unlike reset, this keeps the file state, `modified` and the marks, and it leaves one empty
    // line.
    undo_.clear(false);
    lines_.clear(false);
    lines_.appendLine({});
}

void LineStore::marksDeleted(int32_t first, int32_t last) {
    for (TextPos& m : marks) {
        if (m.line == -1) continue;
        if (m.line >= first && m.line <= last) {
            m = TextPos::unset();
        } else if (m.line > last) {
            m.line -= last - first + 1;
        }
    }
}

void LineStore::marksInserted(int32_t first, int32_t last) {
    if (last < first) return;
    for (TextPos& m : marks) {
        if (m.line != -1 && m.line >= first) m.line += last - first + 1;
    }
}

// Hiding rather than releasing the previous step's records lets a rollback restore them through
// setHidden; a commit later drops them.
void LineStore::startUndoStep() {
    if (groupUndo) return;
    if (transactions_ > 0) {
        undo_.hideAll();
    } else {
        undo_.clear(true);
    }
}

// The saved end of the undo log and the hidden count are what rollback returns the log to.
LineStore::Transaction::Transaction(LineStore& store)
    : store_(store),
      undoEnd_(store.undo_.end()),
      undoHidden_(store.undo_.hiddenCount()),
      marks_(store.marks),
      modified_(store.modified) {
    ++store_.transactions_;
}

// An uncommitted transaction is taken back here; after commit or rollback, open_ is false and this
// does nothing.
LineStore::Transaction::~Transaction() {
    rollback();
}

void LineStore::Transaction::close() {
    open_ = false;
    --store_.transactions_;
}

// An inner commit keeps the hidden records, so an enclosing rollback can still restore the
// previous step; only the outermost commit drops them.
void LineStore::Transaction::commit() {
    if (!open_) return;
    close();
    if (store_.transactions_ == 0) store_.undo_.dropHidden();
}

void LineStore::Transaction::rollback() noexcept {
    if (!open_) return;
    close();
    // The lines are restored from the newer records first, and only then is the old hidden count
    // set back, which brings back a step that startUndoStep hid.
    store_.takeBack(undoEnd_);
    store_.undo_.setHidden(undoHidden_);
    store_.marks = marks_;
    store_.modified = modified_;
}

// Pops the records past undoEnd, newest first. A replacement gives the line its old stretch back
// and releases the newer text. An insertion releases the line's text and removes its record. A
// deletion returns its stretch as a line.
void LineStore::takeBack(int32_t undoEnd) noexcept {
    auto release = [this](Stretch s) {
        if (!s.empty()) tempFile_.release(s.offset, s.length);
    };
    undo_.popBackTo(undoEnd, [&](UndoKind kind, int32_t line, Stretch old) {
        switch (kind) {
            case UndoKind::replaced: {
                const Stretch now = lines_.stretch(line);
                lines_.setStretch(line, old);
                release(now);
                break;
            }
            case UndoKind::inserted:
                release(lines_.stretch(line));
                lines_.removeRecords(line, 1);
                break;
            case UndoKind::deleted:
                // The deletion left the record's room behind: this needs no memory.
                lines_.insertStretches(line, &old, 1);
                break;
        }
    });
}

void LineStore::replaceRecorded(int32_t line, std::string_view text) {
    // Room in the log is reserved and the new text written before the line or the log changes, so
    // a failure in either step leaves both untouched.
    undo_.reserveMore(1);
    const Stretch fresh = storeText(tempFile_, text);
    // The old text is not copied: the undo record takes over its stretch.
    undo_.pushStretch(UndoKind::replaced, line, lines_.stretch(line));
    lines_.setStretch(line, fresh);
}

void LineStore::insertRecorded(int32_t at, const std::string_view* texts, int32_t n) {
    if (n <= 0) return;
    // Room in both tables is reserved and every text written before the first record is pushed, so
    // the steps that can fail all come first.
    undo_.reserveMore(n);
    lines_.reserveMore(n);
    std::vector<Stretch> stretches(static_cast<size_t>(n));
    storeTexts(tempFile_, texts, n, stretches.data());
    for (int32_t k = 0; k < n; ++k)
        undo_.push(UndoKind::inserted, at + k);
    lines_.insertStretches(at, stretches.data(), n);
    marksInserted(at, at + n - 1);
}

void LineStore::deleteRecorded(int32_t first, int32_t n) {
    if (n <= 0) return;
    undo_.reserveMore(n);
    // Each record is pushed with line `first`, because each single deletion happens at that same
    // place. Deleting 2 lines from 4 pushes (deleted, 4, text of 4) and then (deleted, 4, text of
    // 5).
    for (int32_t k = 0; k < n; ++k)
        undo_.pushStretch(UndoKind::deleted, first, lines_.stretch(first + k));
    lines_.removeRecords(first, n);
    marksDeleted(first, first + n - 1);
}

void LineStore::replaceRecorded(const int32_t* lines, const std::string_view* texts, int32_t n) {
    if (n <= 0) return;
    undo_.reserveMore(n);
    std::vector<Stretch> fresh(static_cast<size_t>(n));
    storeTexts(tempFile_, texts, n, fresh.data());
    // Nothing below can fail. A line named twice hands its first new text on to the second record.
    for (int32_t k = 0; k < n; ++k) {
        undo_.pushStretch(UndoKind::replaced, lines[k], lines_.stretch(lines[k]));
        lines_.setStretch(lines[k], fresh[k]);
    }
}

void LineStore::insertRecorded(int32_t at, int32_t n, const TextSource& source) {
    if (n <= 0) return;
    constexpr int32_t kBatch = 16384;
    std::vector<std::string_view> views(static_cast<size_t>(std::min(n, kBatch)));
    std::vector<Stretch> fresh(views.size());
    undo_.reserveMore(n);
    // Empty records are inserted at once, so the table moves only once. They are then filled in
    // batches of at most 16384 texts.
    lines_.insertEmpty(at, n);
    int32_t done = 0;
    try {
        while (done < n) {
            const int32_t want = std::min(n - done, kBatch);
            const int32_t got = source(views.data(), want);
            // A source that gives no lines, or more than it was asked for, would leave records
            // empty or overrun the batch vectors, so it is treated as a failure.
            if (got <= 0 || got > want)
                throw std::logic_error("the text source gave the wrong number of lines");
            storeTexts(tempFile_, views.data(), got, fresh.data());
            for (int32_t k = 0; k < got; ++k)
                lines_.setStretch(at + done + k, fresh[static_cast<size_t>(k)]);
            done += got;
        }
    } catch (...) {
        // Only the first `done` lines hold stretches: a failing storeTexts has already handed back
        // its own batch. All n placeholder records go, and the undo log has not yet been touched.
        for (int32_t k = 0; k < done; ++k) {
            const Stretch s = lines_.stretch(at + k);
            if (!s.empty()) tempFile_.release(s.offset, s.length);
        }
        lines_.removeRecords(at, n);
        throw;
    }
    // The records are pushed only after every text is in place, so a failure above leaves the log
    // as it was.
    for (int32_t k = 0; k < n; ++k)
        undo_.push(UndoKind::inserted, at + k);
    marksInserted(at, at + n - 1);
}

void LineStore::recordUnchanged(int32_t line) {
    // The current text is pushed as the old text of a replacement, so undoing this record writes
    // the same text back.
    std::string text;
    lines_.readLine(line, text);
    undo_.push(UndoKind::replaced, line, text);
}

void LineStore::keepOneLine() {
    if (lines_.count() != 0) return;
    const std::string_view empty;
    // The empty line is recorded as an insertion, so undoing removes it before the deleted lines
    // come back.
    insertRecorded(0, &empty, 1);
}

// Undo walks the log backwards. Long steps are runs of records of one kind on one line or on
// neighbouring lines (deleting or putting many lines); each run is applied with one move of the line
// table. Texts are never copied: records and lines hand their stretches to each other.
bool LineStore::undo() {
    const int32_t n = undo_.count();
    if (n == 0) return false;

    // The inverse receives, in the order the single steps would have written them, the records
    // that take this undo back again; at the end it replaces the log.
    UndoLog inverse(tempFile_, n);
    // Only deletions that are put back add lines, so counting them lets one reservation cover the
    // whole walk.
    int32_t deletions = 0;
    for (int32_t i = 0; i < n; ++i)
        deletions += undo_.kind(i) == UndoKind::deleted;
    lines_.reserveMore(deletions);  // after this nothing below can fail

    int32_t i = n - 1;
    while (i >= 0) {
        const UndoKind kind = undo_.kind(i);
        const int32_t L = undo_.lineOf(i);
        // The stretches change hands: the line's current text goes to the inverse, and the
        // record's old text goes back to the line. dropStretch leaves the record without it, so
        // each text keeps a single owner.
        if (kind == UndoKind::replaced) {
            inverse.pushStretch(UndoKind::replaced, L, lines_.stretch(L));
            lines_.setStretch(L, undo_.stretch(i));
            undo_.dropStretch(i);
            --i;
            continue;
        }
        if (kind != UndoKind::inserted && kind != UndoKind::deleted) {
            --i;
            continue;
        }
        // Extend the run backwards: the same line, or lines that step by one.
        int32_t j = i;
        int step = 0;
        // deleteRecorded gives equal lines (step 0). Single deletions moving upward, logged as 5,
        // 4, 3, give step 1 when walked backwards. insertRecorded's ascending lines give step -1.
        // Any other first pair gives step 2, a run of one.
        if (j > 0 && undo_.kind(j - 1) == kind) {
            const int32_t d = undo_.lineOf(j - 1) - L;
            if (d == 0)
                step = 0;
            else if (kind == UndoKind::deleted && d == 1)
                step = 1;
            else if (kind == UndoKind::inserted && d == -1)
                step = -1;
            else
                step = 2;  // no run
            if (step != 2) {
                while (j > 0 && undo_.kind(j - 1) == kind && undo_.lineOf(j - 1) == undo_.lineOf(j) + step)
                    --j;
            }
        }
        const int32_t k = i - j + 1;
        if (kind == UndoKind::deleted) {
            // Records j..i put back: on one line they come back in log order; on descending lines
            // (j highest) the last record's text comes first.
            lines_.insertEmpty(L, k);
            for (int32_t m = 0; m < k; ++m) {
                const int32_t r = step == 0 ? j + m : i - m;
                lines_.setStretch(L + m, undo_.stretch(r));
                undo_.dropStretch(r);
            }
            for (int32_t m = 0; m < k; ++m)
                inverse.push(UndoKind::inserted, step == 0 ? L : L + m);
            marksInserted(L, L + k - 1);
        } else {
            // Records j..i were insertions on one line or on ascending lines (i highest): delete
            // the lines first..first+k-1, recording them in the order the single steps would.
            const int32_t first = step == 0 ? L : L - (k - 1);
            for (int32_t m = 0; m < k; ++m) {
                const int32_t line = step == 0 ? first + m : first + k - 1 - m;
                inverse.pushStretch(UndoKind::deleted, step == 0 ? first : line, lines_.stretch(line));
            }
            lines_.removeRecords(first, k);
            marksDeleted(first, first + k - 1);
        }
        // The walk goes on with the record just before the run.
        i = j - 1;
    }
    undo_.takeOver(inverse);
    // `modified` is set even when the undo brings the text back to its saved state.
    modified = true;
    return true;
}

void LineStore::checkInvariants() const {
    tempFile_.checkInvariants();
    lines_.checkInvariants();
    undo_.checkInvariants();
    if (lines_.count() > MAX_LINES) throw std::logic_error("more lines than the limit");
    if (undo_.count() > MAX_UNDO_RECORDS) throw std::logic_error("more undo records than the limit");
    // Every byte of the temporary file belongs to at most one owner: a line, an undo record or the
    // free list.
    std::vector<std::pair<int64_t, int64_t>> owned;
    for (int32_t i = 0; i < lines_.count(); ++i) {
        if (lines_.lineLength(i) > MAX_LINE_LENGTH) throw std::logic_error("line longer than the limit");
        const Stretch s = lines_.stretch(i);
        if (!s.empty()) owned.emplace_back(s.offset, s.offset + s.length);
    }
    for (int32_t i = 0; i < undo_.count(); ++i) {
        const Stretch s = undo_.stretch(i);
        if (!s.empty()) owned.emplace_back(s.offset, s.offset + s.length);
    }
    for (int i = 0; i < tempFile_.freeCount(); ++i) {
        const FreeExtent& e = tempFile_.freeExtent(i);
        owned.emplace_back(e.offset, e.offset + e.length);
    }
    // Once the ranges are sorted by start, any overlap shows between neighbours: [10,20) and
    // [15,18) fail, while [10,20) and [20,25) pass.
    std::sort(owned.begin(), owned.end());
    for (size_t i = 1; i < owned.size(); ++i) {
        if (owned[i].first < owned[i - 1].second) throw std::logic_error("two owners of one stretch");
    }
}

// Each non-empty text gets its own allocation. Allocations that follow each other end to end are
// gathered into one buffer of up to 1 << 20 bytes and written at once. For example, 5 bytes at 100
// and 3 at 105 go out as one write of 8 bytes at 100. An allocation elsewhere, or a full buffer,
// first flushes what was gathered. On failure, every stretch allocated so far is released, whether
// or not its bytes were written, and the exception goes on.
void storeTexts(TempFile& file, const std::string_view* texts, int32_t n, Stretch* out) {
    constexpr size_t kGather = 1 << 20;
    std::string gather;
    int64_t gatherAt = -1;
    int32_t done = 0;  // stretches allocated so far
    try {
        for (int32_t k = 0; k < n; ++k) {
            const std::string_view t = texts[k];
            if (t.empty()) {
                out[k] = Stretch{};
                ++done;
                continue;
            }
            const int len = static_cast<int>(t.size());
            const int64_t at = file.allocate(len);
            out[k] = Stretch{at, len};
            ++done;
            if (gatherAt < 0 || at != gatherAt + int64_t(gather.size()) ||
                gather.size() + t.size() > kGather) {
                if (!gather.empty()) file.write(gatherAt, gather.data(), gather.size());
                gather.clear();
                gatherAt = at;
            }
            gather.append(t);
        }
        if (!gather.empty()) file.write(gatherAt, gather.data(), gather.size());
    } catch (...) {
        for (int32_t k = done - 1; k >= 0; --k) {
            if (!out[k].empty()) file.release(out[k].offset, out[k].length);
        }
        throw;
    }
}

}  // namespace qdx
