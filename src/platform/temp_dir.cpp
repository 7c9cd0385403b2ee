#include "platform/temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/file_error.h"

namespace qdx {
namespace {

constexpr const char* kLockName = "lock";
// A folder younger than this may belong to a run that has not taken its lock yet.
constexpr time_t kGraceSeconds = 10;

void removeTree(const std::string& dir) {
    if (DIR* d = opendir(dir.c_str())) {
        std::vector<std::string> names;
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        }
        closedir(d);
        for (const auto& n : names)
            unlink((dir + "/" + n).c_str());
    }
    rmdir(dir.c_str());
}

}  // namespace

std::string TempDir::systemTempPath() {
    const char* t = std::getenv("TMPDIR");
    std::string p = (t && *t) ? t : "/tmp";
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

TempDir& TempDir::process() {
    static TempDir dir(systemTempPath());
    return dir;
}

TempDir::TempDir(const std::string& parent) {
    sweepStale(parent);
    std::string templ = parent + "/qdxXXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        throw TempFileError("cannot create a temporary folder in " + parent + ": " + std::strerror(errno));
    }
    path_ = buf.data();
    std::string lock = path_ + "/" + kLockName;
    lockFd_ = open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lockFd_ < 0 || flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (lockFd_ >= 0) close(lockFd_);
        removeTree(path_);
        throw TempFileError("cannot lock the temporary folder " + path_ + ": " + std::strerror(err));
    }
}

TempDir::~TempDir() {
    removeTree(path_);
    if (lockFd_ >= 0) close(lockFd_);
}

std::string TempDir::createFile() {
    std::string templ = path_ + "/qdxXXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
        throw TempFileError("cannot create a temporary file in " + path_ + ": " + std::strerror(errno));
    close(fd);
    return buf.data();
}

int TempDir::sweepStale(const std::string& parent) {
    DIR* d = opendir(parent.c_str());
    if (!d) return 0;
    std::vector<std::string> candidates;
    while (dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, "qdx", 3) == 0) candidates.push_back(parent + "/" + e->d_name);
    }
    closedir(d);

    int removed = 0;
    const time_t now = time(nullptr);
    for (const auto& dir : candidates) {
        struct stat st;
        // Only our own real folders: never follow a link planted by someone else.
        if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) continue;
        if (now - st.st_mtime < kGraceSeconds && now - st.st_ctime < kGraceSeconds) continue;
        std::string lock = dir + "/" + kLockName;
        int fd = open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            bool stale = flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (stale) removeTree(dir);
            close(fd);
            if (stale) ++removed;
        } else if (errno == ENOENT) {
            removeTree(dir);  // a run that died before it could take its lock
            ++removed;
        }
    }
    return removed;
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

}  // namespace qdx
