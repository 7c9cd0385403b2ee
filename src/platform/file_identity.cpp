/*
 * Builds FileIdentity values from stat results and tells what kind of file, if any, a path names.
 */
#include "platform/file_identity.h"

#include <cerrno>

namespace qdx {

FileIdentity FileIdentity::of(const struct stat& st) {
    FileIdentity id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    // Nanoseconds count too, so a rewrite within the same second can still change the identity.
    id.mtimeSec = st.st_mtim.tv_sec;
    id.mtimeNsec = st.st_mtim.tv_nsec;
    return id;
}

FileKind fileKindAt(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return FileKind::none;
    if (S_ISREG(st.st_mode)) return FileKind::regular;
    return S_ISDIR(st.st_mode) ? FileKind::folder : FileKind::other;
}

std::optional<FileIdentity> identityAt(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return FileIdentity::of(st);
    // Only a missing file or path component reads as absent; other failures, such as denied
    // access, give nothing.
    if (errno == ENOENT || errno == ENOTDIR) return FileIdentity::absent();
    return std::nullopt;
}

}  // namespace qdx
