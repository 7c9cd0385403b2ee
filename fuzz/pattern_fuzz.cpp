// Compiles any bytes as an expression and searches any text with it from every start column. The first
// input byte gives the expression's length; the rest of the input is the text. Both are copied into
// buffers of exactly their size so that the sanitizer sees a read past either end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "search/pattern.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

std::unique_ptr<char[]> exactCopy(const uint8_t* data, size_t size) {
    std::unique_ptr<char[]> copy(new char[size]);
    if (size) std::memcpy(copy.get(), data, size);
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t exprSize = std::min<size_t>(data[0], size - 1);
    const size_t textSize = size - 1 - exprSize;
    const auto exprBytes = exactCopy(data + 1, exprSize);
    const auto textBytes = exactCopy(data + 1 + exprSize, textSize);
    const std::string_view expr(exprBytes.get(), exprSize);
    const std::string_view text(textBytes.get(), textSize);

    qdx::Pattern pattern(expr);
    const qdx::Pattern copy(pattern);
    const int16_t status = pattern.status();
    require(status >= qdx::Pattern::ok && status <= qdx::Pattern::tooLong &&
            status != qdx::Pattern::noProgram);
    require(pattern.status() == qdx::Pattern::ok);
    const int bytes = pattern.programBytes();
    require(status == qdx::Pattern::ok ? bytes >= 2 && bytes <= qdx::Pattern::kProgramSize : bytes == 0);

    const int n = static_cast<int>(textSize);
    for (int start = 0; start <= n; ++start) {
        int length = -1;
        const int col = pattern.find(text, start, length);
        int copyLength = -1;
        require(copy.find(text, start, copyLength) == col && copyLength == length);
        if (col == -1) {
            require(length == 0);
        } else if (col == n) {
            // Only the empty text matches at the end, with one column.
            require(start == n && length == 1);
        } else {
            require(status == qdx::Pattern::ok);
            require(start <= col && col < n && length >= 1 && col + length <= n);
        }
    }
    return 0;
}
