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
#include "platform/private_dir.h"

namespace qdx {
namespace {

constexpr const char* kLockName = "lock";
// A folder younger than this may belong to a run that has not taken its lock yet.
constexpr time_t kGraceSeconds = 10;

// A name mkdtemp or mkstemp gave us from the template "qdxXXXXXX".
bool isRunName(const char* name) {
    if (std::strncmp(name, "qdx", 3) != 0 || std::strlen(name) != 9) return false;
    for (const char* p = name + 3; *p; ++p) {
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))) return false;
    }
    return true;
}

// Removes a run's folder and the files in it: the folder is private to the run that made it, so
// everything in it is that run's. True when the folder went.
bool removeRunFolder(const std::string& dir) {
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
    return rmdir(dir.c_str()) == 0;
}

std::string makeRunFolder(const std::string& runs) {
    std::string templ = runs + "/qdxXXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        throw TempFileError("cannot create a temporary folder in " + runs + ": " + std::strerror(errno));
    }
    return buf.data();
}

}  // namespace

std::string TempDir::systemTempPath() {
    const char* t = std::getenv("TMPDIR");
    std::string p = (t && *t) ? t : "/tmp";
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string TempDir::runsFolder(const std::string& base) {
    return (base == "/" ? std::string() : base) + "/quendrix-" + std::to_string(geteuid());
}

TempDir& TempDir::process() {
    static TempDir dir(systemTempPath());
    return dir;
}

TempDir::TempDir(const std::string& base) {
    const std::string runs = runsFolder(base);
    const std::string why = preparePrivateDir(runs, geteuid());
    if (!why.empty())
        throw TempFileError("cannot create a temporary folder in " + base + ": " + runs + ": " + why);
    sweepStale(runs);
    path_ = makeRunFolder(runs);
    std::string lock = path_ + "/" + kLockName;
    lock_.reset(open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (lock_.get() < 0 || flock(lock_.get(), LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        lock_.reset(-1);
        removeRunFolder(path_);
        throw TempFileError("cannot lock the temporary folder " + path_ + ": " + std::strerror(err));
    }
}

// The lock goes after the folder, so that no sweep of another run takes the folder while it is removed.
TempDir::~TempDir() {
    removeRunFolder(path_);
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

int TempDir::sweepStale(const std::string& runs) {
    DIR* d = opendir(runs.c_str());
    if (!d) return 0;
    std::vector<std::string> candidates;
    while (dirent* e = readdir(d)) {
        if (isRunName(e->d_name)) candidates.push_back(runs + "/" + e->d_name);
    }
    closedir(d);

    int removed = 0;
    const time_t now = time(nullptr);
    for (const auto& dir : candidates) {
        struct stat st;
        // Only our own real folders: never follow a link.
        if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) continue;
        if (now - st.st_mtime < kGraceSeconds && now - st.st_ctime < kGraceSeconds) continue;
        std::string lock = dir + "/" + kLockName;
        FileHandle held(open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        if (held.get() >= 0) {
            const bool stale = flock(held.get(), LOCK_EX | LOCK_NB) == 0;
            removed += stale && removeRunFolder(dir);
        } else if (errno == ENOENT) {
            removed += removeRunFolder(dir);  // a run that died before it could take its lock
        }
    }
    return removed;
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

}  // namespace qdx
