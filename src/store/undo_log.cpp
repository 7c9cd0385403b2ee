/*
 * Keeps undo records in a malloc'd array grown with realloc. Each record holds a line number, a
 * kind and a stretch of the shared TempFile holding the saved text. Records below hidden_ belong
 * to the previous step: rec() shifts public indexes past them, while end(), dropHidden, takeOver
 * and popBackTo use absolute positions. Text stretches go back to the TempFile when records are
 * cleared with releaseText, dropped as hidden, or overwritten in takeOver.
 */
#include "store/undo_log.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/fault.h"

namespace qdx {

UndoLog::UndoLog(TempFile& tempFile, int32_t capacity) : file_(&tempFile) {
    setCapacity(capacity);
}

UndoLog::~UndoLog() = default;

void UndoLog::setCapacity(int32_t n) {
    n = std::max<int32_t>(n, 1);
    if (n == capacity_) return;
    fault::checkAllocation();
    // On the first call recs_ is null, and realloc acts as malloc.
    void* p = std::realloc(recs_, sizeof(Record) * static_cast<size_t>(n));
    if (!p) throw std::bad_alloc();
    // realloc has already freed or kept the old block, so the owner releases it without freeing;
    // resetting directly would free that pointer again.
    recsOwner_.release();
    recs_ = static_cast<Record*>(p);
    recsOwner_.reset(recs_);
    capacity_ = n;
}

void UndoLog::ensureRoom(int32_t extra) {
    if (int64_t(count_) + extra <= capacity_) return;
    // As with the line table: a fixed step, but at least an eighth, so long steps stay linear.
    int64_t want = int64_t(capacity_) + std::max<int64_t>(kGrowth, capacity_ / 8);
    want = std::max<int64_t>(want, int64_t(count_) + extra);
    setCapacity(static_cast<int32_t>(std::min<int64_t>(want, INT32_MAX)));
}

void UndoLog::reserveMore(int32_t n) {
    ensureRoom(n);
}

void UndoLog::push(UndoKind kind, int32_t line, std::string_view text) {
    // Room comes before the text is stored, so a failed growth leaves no stretch without a record.
    ensureRoom(1);
    pushStretch(kind, line, storeText(*file_, text));
}

void UndoLog::pushStretch(UndoKind kind, int32_t line, Stretch text) {
    ensureRoom(1);
    Record& r = recs_[count_];
    r.line = line;
    r.set(kind, text);
    ++count_;
}

std::string UndoLog::text(int32_t i) const {
    std::string s;
    loadText(*file_, rec(i).stretch(), s);
    return s;
}

void UndoLog::clear(bool releaseText) {
    if (releaseText) {
        // Counts from 0, so the texts of hidden records are released too.
        for (int32_t i = 0; i < count_; ++i) {
            Stretch s = recs_[i].stretch();
            if (!s.empty()) file_->release(s.offset, s.length);
        }
    }
    count_ = 0;
    hidden_ = 0;
}

void UndoLog::takeOver(UndoLog& other) {
    if (other.count_ > capacity_ - hidden_) throw std::logic_error("more records to take over than shown");
    // The shown records are overwritten, so their texts are released first. Other's records keep
    // their texts, now owned here, which is why other is cleared without releasing.
    for (int32_t i = hidden_; i < count_; ++i) {
        const Stretch s = recs_[i].stretch();
        if (!s.empty()) file_->release(s.offset, s.length);
    }
    std::memcpy(recs_ + hidden_, other.recs_, sizeof(Record) * static_cast<size_t>(other.count_));
    count_ = hidden_ + other.count_;
    other.clear(false);
}

void UndoLog::swapRecords(UndoLog& other) {
    std::swap(recsOwner_, other.recsOwner_);
    std::swap(recs_, other.recs_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
    std::swap(hidden_, other.hidden_);
}

void UndoLog::dropHidden() {
    if (hidden_ == 0) return;
    for (int32_t i = 0; i < hidden_; ++i) {
        const Stretch s = recs_[i].stretch();
        if (!s.empty()) file_->release(s.offset, s.length);
    }
    // The shown records slide to the front and absolute positions restart at 0.
    std::memmove(recs_, recs_ + hidden_, sizeof(Record) * static_cast<size_t>(count_ - hidden_));
    count_ -= hidden_;
    hidden_ = 0;
}

void UndoLog::checkInvariants() const {
    if (count_ < 0 || count_ > capacity_) throw std::logic_error("undo log count out of range");
    if (hidden_ < 0 || hidden_ > count_) throw std::logic_error("hidden undo records out of range");
    for (int32_t i = 0; i < count_; ++i) {
        const Record& r = recs_[i];
        // The kind field has two bits; value 3 names no UndoKind.
        if ((r.kindLen >> 14) > 2) throw std::logic_error("undo record of unknown kind");
        if (r.line < 0) throw std::logic_error("undo record before the first line");
        Stretch s = r.stretch();
        if (!s.empty() && (s.offset < 0 || s.offset + s.length > file_->endOffset()))
            throw std::logic_error("undo text past the end of the temporary file");
    }
}

}  // namespace qdx
