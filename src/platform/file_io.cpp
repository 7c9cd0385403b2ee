/*
 * The descriptor owner and the write, copy and folder-sync helpers, each going on after EINTR and
 * partial transfers.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace qdx {

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

void FileHandle::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool FileHandle::close() {
    int fd = fd_;
    // Cleared before closing, so the destructor never closes this number again, even when close
    // fails.
    fd_ = -1;
    return ::close(fd) == 0;
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        // A write of zero bytes would loop forever, so it counts as a failure.
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool copyFile(int from, int to) {
    static constexpr size_t kCopy = 1 << 16;
    std::unique_ptr<char[]> buf(new char[kCopy]);
    // Rewinds `from`, so a descriptor already read from still copies whole.
    if (lseek(from, 0, SEEK_SET) != 0) return false;
    for (;;) {
        ssize_t r = ::read(from, buf.get(), kCopy);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) return true;
        if (!writeAll(to, buf.get(), static_cast<size_t>(r))) return false;
    }
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

}  // namespace qdx
