/*
 * Supports LineStore tests with a fixed-width measure, conversions between a store and a vector of
 * lines, and ways to make file writes fail through the file-size limit. FileSizeLimit lowers the
 * limit in this process and ignores SIGXFSZ, so an oversized write gets EFBIG. saveKilledMidway
 * instead saves in a forked child that keeps the signal's default action, so the child dies
 * mid-write. runUnprivileged forks only when running as root.
 */
#include "support/store_helpers.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qdx::test {

int32_t fixedMeasure(std::string_view text, int tabStop) {
    int32_t x = 0;
    for (char c : text) {
        if (c == '\t' && tabStop > 0) {
            // Rounds up to the next stop: with tabStop 64, x 8 becomes 64 and x 64 becomes 128, so
            // a tab already on a stop still moves a whole stop.
            x = (x / tabStop + 1) * tabStop;
        } else {
            x += 8;
        }
    }
    return x;
}

std::vector<std::string> linesOf(const LineStore& store) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < store.count(); ++i)
        out.push_back(store.line(i));
    return out;
}

void setLines(LineStore& store, const std::vector<std::string>& lines) {
    store.reset();
    for (const auto& l : lines) {
        std::string_view v = l;
        store.insertRecorded(store.count(), &v, 1);
    }
    // The inserts went through insertRecorded, so the undo log is cleared and modified reset
    // afterwards, leaving a case with nothing to undo.
    store.undoLog().clear(true);
    store.modified = false;
}

bool openFile(LineStore& store, const std::string& path, int32_t* splitCount, int32_t* maxWidth) {
    int32_t split = 0, width = 0;
    bool ok = store.open(path, fixedMeasure, 64, width, split);
    if (splitCount) *splitCount = split;
    if (maxWidth) *maxWidth = width;
    return ok;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old_;
    // Only the soft limit drops and the hard limit stays, so the destructor can raise the soft
    // limit again.
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
}

bool saveKilledMidway(LineStore& store, const std::string& path, rlim_t bytes) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        struct rlimit lim {
            bytes, bytes
        };
        signal(SIGXFSZ, SIG_DFL);
        if (setrlimit(RLIMIT_FSIZE, &lim) == 0) store.save(path, true);
        // _exit skips static destructors, which in this copy of the process would remove scratch
        // folders the parent still uses.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

bool runUnprivileged(const std::function<bool()>& body) {
    if (geteuid() != 0) return body();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qdx::test
