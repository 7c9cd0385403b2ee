// quendrix-bench: runs one whole-file operation of the editor's core on a file and prints how long each
// phase took and the peak resident memory. Compare whole runs with another editor using
// /usr/bin/time -v or hyperfine on the same file.

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_measure.h"
#include "store/line_store.h"

namespace {

using Clock = std::chrono::steady_clock;

class Phases {
  public:
    Phases() : start_(Clock::now()) {}
    void done(const char* phase) {
        const auto now = Clock::now();
        std::printf("%-12s %8.3f s\n", phase, std::chrono::duration<double>(now - start_).count());
        start_ = now;
    }

  private:
    Clock::time_point start_;
};

void printPeakMemory() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%-12s %8.1f MB\n", "peak memory", ru.ru_maxrss / 1024.0);
}

// The window measures with the editor font's advance table; a fixed-pitch font is the usual one.
int32_t fontMeasure(std::string_view text, int tabStop) {
    static const qdx::TextMeasure font(8, 16);
    return font.width(text, tabStop);
}

void load(qdx::LineStore& store, const std::string& path) {
    int32_t width = 0, split = 0;
    if (!store.open(path, fontMeasure, 64, width, split)) std::fprintf(stderr, "read stopped early\n");
    std::printf("%-12s %8d\n", "lines", store.count());
}

struct Command {
    const char* name;
    const char* args;
    size_t argc;
    std::function<int(const std::vector<std::string>&)> run;
};

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"load", "FILE", 1,
         [](const std::vector<std::string>& a) {
             Phases t;
             qdx::LineStore store;
             load(store, a[0]);
             t.done("load");
             return 0;
         }},
        {"save", "FILE OUT", 2,
         [](const std::vector<std::string>& a) {
             Phases t;
             qdx::LineStore store;
             load(store, a[0]);
             t.done("load");
             if (!store.save(a[1], true)) {
                 std::fprintf(stderr, "save failed\n");
                 return 1;
             }
             t.done("save");
             return 0;
         }},
        {"delete-undo", "FILE", 1,
         [](const std::vector<std::string>& a) {
             Phases t;
             qdx::LineStore store;
             load(store, a[0]);
             t.done("load");
             store.startUndoStep();
             store.deleteRecorded(0, store.count());
             t.done("delete all");
             store.undo();
             t.done("undo");
             std::printf("%-12s %8d\n", "lines", store.count());
             return 0;
         }},
    };
    return table;
}

int usage() {
    std::fprintf(stderr, "usage: quendrix-bench COMMAND ARGS...\n");
    for (const auto& c : commands())
        std::fprintf(stderr, "  %s %s\n", c.name, c.args);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    for (const auto& c : commands()) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        if (args.size() != c.argc) return usage();
        try {
            const int rc = c.run(args);
            printPeakMemory();
            return rc;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quendrix-bench: %s\n", e.what());
            return 1;
        }
    }
    return usage();
}
