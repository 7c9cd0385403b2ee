#pragma once
// The asking end of the jump request: `quendrix --jump PATH LINE` hands a file and line to the editor
// that is already running and returns. It needs no display.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace qdx {

struct JumpOutcome {
    int exitCode = 0;     // 0 when the editor took the request
    std::string message;  // why not, for the user
};

struct JumpClientOptions {
    uid_t serverUid;  // the editor must run as this user
    int timeoutMs = 5000;
};

// Asks the editor listening in `dir` to show `path` (made absolute here) at the 1-based `line`.
JumpOutcome sendJump(const std::string& dir, const std::string& path, int32_t line,
                     const JumpClientOptions& options);

// The program's --jump mode: `args` are what follows "--jump". Prints any trouble on stderr and returns
// the exit code: 0 done, 1 no editor took the request, 2 wrong usage.
int runJumpCommand(int argc, char** args);

}  // namespace qdx
