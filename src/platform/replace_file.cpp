#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace qdx {
namespace {

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The start of the names of our new files beside `target`: ".qdx-" and 16 hex digits of a hash of the
// file's name, then "-" and six random characters. Short enough for any name, and it tells the
// leftovers of one file's replacements from another's.
std::string newFilePrefix(const std::string& target) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : baseName(target)) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, ".qdx-%016llx-", static_cast<unsigned long long>(h));
    return buf;
}

bool isLeftoverName(const std::string& name, const std::string& prefix, const std::string& oldStyle) {
    const size_t randomPart = 6;
    return (name.size() == prefix.size() + randomPart && name.compare(0, prefix.size(), prefix) == 0) ||
           (name.size() == oldStyle.size() + randomPart && name.compare(0, oldStyle.size(), oldStyle) == 0);
}

// Removes new files beside `target` that replacements of it killed midway left behind: named as ours
// (or as earlier versions named them), regular, ours, with one link, and not locked by a replacement
// running now.
void removeLeftovers(const std::string& folder, const std::string& target) {
    const std::string prefix = newFilePrefix(target);
    const std::string oldStyle = "." + baseName(target) + ".qdx-new-";
    std::vector<std::string> found;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            if (isLeftoverName(e->d_name, prefix, oldStyle)) found.push_back(folder + "/" + e->d_name);
        }
        closedir(d);
    }
    for (const std::string& path : found) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
            st.st_nlink != 1)
            continue;
        FileHandle f(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (f.get() >= 0 && flock(f.get(), LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
    }
}

// A new file beside `target`, locked while the replacement runs; -1 when the folder refuses it.
int createBeside(const std::string& folder, const std::string& target, std::string& made) {
    std::string templ = folder + "/" + newFilePrefix(target) + "XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    made = buf.data();
    flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

// The mode comes last: changing the group clears the set-user-ID and set-group-ID bits.
void takeOwnershipAndMode(int fd, const struct stat* old, mode_t newMode) {
    if (!old) {
        fchmod(fd, newMode);
        return;
    }
    if (old->st_gid != getegid() && fchown(fd, old->st_uid, old->st_gid) != 0) {
        // Not a member of the file's group: the new file keeps ours.
    }
    fchmod(fd, old->st_mode & 07777);
}

}  // namespace

bool replaceFile(const std::string& target, const struct stat* old, mode_t newMode, const FillFile& fill,
                 FileIdentity& written) {
    const std::string folder = directoryOf(target);
    removeLeftovers(folder, target);
    std::string temp;
    FileHandle out(createBeside(folder, target, temp));
    if (out.get() < 0) return false;
    bool ok = false;
    try {
        ok = fill(out.get());
    } catch (...) {
        unlink(temp.c_str());
        throw;
    }
    struct stat st;
    if (ok) {
        takeOwnershipAndMode(out.get(), old, newMode);
        ok = fsync(out.get()) == 0 && fstat(out.get(), &st) == 0;
    }
    ok = out.close() && ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);  // the rename itself reaches the disk with the folder
    written = FileIdentity::of(st);
    return true;
}

}  // namespace qdx
