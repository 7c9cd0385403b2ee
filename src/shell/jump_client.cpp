/*
 * Sends a jump request over a local socket and waits for the editor's one-line answer.
 * runJumpCommand checks the arguments, then sendJump encodes the request, checks the folder and
 * the listening peer's user, writes the bytes and reads the reply. Writing and reading never block
 * and share one deadline, with waitFor polling between attempts. Every failure in sendJump becomes
 * exit code 1 with a message for the user.
 */
#include "shell/jump_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "shell/jump_request.h"

namespace qdx {

namespace {

using Clock = std::chrono::steady_clock;

JumpOutcome failure(std::string message) {
    return {1, std::move(message)};
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    // poll gets only the time still left, recomputed each round, so an EINTR or a zero return
    // never stretches the wait; once the deadline passes, the next round returns false.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

// Any decimal number: one beyond 32 bits (strtoll gives the nearest 64-bit value) is clamped.
bool parseLine(const char* text, int32_t& line) {
    // The whole text must be the number, so an empty argument or "12x" is refused; "5000000000"
    // reads as 2147483647.
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end) return false;
    line = static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    return true;
}

}  // namespace

JumpOutcome sendJump(const std::string& dir, const std::string& path, int32_t line,
                     const JumpClientOptions& options) {
    // The request size is checked against the same constant the editor's parser enforces.
    const std::string request = encodeJumpRequest({absolutePath(path), line});
    if (request.size() > kJumpMaxRequest) return failure("the path is too long to send");
    const std::string socketPath = jumpSocketPath(dir);

    // The folder must be the user's own; a look-alike left by someone else would learn the paths we send.
    struct stat st;
    // Only a folder that does not exist means no editor; any other lstat failure is left to
    // checkPrivateDir, whose non-empty answer becomes the refusal.
    if (lstat(dir.c_str(), &st) != 0 && errno == ENOENT)
        return failure("no editor is running (no socket at " + socketPath + ")");
    const std::string why = checkPrivateDir(dir, options.serverUid);
    if (!why.empty()) return failure("will not use " + dir + ": " + why);

    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, hence >= rather than >; the copy below includes
    // it.
    if (socketPath.size() >= sizeof addr.sun_path)
        return failure("the socket path is too long: " + socketPath);
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);

    // The socket is non-blocking from the start: a connect against a full queue fails with EAGAIN
    // instead of waiting, and sends and receives wait only through waitFor.
    FileHandle fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return failure(std::string("cannot create a socket: ") + std::strerror(errno));
    if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        switch (errno) {
            case ENOENT:
                return failure("no editor is running (no socket at " + socketPath + ")");
            case ECONNREFUSED:
                return failure("no editor is running (nothing listens at " + socketPath + ")");
            case EAGAIN:
                return failure("the editor is not taking requests (too many waiting)");
            default:
                return failure("cannot reach the editor at " + socketPath + ": " + std::strerror(errno));
        }
    }
    // The listener's user is checked before any byte is written, so no path reaches a socket owned
    // by another user.
    uid_t server = 0;
    if (!peerUid(fd.get(), server)) return failure("cannot tell who listens at " + socketPath);
    if (server != options.serverUid)
        return failure("the editor at " + socketPath + " belongs to user " + std::to_string(server));

    // One deadline covers writing and reading: with the default 5000 ms, time spent sending is
    // taken from the wait for the answer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    const auto late = [&] { return failure("the editor did not answer in time"); };
    size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end this
        // process.
        const ssize_t n = send(fd.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (errno == EAGAIN || errno == EINTR) {
            if (!waitFor(fd.get(), POLLOUT, deadline)) return late();
        } else {
            break;  // the editor hung up early; its answer says why
        }
    }

    std::string answer;
    // Reading stops at the first newline or past 1024 bytes; a reply without a newline, or an
    // early close, is judged below as no proper answer.
    while (answer.find('\n') == std::string::npos && answer.size() < 1024) {
        char buf[256];
        const ssize_t n = recv(fd.get(), buf, sizeof buf, 0);
        if (n > 0) {
            answer.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd.get(), POLLIN, deadline)) return late();
        } else {
            break;
        }
    }
    if (answer == "OK\n") return {};
    // The slice drops "ERR " and the newline: "ERR bad\n" has size 8, and substr(4, 3) gives
    // "bad".
    if (answer.compare(0, 4, "ERR ") == 0 && answer.back() == '\n')
        return failure("the editor refused the request: " + answer.substr(4, answer.size() - 5));
    return failure("the editor hung up without a proper answer");
}

int runJumpCommand(int argc, char** args) {
    int32_t line = 0;
    if (argc != 2 || !*args[0] || !parseLine(args[1], line)) {
        std::fprintf(stderr,
                     "usage: quendrix --jump PATH LINE\n"
                     "Shows PATH at LINE (1 for the first line) in the editor that is already running.\n");
        return 2;
    }
    const JumpOutcome outcome = sendJump(jumpDirectory(), args[0], line, {geteuid()});
    if (!outcome.message.empty()) std::fprintf(stderr, "quendrix: %s\n", outcome.message.c_str());
    return outcome.exitCode;
}

}  // namespace qdx
