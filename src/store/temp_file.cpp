/*
 * Keeps a scratch file of byte stretches. allocate hands out offsets, first fit from a sorted list
 * of free extents or else at the end offset, and release merges stretches back into that list or
 * lowers the end. Reads go through four cached blocks of kBlockSize bytes, aligned to multiples of
 * that size: a block is loaded whole during a walk near the last read, and only a few pages
 * otherwise. Reads that straddle two blocks go straight to pread. Writes go to the file with
 * pwrite and then patch every cached block they overlap, so cached bytes match the file. reset
 * empties the free list and the cache and punches out the written space.
 */
#include "store/temp_file.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/fault.h"
#include "platform/file_error.h"

namespace qdx {
namespace {

// The message is `what`, the file name and, when errno is nonzero, the system's text for it;
// callers set errno to 0 before each system call so a stale value is never reported.
[[noreturn]] void fail(const std::string& what, const std::string& name) {
    throw TempFileError(what + " " + name +
                        (errno ? std::string(": ") + std::strerror(errno) : std::string()));
}

}  // namespace

TempFile::TempFile() = default;

TempFile::~TempFile() {
    close();
}

void TempFile::open(const std::string& name) {
    // Closing first releases any earlier descriptor and cache buffers, and keeps old free extents
    // from applying to the new file.
    close();
    errno = 0;
    // O_NOFOLLOW refuses a symbolic link at the name, and 0600 applies only when the file is
    // created. Without O_TRUNC existing bytes stay, but endOffset_ restarts at 0, so allocate
    // hands them out again.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail("cannot open the temporary file", name);
    fd_ = fd;
    name_ = name;
    freeCount_ = 0;
    endOffset_ = 0;
    // A failed free-list allocation is absorbed: free_ stays null, release then returns at once,
    // and allocate only grows at the end.
    try {
        fault::checkAllocation();
        free_.reset(new FreeExtent[kFreeListStep]);
        freeCapacity_ = kFreeListStep;
    } catch (const std::bad_alloc&) {
        free_.reset();
        freeCapacity_ = 0;
    }
}

// The cache is exchanged with the descriptor because its blocks hold bytes of that descriptor's
// file.
void TempFile::swap(TempFile& other) {
    std::swap(name_, other.name_);
    std::swap(fd_, other.fd_);
    std::swap(free_, other.free_);
    std::swap(freeCount_, other.freeCount_);
    std::swap(freeCapacity_, other.freeCapacity_);
    std::swap(endOffset_, other.endOffset_);
    std::swap(written_, other.written_);
    std::swap(cache_, other.cache_);
    std::swap(useClock_, other.useClock_);
    std::swap(recent_, other.recent_);
    std::swap(lastReadFrom_, other.lastReadFrom_);
    std::swap(lastReadTo_, other.lastReadTo_);
}

void TempFile::close() {
    // The cache buffers are freed, not just marked unused; fillBlock allocates them again on the
    // next read.
    free_.reset();
    freeCount_ = freeCapacity_ = 0;
    invalidateCache();
    for (auto& b : cache_)
        b.data.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int64_t TempFile::allocate(int length) {
    // Scans the sorted list and takes the first extent long enough, cutting from its front. With
    // extents {100,50} and {400,20}, allocate(30) returns 100 and leaves {130,20}. An exact fit
    // removes the extent, so no zero-length entry remains, which checkInvariants would reject.
    for (int i = 0; i < freeCount_; ++i) {
        FreeExtent& e = free_[i];
        if (e.length < length) continue;
        int64_t at = e.offset;
        if (e.length == length) {
            removeExtent(i);
        } else {
            e.offset += length;
            e.length = static_cast<uint16_t>(e.length - length);
        }
        return at;
    }
    // No extent fits, so the stretch goes at the end.
    int64_t at = endOffset_;
    endOffset_ += length;
    return at;
}

void TempFile::release(int64_t offset, int n) {
    if (!free_ || n <= 0) return;
    // A stretch ending at the end lowers it, and so can the last extent. With end 1000, last
    // extent {900,60} and release(960,40), the end becomes 960, which equals 900+60, so the extent
    // goes too and the end becomes 900.
    if (offset + n == endOffset_) {
        endOffset_ = offset;
        if (freeCount_ > 0) {
            const FreeExtent& last = free_[freeCount_ - 1];
            if (last.offset + last.length == endOffset_) {
                endOffset_ = last.offset;
                --freeCount_;
            }
        }
        return;
    }
    // First extent whose offset is not below `offset`.
    int i = static_cast<int>(std::lower_bound(free_.get(), free_.get() + freeCount_, offset,
                                              [](const FreeExtent& e, int64_t o) { return e.offset < o; }) -
                             free_.get());
    if (i > 0) {
        FreeExtent& before = free_[i - 1];
        // Joins the extent just before; the cap keeps the 16-bit length within kMaxExtent.
        if (before.offset + before.length == offset && before.length + n <= kMaxExtent) {
            before.length = static_cast<uint16_t>(before.length + n);
            if (i < freeCount_) {
                const FreeExtent& after = free_[i];
                // The grown extent may now reach the next one; if so, the two merge into one
                // entry.
                if (before.offset + before.length == after.offset &&
                    before.length + after.length <= kMaxExtent) {
                    before.length = static_cast<uint16_t>(before.length + after.length);
                    removeExtent(i);
                }
            }
            return;
        }
    }
    if (i < freeCount_) {
        FreeExtent& after = free_[i];
        // Joins the extent just after by moving its start back to `offset`.
        if (after.offset == offset + n && after.length + n <= kMaxExtent) {
            after.offset = offset;
            after.length = static_cast<uint16_t>(after.length + n);
            return;
        }
    }
    // Nothing adjacent could take it, so it becomes its own entry at sorted position i.
    insertExtent(i, offset, n);
}

void TempFile::removeExtent(int i) {
    // Shifts the entries after i down by one. FreeExtent holds only plain integers, so memmove is
    // valid.
    std::memmove(&free_[i], &free_[i + 1], sizeof(FreeExtent) * (freeCount_ - i - 1));
    --freeCount_;
}

bool TempFile::insertExtent(int i, int64_t offset, int length) {
    // A full list grows by kFreeListStep entries. If allocation fails, the list is left unchanged
    // and false is returned.
    if (freeCount_ == freeCapacity_) {
        // A stretch that cannot be recorded is dropped: its space is not reused until a reset.
        if (freeCapacity_ + kFreeListStep > kMaxFreeEntries) return false;
        try {
            fault::checkAllocation();
            std::unique_ptr<FreeExtent[]> grown(new FreeExtent[freeCapacity_ + kFreeListStep]);
            std::memcpy(grown.get(), free_.get(), sizeof(FreeExtent) * freeCount_);
            free_ = std::move(grown);
            freeCapacity_ += kFreeListStep;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // Opens a gap at i; with i == freeCount_ nothing moves and the extent is appended.
    std::memmove(&free_[i + 1], &free_[i], sizeof(FreeExtent) * (freeCount_ - i));
    free_[i] = FreeExtent{offset, static_cast<uint16_t>(length)};
    ++freeCount_;
    return true;
}

// After this every offset from 0 is reused. The cache must go because the punched range reads back
// as zeros, no longer the cached bytes.
void TempFile::reset() {
    freeCount_ = 0;
    endOffset_ = 0;
    // Nothing in the file is needed any more: give the disk space back.
    invalidateCache();
    // Nothing in the file is needed any more: give its disk space back. Punching a hole rather than
    // truncating matters on ext4, which flushes a file truncated to zero to disk when it is closed.
    if (fd_ >= 0 && written_ > 0) fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, written_);
    // Nothing below offset 0 holds data any more, so the next punch covers only newer writes.
    written_ = 0;
}

// Loops because pread may return fewer bytes than asked for, and retries on EINTR. A zero return
// means the file ended early; errno is 0 then, so the message carries no system text.
void TempFile::preadFully(int64_t offset, char* out, size_t length) const {
    while (length > 0) {
        errno = 0;
        ssize_t got = ::pread(fd_, out, length, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) fail("cannot read the temporary file", name_);
        out += got;
        offset += got;
        length -= static_cast<size_t>(got);
    }
}

// Tries the block used last, then every block. A block serves the request when it has the same
// start and its loaded range lo..valid covers need..needEnd. Otherwise it refills the block
// already assigned to this start, or else the one with the smallest lastUse.
const TempFile::CacheBlock& TempFile::loadBlock(int64_t start, int64_t need, int64_t needEnd) const {
    auto holds = [&](const CacheBlock& b) {
        return b.start == start && start + b.lo <= need && start + b.valid >= needEnd;
    };
    if (holds(cache_[recent_])) {
        cache_[recent_].lastUse = ++useClock_;
        return cache_[recent_];
    }
    CacheBlock* victim = &cache_[0];
    for (auto& b : cache_) {
        if (b.start == start) {
            if (holds(b)) {
                b.lastUse = ++useClock_;
                recent_ = static_cast<int>(&b - cache_);
                return b;
            }
            victim = &b;  // the block holds other bytes: read it again
            break;
        }
        if (b.lastUse < victim->lastUse) victim = &b;
    }
    // A read near the last one is a walk through the lines, forward or back: the whole block. Anywhere
    // else a few pages will do.
    const bool walking =
        lastReadFrom_ >= 0 && need >= lastReadFrom_ - kBlockSize && need <= lastReadTo_ + kBlockSize;
    const int from = static_cast<int>(need - start), to = static_cast<int>(needEnd - start);
    if (walking) {
        fillBlock(*victim, start, 0, kBlockSize);
    } else {
        // Rounds down and up to pages and adds a page after. Relative to start, from 10000 and to
        // 10100 load 8192 to 16384.
        fillBlock(*victim, start, from - from % kPage, std::min(kBlockSize, to - to % kPage + 2 * kPage));
    }
    // These are the bytes actually fetched; near the file's end valid can stop short of the
    // requested hi.
    lastReadFrom_ = start + victim->lo;
    lastReadTo_ = start + victim->valid;
    recent_ = static_cast<int>(victim - cache_);
    return *victim;
}

// start is -1 while reading, so a throw from fail leaves the block unused rather than claiming
// bytes it lacks. End of file stops the loop, and valid records how far it got.
void TempFile::fillBlock(CacheBlock& b, int64_t start, int lo, int hi) const {
    if (!b.data) b.data.reset(new char[kBlockSize]);
    b.start = -1;
    int got = 0;
    while (lo + got < hi) {
        errno = 0;
        ssize_t n =
            ::pread(fd_, b.data.get() + lo + got, static_cast<size_t>(hi - lo - got), start + lo + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot read the temporary file", name_);
        if (n == 0) break;
        got += static_cast<int>(n);
    }
    b.start = start;
    b.lo = lo;
    b.valid = lo + got;
    b.lastUse = ++useClock_;
}

const char* TempFile::cached(int64_t offset, int length) const {
    // Rounds down to a block boundary. Offset 131000 with length 200 gives blockStart 0 and end
    // 131200, past 131072, so the bytes straddle two blocks.
    const int64_t blockStart = offset - offset % kBlockSize;
    if (offset + length > blockStart + kBlockSize) return nullptr;  // straddles two blocks: rare
    const CacheBlock& b = loadBlock(blockStart, offset, offset + length);
    // The block ended at the file's end before the requested bytes did: a short read.
    if (b.start + b.valid < offset + length) {
        errno = 0;
        fail("short read from the temporary file", name_);
    }
    return b.data.get() + (offset - blockStart);
}

// Copies from the cache when the bytes lie in one block, else reads them directly.
void TempFile::read(int64_t offset, char* out, int length) const {
    if (length <= 0) return;
    if (const char* p = cached(offset, length)) {
        std::memcpy(out, p, static_cast<size_t>(length));
    } else {
        preadFully(offset, out, static_cast<size_t>(length));
    }
}

// The view may point into a cache buffer, which the next load can overwrite, or into scratch.
std::string_view TempFile::view(int64_t offset, int length, std::string& scratch) const {
    if (length <= 0) return {};
    if (const char* p = cached(offset, length)) return {p, static_cast<size_t>(length)};
    scratch.resize(static_cast<size_t>(length));
    preadFully(offset, scratch.data(), static_cast<size_t>(length));
    return scratch;
}

void TempFile::write(int64_t offset, const char* data, size_t length) {
    if (length == 0) return;
    const char* p = data;
    int64_t at = offset;
    size_t left = length;
    while (left > 0) {
        errno = 0;
        // When fault::writeFails() is true, this acts as a failed write with ENOSPC.
        ssize_t n = fault::writeFails() ? (errno = ENOSPC, -1) : ::pwrite(fd_, p, left, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The bytes that did land may sit under a cached block: forget the cache.
            invalidateCache();
            fail("cannot write the temporary file", name_);
        }
        p += n;
        at += n;
        left -= static_cast<size_t>(n);
    }
    const int64_t end = offset + static_cast<int64_t>(length);
    // written_ tracks the furthest byte written; reset punches up to it.
    written_ = std::max(written_, end);
    // New bytes are copied into each overlapping block, widening lo..valid only when they touch
    // it. With lo 4096 and valid 8192, a write to 8192..9000 makes valid 9000, while 12000..13000
    // drops the block.
    for (auto& b : cache_) {
        if (b.start < 0 || end <= b.start || offset >= b.start + kBlockSize) continue;
        const int64_t from = std::max(offset, b.start);
        const int64_t to = std::min(end, b.start + kBlockSize);
        if (from > b.start + b.valid || to < b.start + b.lo) {
            b.start = -1;  // would leave a gap of unread bytes in the block
            continue;
        }
        std::memcpy(b.data.get() + (from - b.start), data + (from - offset), static_cast<size_t>(to - from));
        b.lo = static_cast<int>(std::min<int64_t>(b.lo, from - b.start));
        b.valid = static_cast<int>(std::max<int64_t>(b.valid, to - b.start));
    }
}

// Buffers are kept, so fillBlock reuses them.
void TempFile::invalidateCache() {
    for (auto& b : cache_)
        b.start = -1;
}

void TempFile::checkInvariants() const {
    if (freeCount_ < 0 || freeCount_ > freeCapacity_) throw std::logic_error("free list count out of range");
    if (endOffset_ < 0) throw std::logic_error("negative end offset");
    int64_t prevEnd = -1;
    for (int i = 0; i < freeCount_; ++i) {
        const FreeExtent& e = free_[i];
        if (e.length < 1 || e.length > kMaxExtent) throw std::logic_error("free extent length out of range");
        // prevEnd allows touching extents but not overlapping ones.
        if (e.offset < 0 || e.offset < prevEnd)
            throw std::logic_error("free extents out of order or overlapping");
        prevEnd = e.offset + e.length;
        if (prevEnd > endOffset_) throw std::logic_error("free extent past the end offset");
    }
}

}  // namespace qdx
