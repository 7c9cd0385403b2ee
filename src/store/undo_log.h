#pragma once
// The records that take back the last change: one per line replaced, inserted or deleted, in the order
// the changes were made. Saved texts live in the same TempFile as the store's lines.
//
// While a change that may still fail is under way (LineStore::Transaction), the records of the step
// before it stay at the front, hidden: count() and the record accessors see only what came after them.
// They are dropped when the change succeeds and shown again when it is taken back.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "store/line_table.h"

namespace qdx {

enum class UndoKind : uint16_t { replaced = 0, inserted = 1, deleted = 2 };

class UndoLog {
public:
    static constexpr int32_t kGrowth = 100;

    // Throws std::bad_alloc when room for `capacity` records cannot be had.
    UndoLog(TempFile& tempFile, int32_t capacity);
    ~UndoLog();
    UndoLog(const UndoLog&) = delete;
    UndoLog& operator=(const UndoLog&) = delete;

    int32_t count() const { return count_ - hidden_; }
    int32_t capacity() const { return capacity_; }
    bool isEmpty() const { return count_ == hidden_; }
    TempFile& tempFile() const { return *file_; }

    // Appends a record; a non-empty text is written to a new stretch of the TempFile.
    void push(UndoKind kind, int32_t line, std::string_view text);
    void push(UndoKind kind, int32_t line) { pushStretch(kind, line, Stretch{}); }
    // Appends a record that takes over a stretch already in this log's TempFile.
    void pushStretch(UndoKind kind, int32_t line, Stretch text);

    UndoKind kind(int32_t i) const { return rec(i).kind(); }
    int32_t lineOf(int32_t i) const { return rec(i).line; }
    std::string text(int32_t i) const;
    Stretch stretch(int32_t i) const { return rec(i).stretch(); }
    // Record i no longer owns its text (it was handed over to a line).
    void dropStretch(int32_t i) { rec(i).set(rec(i).kind(), Stretch{}); }

    // With releaseText the saved texts, hidden ones included, are released first.
    void clear(bool releaseText);
    // Room for the larger of n and 1 records. Throws std::bad_alloc, leaving the log as it was.
    void setCapacity(int32_t n);
    // Makes room for n more records.
    void reserveMore(int32_t n);
    // The records shown become the content of `other`, whose texts now belong to this log; `other` is
    // emptied. It holds no more records than are shown, so this never fails.
    void takeOver(UndoLog& other);

    // Exchanges the records of two logs; each keeps its TempFile (whose contents are swapped too).
    void swapRecords(UndoLog& other);
    // ---- For LineStore::Transaction. Positions count hidden records too. ----
    int32_t end() const { return count_; }
    int32_t hiddenCount() const { return hidden_; }
    // Every record so far is hidden: a new step begins that may still be taken back.
    void hideAll() { hidden_ = count_; }
    void setHidden(int32_t n) { hidden_ = n; }
    // The hidden records go for good, their texts released.
    void dropHidden();
    // Hands the records from position `mark` on to `fn(kind, line, text)`, the last first, and removes
    // them; their texts belong to whatever `fn` gives them to.
    template <class Fn>
    void popBackTo(int32_t mark, Fn fn) {
        while (count_ > mark) {
            const Record& r = recs_[--count_];
            fn(r.kind(), r.line, r.stretch());
        }
        if (hidden_ > count_) hidden_ = count_;
    }

    void checkInvariants() const;

private:
    // 12 bytes: line, a 48-bit offset, and the kind in the top two bits of the length.
    struct Record {
        int32_t line;
        uint32_t offLo;
        uint16_t offHi;
        uint16_t kindLen;
        UndoKind kind() const { return static_cast<UndoKind>(kindLen >> 14); }
        Stretch stretch() const {
            const int len = kindLen & 0x3FFF;
            if (len == 0) return Stretch{};
            return Stretch{int64_t(offLo) | (int64_t(offHi) << 32), len};
        }
        void set(UndoKind k, Stretch s) {
            kindLen = static_cast<uint16_t>((uint16_t(k) << 14) | (s.length & 0x3FFF));
            offLo = s.length ? static_cast<uint32_t>(s.offset) : 0xFFFFFFFFu;
            offHi = s.length ? static_cast<uint16_t>(s.offset >> 32) : 0xFFFFu;
        }
    };
    struct FreeDeleter {
        void operator()(Record* p) const { std::free(p); }
    };
    void ensureRoom(int32_t extra);
    Record& rec(int32_t i) { return recs_[hidden_ + i]; }
    const Record& rec(int32_t i) const { return recs_[hidden_ + i]; }

    TempFile* file_;
    std::unique_ptr<Record, FreeDeleter> recsOwner_;
    Record* recs_ = nullptr;
    int32_t count_ = 0;  // hidden records included
    int32_t capacity_ = 0;
    int32_t hidden_ = 0;
};

}  // namespace qdx
