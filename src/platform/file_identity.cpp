#include "platform/file_identity.h"

#include <cerrno>

namespace qdx {

FileIdentity FileIdentity::of(const struct stat& st) {
    FileIdentity id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtimeSec = st.st_mtim.tv_sec;
    id.mtimeNsec = st.st_mtim.tv_nsec;
    return id;
}

std::optional<FileIdentity> identityAt(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return FileIdentity::of(st);
    if (errno == ENOENT || errno == ENOTDIR) return FileIdentity::absent();
    return std::nullopt;
}

}  // namespace qdx
