#include "editor/print_layout.h"

#include <algorithm>

namespace qdx {

PrintLayout::PrintLayout(int32_t lineHeight, int32_t pageHeight)
    : lineHeight_(std::max<int32_t>(1, lineHeight)),
      linesPerPage_(std::max<int32_t>(1, pageHeight / std::max<int32_t>(1, lineHeight))) {}

// The same as going down the page line by line and starting a new page when y + line height would pass
// the page height: a page takes exactly the lines whose bottom stays within it.
PrintPlace PrintLayout::placeOf(int32_t line) const {
    return PrintPlace{line / linesPerPage_, line % linesPerPage_ * lineHeight_};
}

int32_t PrintLayout::pageCount(int32_t lines) const {
    if (lines <= 0) return 1;
    return (lines - 1) / linesPerPage_ + 1;
}

void printRuns(std::string_view text, const TextMeasure& font, int32_t tabStop, int32_t right,
               std::vector<PrintRun>& out) {
    out.clear();
    int32_t x = 0;
    size_t i = 0;
    while (i < text.size() && x < right) {
        if (text[i] == '\t') {
            x = tabStop > 0 ? (x / tabStop + 1) * tabStop : x;
            ++i;
            continue;
        }
        const size_t start = i;
        const int32_t runX = x;
        for (; i < text.size() && text[i] != '\t' && x < right; ++i)
            x += font.advance(static_cast<unsigned char>(text[i]));
        out.push_back(PrintRun{runX, text.substr(start, i - start)});
    }
}

}  // namespace qdx
