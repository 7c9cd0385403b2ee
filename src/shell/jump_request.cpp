#include "shell/jump_request.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qdx {

namespace {

constexpr std::string_view kMagic = "QuenJump 1\n";
constexpr size_t kMaxLineChars = 64;

// Reads one decimal field ending in a newline at `pos`. A field longer than `maxChars` cannot be valid,
// so it is refused before its newline arrives. Values beyond 2^40 read as 2^40, never wrapped.
JumpParse readNumber(std::string_view in, size_t& pos, size_t maxChars, bool allowSign, int64_t& value,
                     const char* name, std::string& why) {
    size_t i = pos;
    bool negative = false;
    if (allowSign && i < in.size() && in[i] == '-') {
        negative = true;
        ++i;
    }
    const size_t digitsStart = i;
    value = 0;
    for (; i < in.size() && in[i] != '\n'; ++i) {
        if (in[i] < '0' || in[i] > '9' || i - pos >= maxChars) {
            why = std::string("malformed ") + name;
            return JumpParse::refused;
        }
        value = std::min<int64_t>(value * 10 + (in[i] - '0'), int64_t(1) << 40);
    }
    if (i == in.size()) return JumpParse::incomplete;
    if (i == digitsStart) {
        why = std::string("malformed ") + name;
        return JumpParse::refused;
    }
    if (negative) value = -value;
    pos = i + 1;
    return JumpParse::complete;
}

}  // namespace

std::string encodeJumpRequest(const JumpRequest& request) {
    std::string out(kMagic);
    out += std::to_string(request.line) + "\n";
    out += std::to_string(request.path.size()) + "\n";
    out += request.path;
    return out;
}

JumpParse parseJumpRequest(std::string_view in, JumpRequest& out, std::string& why) {
    const size_t head = std::min(in.size(), kMagic.size());
    if (in.substr(0, head) != kMagic.substr(0, head)) {
        why = "not a jump request";
        return JumpParse::refused;
    }
    if (in.size() < kMagic.size()) return JumpParse::incomplete;
    size_t pos = kMagic.size();

    int64_t line = 0, length = 0;
    // A line number of any size is taken, clamped to 32 bits (the window clamps it to the file); ten
    // digits hold every length that could fit.
    JumpParse r = readNumber(in, pos, kMaxLineChars, true, line, "line number", why);
    if (r != JumpParse::complete) return r;
    line = std::clamp<int64_t>(line, INT32_MIN, INT32_MAX);
    r = readNumber(in, pos, 10, false, length, "path length", why);
    if (r != JumpParse::complete) return r;
    if (length == 0) {
        why = "empty path";
        return JumpParse::refused;
    }
    if (static_cast<uint64_t>(length) > kJumpMaxRequest - pos) {
        why = "request too long";
        return JumpParse::refused;
    }

    const std::string_view path = in.substr(pos, static_cast<size_t>(length));
    if (!path.empty() && path.front() != '/') {
        why = "relative path";
        return JumpParse::refused;
    }
    if (path.find('\0') != std::string_view::npos) {
        why = "NUL in path";
        return JumpParse::refused;
    }
    if (path.size() < static_cast<size_t>(length)) return JumpParse::incomplete;
    if (in.size() > pos + path.size()) {
        why = "bytes after the path";
        return JumpParse::refused;
    }
    out.path = std::string(path);
    out.line = static_cast<int32_t>(line);
    return JumpParse::complete;
}

std::string jumpDirectory(const char* runtimeDir, uid_t uid) {
    // A relative XDG_RUNTIME_DIR is to be ignored, as if it were unset.
    if (runtimeDir && runtimeDir[0] == '/') return std::string(runtimeDir) + "/quendrix";
    return "/tmp/quendrix-" + std::to_string(uid);
}

std::string jumpDirectory() {
    return jumpDirectory(std::getenv("XDG_RUNTIME_DIR"), geteuid());
}

std::string jumpSocketPath(const std::string& dir) {
    return dir + "/jump";
}

std::string jumpLockPath(const std::string& dir) {
    return dir + "/jump.lock";
}

std::string checkPrivateDir(const std::string& dir, uid_t uid) {
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return std::string("cannot examine it: ") + std::strerror(errno);
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != uid) return "it belongs to user " + std::to_string(st.st_uid);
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
    return checkPrivateDir(dir, uid);
}

bool peerUid(int fd, uid_t& uid) {
    struct ucred cred;
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    uid = cred.uid;
    return true;
}

}  // namespace qdx
