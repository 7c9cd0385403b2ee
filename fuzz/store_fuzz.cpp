// Arbitrary bytes as a file: loading must give a well-formed store, and saving and loading again must
// give the same lines.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "store/line_store.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "store fuzz: %s\n", what);
        std::abort();
    }
}

// Pixel width handed to the store: each character is 8 wide, and a tab advances to the next
// multiple of tabStop. With tabStop 64, "ab\t" gives 8, then 16, then (16/64+1)*64 = 64.
int32_t measure(std::string_view text, int tabStop) {
    int32_t x = 0;
    for (char c : text)
        x = c == '\t' ? (x / tabStop + 1) * tabStop : x + 8;
    return x;
}

// Opens a file with a tab stop of 64 and checks each line: within the line limit, with no NUL or
// CR, and with no LF in a file whose line ends are LF. The lines are returned so that a second
// load can be compared with them.
std::vector<std::string> load(qdx::LineStore& store, const std::string& path) {
    int32_t width = 0, split = 0;
    // width and split receive what open reports; they are not checked here.
    check(store.open(path, measure, 64, width, split), "the read stopped early");
    store.checkInvariants();
    check(store.count() >= 1, "no lines");
    std::vector<std::string> lines;
    for (int32_t i = 0; i < store.count(); ++i) {
        std::string s = store.line(i);
        check(s.size() <= static_cast<size_t>(qdx::MAX_LINE_LENGTH), "line too long");
        check(s.find('\0') == std::string::npos, "NUL in a line");
        check(s.find('\r') == std::string::npos, "CR in a line");
        if (store.lineEnds() == qdx::LineEnds::lf)
            check(s.find('\n') == std::string::npos, "LF in a LF file's line");
        lines.push_back(std::move(s));
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One temporary directory lasts the whole run; every input overwrites the same two files in
    // it.
    static qdx::TempDir dir(qdx::TempDir::systemTempPath());
    const std::string in = dir.path() + "/in.txt", out = dir.path() + "/out.txt";
    FILE* f = std::fopen(in.c_str(), "wb");
    check(f && std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "cannot write the input");

    qdx::LineStore first(dir);
    const std::vector<std::string> lines = load(first, in);
    check(first.save(out, true), "save failed");
    qdx::LineStore second(dir);
    // The saved copy must give the same lines, the same line ends and an unmodified store.
    check(load(second, out) == lines, "lines changed through a save");
    check(second.lineEnds() == first.lineEnds(), "line ends changed through a save");
    check(!second.modified, "a saved file loads modified");
    return 0;
}
