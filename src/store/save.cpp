// Writing a LineStore over a file: only into regular files we may write, never leaving the old text
// destroyed by a failure or a crash.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <exception>

#include "platform/backups.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "store/line_store.h"

namespace qdx {
namespace {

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

// A new file gets what the user's umask leaves of read and write for everyone.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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
bool writeInPlace(const std::string& target, const struct stat& old, const FillFile& writeText,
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
    const FillFile writeText = [this](int fd) { return writeFile(fd); };
    FileIdentity written;
    const bool ok = replaceable
                        ? replaceFile(target, exists ? &st : nullptr, newFileMode(), writeText, written)
                        : writeInPlace(target, st, writeText, written);
    if (!ok) return false;
    modified = false;
    fileState = FileState::readWrite;
    diskIdentity = written;
    return true;
}

}  // namespace qdx
