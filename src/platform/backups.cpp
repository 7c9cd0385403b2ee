#include "platform/backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/paths.h"
#include "platform/private_dir.h"

namespace qdx {
namespace {

constexpr const char kCopySuffix[] = ".bak";
constexpr const char kRecordSuffix[] = ".path";
// Room for the random part and the suffixes within a name's 255 bytes.
constexpr size_t kMaxStem = 100;
// A copy this young may belong to a save that has made it but not yet locked it.
constexpr time_t kGraceSeconds = 10;

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The file's name, cut to kMaxStem bytes without splitting a UTF-8 character.
std::string stemOf(const std::string& file) {
    std::string name = file.substr(file.rfind('/') + 1);
    if (name.size() <= kMaxStem) return name;
    size_t cut = kMaxStem;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

std::string recordFor(const std::string& copyPath) {
    return copyPath.substr(0, copyPath.size() - std::strlen(kCopySuffix)) + kRecordSuffix;
}

// The file a complete record names; empty when the record is missing or was cut short.
std::string readRecord(const std::string& path) {
    FileHandle in(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return {};
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(in.get(), buf, sizeof buf)) > 0 && text.size() < (1u << 20))
        text.append(buf, static_cast<size_t>(n));
    if (n != 0 || text.size() < 2 || text.back() != '\n') return {};
    text.pop_back();
    return text;
}

// Looks at one copy: an interrupted save's backup is added to `out`; a copy whose save never began
// writing goes with its record; a copy another run is saving with is left alone.
void examineCopy(const std::string& folder, const std::string& name, std::vector<InterruptedSave>& out) {
    const std::string copyPath = folder + "/" + name;
    struct stat st;
    if (lstat(copyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return;
    FileHandle copy(open(copyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (copy.get() < 0 || flock(copy.get(), LOCK_EX | LOCK_NB) != 0) return;
    const std::string record = recordFor(copyPath);
    const std::string file = readRecord(record);
    if (!file.empty()) {
        out.push_back({file, copyPath});
        return;
    }
    if (time(nullptr) - st.st_mtime < kGraceSeconds) return;
    unlink(record.c_str());
    unlink(copyPath.c_str());
}

}  // namespace

std::string backupFolder() {
    const std::string base = xdgFolder("XDG_STATE_HOME", ".local/state");
    return base.empty() ? base : base + "/quendrix/backup";
}

SaveBackup::SaveBackup(std::string folder) : folder_(std::move(folder)) {}

bool SaveBackup::make(const std::string& file, int fd) {
    if (folder_.empty() || !makeFolders(directoryOf(folder_)) ||
        !preparePrivateDir(folder_, geteuid()).empty())
        return false;
    std::string templ = folder_ + "/" + stemOf(file) + ".XXXXXX" + kCopySuffix;
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    copy_.reset(mkostemps(buf.data(), static_cast<int>(std::strlen(kCopySuffix)), O_CLOEXEC));
    if (copy_.get() < 0) return false;
    copyPath_ = buf.data();
    recordPath_ = recordFor(copyPath_);
    // Locked for as long as this save runs: another run's start-up must not take it for a leftover.
    const bool ok = flock(copy_.get(), LOCK_EX | LOCK_NB) == 0 && copyFile(fd, copy_.get()) &&
                    fsync(copy_.get()) == 0 && writeRecord(file);
    if (!ok) {
        discard();
        return false;
    }
    syncFolder(folder_);
    return true;
}

bool SaveBackup::writeRecord(const std::string& file) {
    FileHandle out(open(recordPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const std::string text = file + "\n";
    return out.get() >= 0 && writeAll(out.get(), text.data(), text.size()) && fsync(out.get()) == 0 &&
           out.close();
}

void SaveBackup::discard() {
    if (copyPath_.empty()) return;
    unlink(recordPath_.c_str());
    unlink(copyPath_.c_str());
    copyPath_.clear();
    copy_.reset(-1);
}

std::vector<InterruptedSave> interruptedSaves(const std::string& folder) {
    std::vector<InterruptedSave> out;
    if (folder.empty() || !checkPrivateDir(folder, geteuid()).empty()) return out;
    std::vector<std::string> copies, records;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (endsWith(name, kCopySuffix)) copies.push_back(name);
            if (endsWith(name, kRecordSuffix)) records.push_back(name);
        }
        closedir(d);
    }
    std::sort(copies.begin(), copies.end());
    for (const std::string& name : copies)
        examineCopy(folder, name, out);
    // A record whose copy is gone (the user dealt with it) has nothing left to tell.
    for (const std::string& name : records) {
        const std::string record = folder + "/" + name;
        const std::string copy = record.substr(0, record.size() - std::strlen(kRecordSuffix)) + kCopySuffix;
        struct stat st;
        if (lstat(copy.c_str(), &st) != 0 && errno == ENOENT) unlink(record.c_str());
    }
    return out;
}

}  // namespace qdx
