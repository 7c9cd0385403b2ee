/*
 * Makes and checks private folders: a real folder, not a link, owned by the given user and closed
 * to all others. Checks return a reason, empty when they pass.
 */
#include "platform/private_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace qdx {

std::string checkPrivateDir(const std::string& dir, uid_t uid) {
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return std::string("cannot examine it: ") + std::strerror(errno);
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != uid) return "it belongs to user " + std::to_string(st.st_uid);
    // Any group or other bit fails; mode 0750 reports "(mode 0750)".
    if (st.st_mode & 077) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::string("other users have access to it (mode ") + mode + ")";
    }
    return {};
}

std::string preparePrivateDir(const std::string& dir, uid_t uid) {
    if (mkdir(dir.c_str(), 0700) == 0) {
        // The umask may have taken away the owner's own rights.
        if (chmod(dir.c_str(), 0700) != 0) return std::string("cannot set its mode: ") + std::strerror(errno);
    } else if (errno != EEXIST) {
        return std::string("cannot create it: ") + std::strerror(errno);
    }
    // An existing folder is checked, but its mode is never changed.
    return checkPrivateDir(dir, uid);
}

bool makeFolders(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    std::string parent = directoryOf(dir);
    // Parents come first, recursing up to a folder that exists; at "/", directoryOf returns the
    // path itself.
    if (parent != dir && !makeFolders(parent)) return false;
    if (mkdir(dir.c_str(), 0700) == 0) return true;
    // Another process making it meanwhile still counts as success.
    return errno == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace qdx
