#pragma once
// Copies a file into a TempFile chunk by chunk while the caller looks at each chunk: a thread of its own
// reads ahead and writes behind, so that reading, splitting into lines and writing the temporary file
// overlap. The caller may change a chunk's bytes before releasing it; the TempFile receives them as
// left, at the chunk's offset in the file. Works without the thread when none can be had.
// While it runs, nothing else may use the TempFile.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "store/temp_file.h"

namespace qdx {

class ChunkPipeline {
public:
    struct Chunk {
        char* data = nullptr;
        size_t size = 0;
        int64_t offset = 0;
    };
    enum class Next { chunk, end, readFailed };

    // Throws std::bad_alloc when its buffers cannot be had.
    ChunkPipeline(int fd, TempFile& file, size_t chunkSize);
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // The next chunk of the file. The one before must have been released. Throws TempFileError when
    // writing an earlier chunk failed.
    Next next(Chunk& chunk);
    // The caller is done with the chunk it got last: it goes to the TempFile.
    void release();
    // Waits until every released chunk is written, and returns the end of what was written.
    // Throws TempFileError when a write failed.
    int64_t finish();

private:
    struct Slot {
        std::unique_ptr<char[]> data;
        size_t size = 0;
        int64_t offset = 0;
    };
    void run();
    bool readInto(Slot& s);
    void writeOut(const Slot& s);
    void rethrowFailure();

    int fd_;
    TempFile& file_;
    size_t chunkSize_;
    std::vector<Slot> slots_;
    int64_t fileOffset_ = 0;  // where the next read starts
    // Chunks are numbered in file order: read < readCount, handed out < handedCount,
    // released < releasedCount, written < writtenCount.
    uint64_t readCount_ = 0, handedCount_ = 0, releasedCount_ = 0, writtenCount_ = 0;
    int64_t writtenEnd_ = 0;
    bool atEnd_ = false, readFailed_ = false, closing_ = false;
    std::exception_ptr failure_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace qdx
