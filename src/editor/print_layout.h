#pragma once
// Where a printed listing puts the text: one printed line per line of the file, from the top of the
// printable area down, with no header, no margins of its own and no wrapping. A new page begins before
// a line that would not fit, never after the last one. Tabs advance to multiples of the tab stop
// measured from the left edge, and text that would start beyond the right edge is cut off.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text_measure.h"

namespace qdx {

// Which page a line goes on (0 the first) and the y of its top on that page.
struct PrintPlace {
    int32_t page = 0;
    int32_t y = 0;
    bool operator==(const PrintPlace& o) const { return page == o.page && y == o.y; }
};

class PrintLayout {
public:
    // A line height of less than a pixel counts as one. A page too short for a single line still takes
    // one line: every page holds at least one, so that no page is left empty.
    PrintLayout(int32_t lineHeight, int32_t pageHeight);

    int32_t linesPerPage() const { return linesPerPage_; }
    PrintPlace placeOf(int32_t line) const;
    // The pages a listing of `lines` lines fills; a file always prints at least one page.
    int32_t pageCount(int32_t lines) const;

private:
    int32_t lineHeight_;
    int32_t linesPerPage_;
};

// A piece of a line between tabs, and the x where it is drawn.
struct PrintRun {
    int32_t x = 0;
    std::string_view text;
    bool operator==(const PrintRun& o) const { return x == o.x && text == o.text; }
};

// The pieces of `text` as printed in `font`, in `out` (replacing what it held). Tabs advance to the next
// multiple of `tabStop` (a stop of 0 makes them zero-width); a character that would start at or beyond
// `right` is cut off with the rest of the line. Empty pieces are left out.
void printRuns(std::string_view text, const TextMeasure& font, int32_t tabStop, int32_t right,
               std::vector<PrintRun>& out);

}  // namespace qdx
