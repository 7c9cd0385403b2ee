#pragma once
// Helpers for store tests: a LineStore in a private temporary folder, lines as a vector, a fixed-width
// measure, and limits on file sizes that make writes fail as on a full disk.

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "store/line_store.h"
#include "support/temp_env.h"

namespace qdx::test {

// Every character 8 pixels wide; a tab advances to the next multiple of tabStop.
int32_t fixedMeasure(std::string_view text, int tabStop);

std::vector<std::string> linesOf(const LineStore& store);
// Replaces the whole text of `store` by `lines` (not recorded, unmodified), for setting up a case.
void setLines(LineStore& store, const std::vector<std::string>& lines);

// A scratch folder with a TempDir in it, for stores whose temporary files a test wants to see.
struct StoreEnv {
    ScratchDir scratch;
    TempDir temp{scratch.path()};
    std::unique_ptr<LineStore> make() { return std::make_unique<LineStore>(temp); }
};

// Opens `path` with the fixed measure; returns open's result.
bool openFile(LineStore& store, const std::string& path, int32_t* splitCount = nullptr,
              int32_t* maxWidth = nullptr);

// While alive, writing a file past `bytes` fails with EFBIG instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    struct rlimit old_;
    void (*oldHandler_)(int);
};

// Saves `store` to `path` in a child process that the system kills once a file it writes passes
// `bytes`: a save that crashed midway. False if the child was not killed.
bool saveKilledMidway(LineStore& store, const std::string& path, rlim_t bytes);

// Runs `body` as an unprivileged user (in a child process when we are root, so that permission checks
// apply) and returns its result; false if it could not run.
bool runUnprivileged(const std::function<bool()>& body);

}  // namespace qdx::test
