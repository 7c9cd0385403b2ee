/*
 * Moves file chunks through a ring of four buffers, from reads of the descriptor to writes into
 * the TempFile. Four counters, guarded by one mutex and woken through one condition variable,
 * follow each chunk as it is read, handed out, released and written; a chunk's slot is its number
 * modulo four. next() hands the caller the oldest chunk not yet handed out, release() lets the
 * thread write it, and finish() waits for all writes. Without a thread, slot 0 alone serves:
 * next() reads into it and release() writes it.
 */
#include "store/chunk_pipeline.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/fault.h"

namespace qdx {
namespace {
constexpr size_t kSlots = 4;
}

ChunkPipeline::ChunkPipeline(int fd, TempFile& file, size_t chunkSize)
    : fd_(fd), file_(file), chunkSize_(chunkSize), slots_(kSlots) {
    fault::checkAllocation();
    for (auto& s : slots_)
        s.data.reset(new char[chunkSize_]);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread: next() reads and release() writes at once.
    }
}

ChunkPipeline::~ChunkPipeline() {
    {
        // closing_ is set under the lock so that the thread's wait predicate cannot miss it
        // between checking and sleeping.
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool ChunkPipeline::readInto(Slot& s) {
    for (;;) {
        ssize_t got = ::read(fd_, s.data.get(), chunkSize_);
        // EINTR and EAGAIN retry the read, and any other error reports failure; a read of zero
        // bytes means end of file and leaves a slot of size 0.
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return false;
        s.size = static_cast<size_t>(got);
        s.offset = fileOffset_;
        fileOffset_ += got;
        return true;
    }
}

void ChunkPipeline::writeOut(const Slot& s) {
    file_.write(s.offset, s.data.get(), s.size);
}

void ChunkPipeline::rethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
}

ChunkPipeline::Next ChunkPipeline::next(Chunk& chunk) {
    if (!thread_.joinable()) {
        Slot& s = slots_[0];
        if (!readInto(s)) return Next::readFailed;
        if (s.size == 0) return Next::end;
        chunk = Chunk{s.data.get(), s.size, s.offset};
        return Next::chunk;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return readCount_ > handedCount_ || atEnd_ || readFailed_ || failure_; });
    rethrowFailure();
    if (readCount_ == handedCount_) return readFailed_ ? Next::readFailed : Next::end;
    const Slot& s = slots_[handedCount_ % kSlots];
    ++handedCount_;
    chunk = Chunk{s.data.get(), s.size, s.offset};
    return Next::chunk;
}

void ChunkPipeline::release() {
    if (!thread_.joinable()) {
        writeOut(slots_[0]);
        writtenEnd_ = slots_[0].offset + static_cast<int64_t>(slots_[0].size);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every chunk handed out counts as released; with one chunk at a time, that is the last
        // one.
        releasedCount_ = handedCount_;
    }
    changed_.notify_all();
}

int64_t ChunkPipeline::finish() {
    if (!thread_.joinable()) return writtenEnd_;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return writtenCount_ == releasedCount_ || failure_; });
    rethrowFailure();
    return writtenEnd_;
}

// The thread: writing frees slots, so it comes first; otherwise it reads ahead into free slots.
void ChunkPipeline::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The slots in use are those read but not yet written: with readCount_ 7 and writtenCount_
        // 3 all four are held, so reading waits for a write.
        changed_.wait(lock, [this] {
            return closing_ || writtenCount_ < releasedCount_ ||
                   (!atEnd_ && !readFailed_ && !failure_ && readCount_ - writtenCount_ < kSlots);
        });
        if (writtenCount_ < releasedCount_ && !failure_) {
            const Slot& s = slots_[writtenCount_ % kSlots];
            // The write runs without the lock so that next() and release() can proceed; the slot
            // is not refilled until writtenCount_ moves past it.
            lock.unlock();
            std::exception_ptr failed;
            try {
                writeOut(s);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            if (failed) {
                failure_ = failed;
            } else {
                ++writtenCount_;
                writtenEnd_ = s.offset + static_cast<int64_t>(s.size);
            }
        } else if (closing_) {
            return;
        } else if (!atEnd_ && !readFailed_ && !failure_ && readCount_ - writtenCount_ < kSlots) {
            Slot& s = slots_[readCount_ % kSlots];
            lock.unlock();
            const bool ok = readInto(s);
            lock.lock();
            if (!ok)
                readFailed_ = true;
            else if (s.size == 0)
                atEnd_ = true;
            else
                ++readCount_;
        } else {
            // A write failed: nothing more to do until closing.
            changed_.wait(lock, [this] { return closing_; });
            return;
        }
        changed_.notify_all();
    }
}

}  // namespace qdx
