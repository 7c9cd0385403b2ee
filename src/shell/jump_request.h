#pragma once
// The jump request by which another program asks the running editor to show a file at a line, and the
// private folder the editor listens in. No Qt here: the client side runs without a display.
//
// A request is three text lines and then the path's bytes:
//
//     "QuenJump 1\n"  "<line>\n"  "<length>\n"  <length bytes of path>
//
// <line> is a decimal integer of at most 64 characters with its sign, 1 for the first line; it is clamped
// to 32 bits, and lines before the first or past the last are the window's to clamp. <length> is the byte
// count of the path, which must be absolute and hold no NUL; since the length delimits it, a path may contain
// newlines. The whole request is at most kJumpMaxRequest bytes. The editor answers with one line, "OK\n" or
// "ERR <reason>\n", and closes.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/private_dir.h"

namespace qdx {

inline constexpr size_t kJumpMaxRequest = 64 * 1024;

struct JumpRequest {
    std::string path;
    int32_t line = 0;
};

std::string encodeJumpRequest(const JumpRequest& request);

enum class JumpParse { incomplete, complete, refused };

// Reads a request from the bytes received so far. `incomplete` asks for more; `refused` gives the reason
// in `why` as soon as the bytes can no longer become a valid request.
JumpParse parseJumpRequest(std::string_view bytes, JumpRequest& out, std::string& why);

// The folder for the socket: "quendrix" in the user's runtime folder, or, where the session has none
// (XDG_RUNTIME_DIR unset or relative), "/tmp/quendrix-<uid>", which gets the same ownership checks.
std::string jumpDirectory(const char* runtimeDir, uid_t uid);
std::string jumpDirectory();  // from this process's environment and user
std::string jumpSocketPath(const std::string& dir);
std::string jumpLockPath(const std::string& dir);

// The effective user id of the process at the other end of a connected local socket.
bool peerUid(int fd, uid_t& uid);

}  // namespace qdx
