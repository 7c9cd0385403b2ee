#include "shell/jump_request.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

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

bool peerUid(int fd, uid_t& uid) {
    struct ucred cred;
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    uid = cred.uid;
    return true;
}

}  // namespace qdx
