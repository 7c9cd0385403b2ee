/*
 * Holds the line records in one realloc'ed array whose free room is a gap starting at gapStart_.
 * at() maps an index at or past the gap forward by the gap's size. Insertions move the gap to
 * their place and fill its first slots; removals move the gap there and widen it. Texts go to and
 * come from the shared TempFile through storeText and loadText. textBytes_ follows every record
 * change made through setStretch, removeRecords and appendStretch.
 */
#include "store/line_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/fault.h"

namespace qdx {

Stretch storeText(TempFile& file, std::string_view text) {
    if (text.empty()) return Stretch{};
    const int len = static_cast<int>(text.size());
    const int64_t at = file.allocate(len);
    try {
        file.write(at, text.data(), text.size());
    } catch (...) {
        file.release(at, len);
        throw;
    }
    return Stretch{at, len};
}

// For an empty stretch `out` is just resized to 0.
void loadText(const TempFile& file, Stretch s, std::string& out) {
    out.resize(static_cast<size_t>(s.length));
    if (s.length) file.read(s.offset, out.data(), s.length);
}

LineTable::LineTable(TempFile& tempFile, int32_t initialCapacity) : file_(&tempFile) {
    setCapacity(initialCapacity);
}

LineTable::~LineTable() = default;

std::string LineTable::line(int32_t i) const {
    std::string s;
    readLine(i, s);
    return s;
}

void LineTable::readLine(int32_t i, std::string& out) const {
    loadText(*file_, at(i).stretch(), out);
}

// With capacity 10, count 6 and the gap at 2, records 2..5 sit in slots 6..9. moveGap(4) copies
// slots 6..7 to 2..3, and at(4) then reaches slot 4 + 4 = 8.
void LineTable::moveGap(int32_t to) {
    const int32_t gap = capacity_ - count_;
    if (to < gapStart_) {
        std::memmove(recs_ + to + gap, recs_ + to, sizeof(Record) * static_cast<size_t>(gapStart_ - to));
    } else if (to > gapStart_) {
        std::memmove(recs_ + gapStart_, recs_ + gapStart_ + gap,
                     sizeof(Record) * static_cast<size_t>(to - gapStart_));
    }
    gapStart_ = to;
}

void LineTable::setCapacity(int32_t n) {
    n = std::max<int32_t>(n, 1);
    if (n == capacity_) return;
    fault::checkAllocation();
    // With the gap moved to the end, realloc keeps records 0..count-1 in place, and all room
    // gained is gap.
    moveGap(count_);  // the records lie together at the front, the room after them
    void* p = std::realloc(recs_, sizeof(Record) * static_cast<size_t>(n));
    // If realloc fails, the old block is untouched and still owned by recsOwner_; once it
    // succeeds, the old pointer is let go without a free, because realloc has already reused or
    // freed it.
    if (!p) throw std::bad_alloc();
    recsOwner_.release();
    recs_ = static_cast<Record*>(p);
    recsOwner_.reset(recs_);
    capacity_ = n;
}

void LineTable::grow(int32_t extra) {
    // Grow by the fixed step, but never by less than an eighth: adding a million lines one by one
    // must not copy the table thousands of times.
    int64_t want = int64_t(capacity_) + std::max<int64_t>(kGrowth, capacity_ / 8);
    // Capacity 500 grows to 1000 and capacity 8000 to 9000, but never to less than count plus
    // extra, and never past INT32_MAX.
    want = std::max<int64_t>(want, int64_t(count_) + extra);
    setCapacity(static_cast<int32_t>(std::min<int64_t>(want, INT32_MAX)));
}

Stretch LineTable::store(std::string_view text) {
    return storeText(*file_, text);
}

void LineTable::insertLine(int32_t i, std::string_view text) {
    reserveMore(1);
    Stretch s = store(text);
    insertStretches(i, &s, 1);
}

void LineTable::insertEmpty(int32_t i, int32_t n) {
    if (n <= 0) return;
    reserveMore(n);
    moveGap(i);
    // The records take the first n slots of the gap. Having no text, they leave textBytes_
    // unchanged.
    for (int32_t k = 0; k < n; ++k)
        recs_[i + k].set(Stretch{});
    gapStart_ += n;
    count_ += n;
}

void LineTable::insertStretches(int32_t i, const Stretch* s, int32_t n) {
    insertEmpty(i, n);
    for (int32_t k = 0; k < n; ++k)
        setStretch(i + k, s[k]);
}

void LineTable::removeRecords(int32_t i, int32_t n) {
    if (n <= 0) return;
    // The lengths are subtracted while at() still finds the records. After moveGap(i) they lie
    // just behind the gap, and lowering count_ turns them into gap.
    for (int32_t k = 0; k < n; ++k)
        textBytes_ -= at(i + k).length;
    moveGap(i);
    count_ -= n;  // the records after the gap become part of it
}

void LineTable::deleteLines(int32_t i, int32_t n) {
    // Each text is released before its record goes; an empty record holds no stretch to release.
    for (int32_t k = 0; k < n; ++k) {
        Stretch s = at(i + k).stretch();
        if (!s.empty()) file_->release(s.offset, s.length);
    }
    removeRecords(i, n);
}

void LineTable::setStretch(int32_t i, Stretch s) {
    Record& r = at(i);
    // Adding the difference keeps textBytes_ right whether the record had text or not, because an
    // empty record has length 0.
    textBytes_ += s.length - r.length;
    r.set(s);
}

void LineTable::replaceLine(int32_t i, std::string_view text) {
    const Stretch old = at(i).stretch();
    const int len = static_cast<int>(text.size());
    if (old.empty() && len == 0) return;
    // Equal lengths that are not zero reuse the stretch, since both zero returned above.
    if (old.length == len) {
        file_->write(old.offset, text.data(), text.size());  // same length: overwrite in place
        return;
    }
    // The record never points at unwritten space: the new text is written before the record changes.
    Stretch s = store(text);
    setStretch(i, s);
    if (!old.empty()) file_->release(old.offset, old.length);
}

void LineTable::appendToLine(int32_t i, std::string_view text) {
    if (text.empty()) return;
    std::string whole;
    readLine(i, whole);
    whole.append(text);
    // The old stretch cannot grow in place, so the joined text goes to a new stretch, and the old
    // one is released only after the record points at the new one.
    const Stretch old = at(i).stretch();
    Stretch s = store(whole);
    setStretch(i, s);
    if (!old.empty()) file_->release(old.offset, old.length);
}

void LineTable::clear(bool releaseText) {
    if (releaseText) {
        deleteLines(0, count_);
    } else {
        // The records are dropped by zeroing the count and the gap while the capacity stays; the
        // file's reset takes the place of releasing each stretch.
        count_ = 0;
        gapStart_ = 0;
        textBytes_ = 0;
        file_->reset();
    }
}

void LineTable::swapRecords(LineTable& other) {
    // file_ is not swapped: each table keeps its own TempFile.
    std::swap(recsOwner_, other.recsOwner_);
    std::swap(recs_, other.recs_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
    std::swap(gapStart_, other.gapStart_);
    std::swap(textBytes_, other.textBytes_);
}

void LineTable::checkInvariants() const {
    if (count_ < 0 || count_ > capacity_ || capacity_ < 1)
        throw std::logic_error("line table count out of range");
    if (gapStart_ < 0 || gapStart_ > count_) throw std::logic_error("line table gap out of range");
    int64_t bytes = 0;
    for (int32_t i = 0; i < count_; ++i) {
        Stretch s = at(i).stretch();
        if (s.empty()) continue;
        // A record reaching past the file's end would read bytes no one wrote.
        if (s.offset < 0 || s.offset + s.length > file_->endOffset())
            throw std::logic_error("line text past the end of the temporary file");
        bytes += s.length;
    }
    if (bytes != textBytes_) throw std::logic_error("text byte count out of step");
}

}  // namespace qdx
