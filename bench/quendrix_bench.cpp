// quendrix-bench: runs one whole-file operation of the editor's core on a file and prints how long each
// phase took and the peak resident memory. Compare whole runs with another editor using
// /usr/bin/time -v or hyperfine on the same file.

#include <sys/resource.h>

#include <cstring>
#include <exception>

#include "bench.h"
#include "editor/key_notation.h"
#include "platform/text_measure.h"

namespace qdx::bench {

// A function-local static is built on first use, so the static Registration objects in the
// bench_*.cpp files can add to it during static initialization whatever order those files are
// initialized in.
std::vector<Command>& commands() {
    static std::vector<Command> table;
    return table;
}

int32_t fontMeasure(std::string_view text, int tabStop) {
    // Built once and reused by every measurement, with 8 by 16 cells like the ports' grids.
    static const TextMeasure font(8, 16);
    return font.width(text, tabStop);
}

void load(LineStore& store, const std::string& path, Phases& phases) {
    // The widest-line width and split count come back through these; the bench does not use them.
    int32_t width = 0, split = 0;
    // A failed open is reported but not fatal: the count and time of whatever was read still
    // print.
    if (!store.open(path, fontMeasure, 64, width, split)) std::fprintf(stderr, "read stopped early\n");
    std::printf("%-12s %8d\n", "lines", store.count());
    phases.done("load");
}

namespace {

void printPeakMemory() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    std::printf("%-12s %8.1f MB\n", "peak memory", ru.ru_maxrss / 1024.0);
}

void printUsage(std::FILE* to) {
    std::fprintf(to, "usage: quendrix-bench COMMAND ARGS...\n");
    for (const auto& c : commands())
        std::fprintf(to, "  %s %s\n", c.name, c.args);
}

int usage() {
    printUsage(stderr);
    return 2;
}

int help() {
    printUsage(stdout);
    std::printf(
        "\nEach command prints the time of its phases and the peak memory.\n"
        "vi opens FILE in an 80 by 25 window (tab width 8, Auto Indent only with --auto-indent),\n"
        "enters vi mode and feeds it KEYS; it prints the time of the keys alone and of the last\n"
        "key. --save OUT then writes the window's text to OUT as Save As does. Vi mode has no :\n"
        "commands.\n\n%s",
        keyNotationHelp);
    return 0;
}

}  // namespace
}  // namespace qdx::bench

int main(int argc, char** argv) {
    using namespace qdx::bench;
    if (argc < 2) return usage();
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return help();
    for (const auto& c : commands()) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        Args args(argv + 2, argv + argc);
        // A command accepts argc up to argc + optionalArgc arguments: vi, with 2 and 3, takes 2 to
        // 5.
        if (args.size() < c.argc || args.size() > c.argc + c.optionalArgc) return usage();
        try {
            const int rc = c.run(args);
            // Printed only when run returns; a thrown exception goes to the handler below and
            // skips it.
            printPeakMemory();
            return rc;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quendrix-bench: %s\n", e.what());
            return 1;
        }
    }
    // Reached when no registered name matches argv[1].
    return usage();
}
