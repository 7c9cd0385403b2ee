#pragma once
// A growable table of line records whose texts live in a TempFile. The file's lines and every yank
// buffer are LineTables. Limits are the callers' business, not the table's.
//
// The records' free room is kept as a gap at the place of the last insertion or deletion, so that
// lines inserted or deleted one after another at one place (typing line breaks) move only the records
// between the old and the new place, not everything behind them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "store/temp_file.h"

namespace qdx {

// Where a text lies in a TempFile; length 0 means no stored text.
struct Stretch {
    int64_t offset = -1;
    int32_t length = 0;
    bool empty() const { return length == 0; }
};

class LineTable {
public:
    static constexpr int32_t kGrowth = 500;

    // Throws std::bad_alloc when the records cannot be had.
    LineTable(TempFile& tempFile, int32_t initialCapacity);
    ~LineTable();
    LineTable(const LineTable&) = delete;
    LineTable& operator=(const LineTable&) = delete;

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    bool isEmpty() const { return count_ == 0; }
    TempFile& tempFile() const { return *file_; }

    std::string line(int32_t i) const;
    // Reads line i into `out`, reusing its storage.
    void readLine(int32_t i, std::string& out) const;
    // Line i's text, straight from the temporary file's read cache where it can be (see TempFile::view):
    // good until the next read or change of this table or any other sharing its TempFile. For scans over
    // many lines.
    std::string_view lineView(int32_t i, std::string& scratch) const {
        const Stretch s = at(i).stretch();
        return file_->view(s.offset, s.length, scratch);
    }
    int lineLength(int32_t i) const { return at(i).length; }
    bool isLineEmpty(int32_t i) const { return at(i).length == 0; }

    void appendLine(std::string_view text) { insertLine(count_, text); }
    void insertLine(int32_t i, std::string_view text);
    void deleteLine(int32_t i) { deleteLines(i, 1); }
    // Deletes n lines from i, releasing their texts, with one move of the records behind them.
    void deleteLines(int32_t i, int32_t n);
    void replaceLine(int32_t i, std::string_view text);
    void appendToLine(int32_t i, std::string_view text);
    // With releaseText every stretch is released; without, the whole TempFile is reset instead.
    void clear(bool releaseText);
    // Capacity becomes the larger of n and 1. Throws std::bad_alloc, leaving the table as it was.
    void setCapacity(int32_t n);
    // Makes room for n more records (growing by at least kGrowth).
    void reserveMore(int32_t n) {
        if (int64_t(count_) + n > capacity_) grow(n);
    }
    // Appends a record for a stretch; room must have been made with reserveMore.
    void appendStretch(Stretch s) {
        if (gapStart_ != count_) moveGap(count_);
        recs_[gapStart_++].set(s);
        ++count_;
        textBytes_ += s.length;
    }

    int64_t textBytes() const { return textBytes_; }
    // The size of the table's text written with `lineEndBytes` after every line.
    int64_t fileBytes(int lineEndBytes = 2) const { return textBytes_ + int64_t(lineEndBytes) * count_; }

    // Record-level access for operations that hand texts over between records of the same TempFile
    // without copying them (undo, deletions into the undo log).
    Stretch stretch(int32_t i) const { return at(i).stretch(); }
    void setStretch(int32_t i, Stretch s);
    // Inserts n records at i holding the given stretches, with one move of the records behind.
    void insertStretches(int32_t i, const Stretch* s, int32_t n);
    // Inserts n records without text at i, with one move of the records behind.
    void insertEmpty(int32_t i, int32_t n);
    // Removes n records from i without releasing their texts (their owner is elsewhere now).
    void removeRecords(int32_t i, int32_t n);
    // Moves the free room to just before record i, where insertions and deletions are expected next:
    // the first of them then moves no records.
    void placeRoomAt(int32_t i) { moveGap(std::clamp(i, 0, count_)); }

    // Exchanges the records of two tables; each keeps its TempFile (whose contents are swapped too).
    void swapRecords(LineTable& other);
    // Throws std::logic_error when a record is malformed or lies past the TempFile's end.
    void checkInvariants() const;

private:
    // 8 bytes: a 48-bit offset (a file near the line limit holds more than 2 GB of text) and the length.
    struct Record {
        uint32_t offLo;
        uint16_t offHi;
        uint16_t length;
        Stretch stretch() const {
            if (length == 0) return Stretch{};
            return Stretch{int64_t(offLo) | (int64_t(offHi) << 32), length};
        }
        void set(Stretch s) {
            length = static_cast<uint16_t>(s.length);
            offLo = s.length ? static_cast<uint32_t>(s.offset) : 0xFFFFFFFFu;
            offHi = s.length ? static_cast<uint16_t>(s.offset >> 32) : 0xFFFFu;
        }
    };
    struct FreeDeleter {
        void operator()(Record* p) const { std::free(p); }
    };

    void grow(int32_t extra);
    Stretch store(std::string_view text);
    // Record i, wherever the gap puts it.
    Record& at(int32_t i) { return recs_[i < gapStart_ ? i : i + (capacity_ - count_)]; }
    const Record& at(int32_t i) const { return recs_[i < gapStart_ ? i : i + (capacity_ - count_)]; }
    // Moves the gap to just before record `to`.
    void moveGap(int32_t to);

    TempFile* file_;
    std::unique_ptr<Record, FreeDeleter> recsOwner_;
    Record* recs_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    int32_t gapStart_ = 0;  // the gap holds capacity_ - count_ free records
    int64_t textBytes_ = 0;
};

// Writes `text` to a newly allocated stretch of `file`; an empty text gives no stretch. If the write
// fails the stretch is handed back and TempFileError passed on.
Stretch storeText(TempFile& file, std::string_view text);
// Reads a stretch into `out`.
void loadText(const TempFile& file, Stretch s, std::string& out);

}  // namespace qdx
