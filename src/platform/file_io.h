#pragma once
// Small pieces of POSIX file work that saving, backups and the settings file share.

#include <cstddef>
#include <string>

namespace qdx {

// An open file descriptor, closed when it goes.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    void reset(int fd);
    // Closes now and tells whether that worked (a delayed write error shows here).
    bool close();

private:
    int fd_;
};

// Writes all `n` bytes, going on after interruptions. False on any failure or a write that stops.
bool writeAll(int fd, const char* p, size_t n);
// Copies everything in `from`, from its start, to where `to` stands.
bool copyFile(int from, int to);
// Makes the names in `folder` (a rename, a new or removed file) reach the disk.
void syncFolder(const std::string& folder);

}  // namespace qdx
