#pragma once
// What tells that a file on disk is still the one the editor read or wrote: its device, inode, size and
// modification time. Another program that rewrites the file, or replaces it by another, changes one of
// them.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace qdx {

struct FileIdentity {
    bool exists = false;  // false: there was no file at the path
    dev_t device = 0;
    ino_t inode = 0;
    int64_t size = 0;
    int64_t mtimeSec = 0;
    int64_t mtimeNsec = 0;

    static FileIdentity of(const struct stat& st);
    static FileIdentity absent() { return FileIdentity{}; }

    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.mtimeSec == b.mtimeSec && a.mtimeNsec == b.mtimeNsec;
    }
    friend bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }
};

enum class FileKind { none, regular, folder, other };
// What is at `path` (links followed): nothing, a regular file, a folder, or something else.
FileKind fileKindAt(const std::string& path);

// The file at `path` now (links followed); absent when there is none; nothing when that cannot be told.
std::optional<FileIdentity> identityAt(const std::string& path);

}  // namespace qdx
