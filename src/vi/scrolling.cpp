// The scrolling commands and the window placement of z.

#include <algorithm>

#include "vi/motions.h"
#include "vi/vi_machine.h"

namespace qdx::vi {
namespace {

bool isScrollKey(char key) {
    return key == ctrl('F') || key == ctrl('B') || key == ctrl('D') || key == ctrl('U') || key == ctrl('E') ||
           key == ctrl('Y');
}

// z with ^J, ^M, . or -: the caret line (line n first, with a count) to the top, middle or bottom row.
void placeCaretLine(const Call& c) {
    FileEditor& ed = c.ed;
    if (c.count != 0) {
        const int64_t line = std::min<int64_t>(int64_t(c.count) - 1, ed.lastLine());
        ed.clearSelection();
        ed.moveCaret(static_cast<int32_t>(line), Column::at(ed.caret.column),
                     Move::remember | Move::endInsert);
    }
    const int64_t rows = std::max(ed.visibleRows, 1);
    int64_t top = ed.caret.line;
    if (c.key == '.') top -= rows / 2;
    if (c.key == '-') top -= rows - 1;
    ed.scrollToLine(static_cast<int32_t>(std::max<int64_t>(top, 0)));
}

}  // namespace

bool scroll(const Call& c) {
    c.ed.scrollCommand(static_cast<char>(c.key + 'A' - 1), c.count);
    return true;
}

bool placeWindow(const Call& c) {
    switch (c.key) {
        case ctrl('J'):
        case ctrl('M'):
        case '.':
        case '-':
            placeCaretLine(c);
            return true;
        default:
            break;
    }
    // Until Escape or a placement key, z stays pending; a scrolling key scrolls meanwhile, and any other
    // key only brings the caret back into the window.
    if (isScrollKey(c.key)) {
        scroll(c);
    } else {
        c.ed.setVerticalPos();
        c.ed.caretIntoView();
    }
    c.vm.setPendingKind(PendingKind::scroll);
    return true;
}

}  // namespace qdx::vi
