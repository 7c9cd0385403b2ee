// Writing a LineStore over a file: only into regular files we may write, never leaving the old text
// destroyed by a failure or a crash.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <vector>

#include "platform/backups.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "store/line_store.h"

namespace qdx {
namespace {

// Writes the text to an open file; false when a write failed.
using WriteText = std::function<bool(int fd)>;

// The file a save must replace: links are followed, so that saving through a link changes the file
// it points to, not the link.
std::string saveTarget(const std::string& name) {
    std::string path = absolutePath(name);
    if (char* real = realpath(path.c_str(), nullptr)) {
        std::string r(real);
        std::free(real);
        return r;
    }
    // A dangling link: follow it by hand to the file that will be created.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char buf[PATH_MAX];
        ssize_t n = readlink(path.c_str(), buf, sizeof buf);
        if (n <= 0) break;
        std::string to(buf, static_cast<size_t>(n));
        path = absolutePath(to[0] == '/' ? to : directoryOf(path) + "/" + to);
    }
    return path;
}

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The start of the names of our new files beside `target`: ".qdx-" and 16 hex digits of a hash of the
// file's name, then "-" and six random characters. Short enough for any name, and it tells the
// leftovers of one file's saves from another's.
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

// Removes new files beside `target` that saves of it killed midway left behind: named as ours (or as
// earlier versions named them), regular, ours, with one link, and not locked by a save running now.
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

// A new file beside `target`, locked while the save runs; -1 when the folder refuses it.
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

// The new file takes the old one's owner, group and mode. The mode comes last: changing the group
// clears the set-user-ID and set-group-ID bits.
void takeOwnershipAndMode(int fd, const struct stat* old) {
    if (!old) {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        return;
    }
    if (old->st_gid != getegid() && fchown(fd, old->st_uid, old->st_gid) != 0) {
        // Not a member of the file's group: the new file keeps ours.
    }
    fchmod(fd, old->st_mode & 07777);
}

// The new text goes to a new file beside the old one, reaches the disk, and then takes the old one's
// place by rename, so a failed save never destroys what was there.
bool replaceByRename(const std::string& target, const struct stat* old, const WriteText& writeText,
                     FileIdentity& written) {
    const std::string folder = directoryOf(target);
    removeLeftovers(folder, target);
    std::string temp;
    FileHandle out(createBeside(folder, target, temp));
    if (out.get() < 0) return false;
    bool ok = false;
    try {
        ok = writeText(out.get());
    } catch (...) {
        unlink(temp.c_str());
        throw;
    }
    struct stat st;
    if (ok) {
        takeOwnershipAndMode(out.get(), old);
        ok = fsync(out.get()) == 0 && fstat(out.get(), &st) == 0;
    }
    ok = out.close() && ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    written = FileIdentity::of(st);
    return true;
}

// Opens `target` again, making sure it is still the regular file `old` describes.
int reopenSame(const std::string& target, int flags, const struct stat& old) {
    int fd = ::open(target.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 &&
        (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != old.st_dev || st.st_ino != old.st_ino)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Where a rename would change more than the text (other hard links, another owner, a folder we cannot
// write), the file is written in place, after its old text went to a backup that outlives a crash. A
// failure puts the old text back from the backup; the backup goes only once the file holds a whole text.
bool writeInPlace(const std::string& target, const struct stat& old, const WriteText& writeText,
                  FileIdentity& written) {
    FileHandle in(reopenSame(target, O_RDONLY, old));
    if (in.get() < 0) return false;
    SaveBackup backup;
    if (!backup.make(target, in.get())) return false;
    FileHandle out(reopenSame(target, O_WRONLY, old));
    if (out.get() < 0 || ftruncate(out.get(), 0) != 0) {
        backup.discard();
        return false;
    }
    bool ok = false;
    std::exception_ptr failure;
    try {
        ok = writeText(out.get()) && fsync(out.get()) == 0;
    } catch (...) {
        failure = std::current_exception();
    }
    bool restored = false;
    if (!ok) {
        restored = ftruncate(out.get(), 0) == 0 && lseek(out.get(), 0, SEEK_SET) == 0 &&
                   copyFile(backup.fd(), out.get()) && fsync(out.get()) == 0;
    }
    struct stat st;
    ok = ok && fstat(out.get(), &st) == 0;
    ok = out.close() && ok;
    if (ok || restored) backup.discard();  // otherwise the backup is all that is left of the old text
    if (failure) std::rethrow_exception(failure);
    if (ok) written = FileIdentity::of(st);
    return ok;
}

}  // namespace

// Only a regular file we may write is saved over, whatever way the save would write it; anything else
// at the path (a folder, a device, a pipe) is refused without being opened for writing.
bool LineStore::save(const std::string& name, bool force) {
    if (!modified && !force) return true;

    const std::string target = saveTarget(name);
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return false;
    const bool replaceable = !exists || (st.st_nlink == 1 && st.st_uid == geteuid() &&
                                         access(directoryOf(target).c_str(), W_OK) == 0);
    const WriteText writeText = [this](int fd) { return writeFile(fd); };
    FileIdentity written;
    const bool ok = replaceable ? replaceByRename(target, exists ? &st : nullptr, writeText, written)
                                : writeInPlace(target, st, writeText, written);
    if (!ok) return false;
    modified = false;
    fileState = FileState::readWrite;
    diskIdentity = written;
    return true;
}

}  // namespace qdx
