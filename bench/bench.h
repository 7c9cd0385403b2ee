#pragma once
// Shared pieces of quendrix-bench: each file bench_*.cpp registers its commands with BENCH_COMMAND.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "store/line_store.h"

namespace qdx::bench {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* args;
    size_t argc;
    std::function<int(const Args&)> run;
    size_t optionalArgc = 0;  // arguments that may follow the others
};

std::vector<Command>& commands();

struct Registration {
    explicit Registration(Command c) { commands().push_back(std::move(c)); }
};

// Prints the time since the last mark, labelled by phase.
class Phases {
public:
    Phases() : start_(std::chrono::steady_clock::now()) {}
    void done(const char* phase) {
        const auto now = std::chrono::steady_clock::now();
        std::printf("%-12s %8.3f s\n", phase, std::chrono::duration<double>(now - start_).count());
        start_ = now;
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Measures like the window does, with a fixed-pitch font of 8-pixel characters.
int32_t fontMeasure(std::string_view text, int tabStop);
// Loads `path` into `store`, prints its line count and the phase's time.
void load(LineStore& store, const std::string& path, Phases& phases);

}  // namespace qdx::bench

#define QDX_BENCH_CONCAT2(a, b) a##b
#define QDX_BENCH_CONCAT(a, b) QDX_BENCH_CONCAT2(a, b)
#define BENCH_COMMAND(name, args, argc, fn) \
    static ::qdx::bench::Registration QDX_BENCH_CONCAT(benchCommand, __LINE__)({name, args, argc, fn})
// A command that also takes up to `optional` further arguments.
#define BENCH_COMMAND_WITH_OPTIONS(name, args, argc, optional, fn)   \
    static ::qdx::bench::Registration QDX_BENCH_CONCAT(benchCommand, \
                                                       __LINE__)({name, args, argc, fn, optional})
