#pragma once
// A temporary file that holds line texts, with a first-fit manager of its free space.
// Reads go through a small block cache so that walking lines in order costs one system call per
// block, not one per line; a read away from the last one fetches only a few pages around it, so that
// a single line costs little in a large file. Writes go straight to the file and keep the cache current.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qdx {

// A free stretch of the file. Extents never exceed kMaxExtent bytes.
struct FreeExtent {
    int64_t offset;
    uint16_t length;
};

class TempFile {
public:
    static constexpr int kMaxExtent = 32767;
    static constexpr int kFreeListStep = 100;
    // The free list's count is a 16-bit number: past this many entries released space is dropped.
    static constexpr int kMaxFreeEntries = 65500;

    TempFile();
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Opens `name` for reading and writing, creating it if needed, with an empty free list.
    // Throws TempFileError. Without memory for the free list the file still works but never reuses space.
    void open(const std::string& name);
    // Frees the free list and closes the file. Deleting the file is the owner's task.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // Exchanges the files, free lists and caches of two TempFiles; tables that use either keep using
    // the object, and so the other's file.
    void swap(TempFile& other);
    const std::string& name() const { return name_; }

    // Returns the offset of `length` free bytes (first fit, else at the end).
    int64_t allocate(int length);
    // Hands back a stretch returned by allocate.
    void release(int64_t offset, int length);
    // Everything in the file counts as free again (every text in it is being discarded).
    void reset();

    // Exactly `length` bytes at `offset`, or TempFileError.
    void read(int64_t offset, char* out, int length) const;
    // The same bytes without copying them where they lie in one cached block; otherwise they are read
    // into `scratch`. The view is good until the next read or write of this file.
    std::string_view view(int64_t offset, int length, std::string& scratch) const;
    void write(int64_t offset, const char* data, size_t length);

    int64_t endOffset() const { return endOffset_; }
    // Sets the end after texts were laid out without allocate (loading).
    void setEndOffset(int64_t end) { endOffset_ = end; }
    bool hasFreeList() const { return static_cast<bool>(free_); }
    int freeCount() const { return freeCount_; }
    int freeCapacity() const { return freeCapacity_; }
    const FreeExtent& freeExtent(int i) const { return free_[i]; }

    // Throws std::logic_error when the free list is out of order, overlaps or lies past the end.
    void checkInvariants() const;

private:
    // Holds the file's bytes from start + lo to start + valid, at their place in a block of kBlockSize.
    struct CacheBlock {
        int64_t start = -1;  // -1: unused
        int lo = 0;
        int valid = 0;
        uint64_t lastUse = 0;
        std::unique_ptr<char[]> data;
    };
    static constexpr int kCacheBlocks = 4;
    static constexpr int kBlockSize = 128 * 1024;
    static constexpr int kPage = 4096;

    void removeExtent(int i);
    bool insertExtent(int i, int64_t offset, int length);
    const CacheBlock& loadBlock(int64_t start, int64_t need, int64_t needEnd) const;
    // Reads the bytes from start + lo on into the block, up to start + hi or the file's end.
    void fillBlock(CacheBlock& b, int64_t start, int lo, int hi) const;
    // The bytes in the cache, or null when they straddle two blocks.
    const char* cached(int64_t offset, int length) const;
    void preadFully(int64_t offset, char* out, size_t length) const;
    void invalidateCache();

    std::string name_;
    int fd_ = -1;
    std::unique_ptr<FreeExtent[]> free_;
    int freeCount_ = 0;
    int freeCapacity_ = 0;
    int64_t endOffset_ = 0;
    int64_t written_ = 0;  // the end of the bytes ever written, for giving disk space back
    mutable CacheBlock cache_[kCacheBlocks];
    mutable uint64_t useClock_ = 0;
    mutable int recent_ = 0;  // the block used last: lines are mostly read in order
    // The bytes the last read from the file fetched; none at first.
    mutable int64_t lastReadFrom_ = -1, lastReadTo_ = -1;
};

}  // namespace qdx
