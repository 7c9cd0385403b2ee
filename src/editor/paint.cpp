// Painting: the lines that meet the update rectangle, then the selection inverted over them.
//
// Drawing happens only when the platform asks for a paint. Where an operation would draw or invert
// at once, it has the area repainted instead (a canvas of null below), and the paint draws the text
// and the current selection afresh.

#include <algorithm>

#include "editor/file_editor.h"

#include "editor/guard.h"
#include "platform/file_error.h"

namespace qdx {

void FileEditor::paint(Canvas& canvas, const Rect& update) {
    try {
        const int32_t lh = shared_.lineHeight();
        const int32_t firstRow =
            update.top >= SharedState::topMargin ? (update.top - SharedState::topMargin) / lh : 0;
        const int32_t lastRow = std::max<int32_t>(0, (update.bottom - 1 - SharedState::topMargin) / lh);
        // The view moves by whole rows: the line above the top one is out of view, and drawing it
        // would leave its lowest pixels in the top margin.
        const int32_t first = topLine + firstRow;
        const int32_t x0 = lineOriginX();
        int32_t y = SharedState::topMargin + (first - topLine) * lh;
        std::string text;
        // The caret line is drawn from its working copy, so painting never has to write the store.
        for (int32_t line = first; line <= topLine + lastRow && line < store.count(); ++line, y += lh) {
            if (line == caret.line) {
                canvas.drawText(x0, y, lineText, x0, shared_.tabStopPixels());
            } else {
                store.readLine(line, text);
                canvas.drawText(x0, y, text, x0, shared_.tabStopPixels());
            }
        }
        toggleSelection(&canvas);
        paintFailureShown_ = false;
    } catch (const std::bad_alloc&) {
        afterPaintFailure("Out Of Memory");
    } catch (const FileError&) {
        afterPaintFailure("TEMP Full");
    } catch (const FileEditorException&) {
        afterPaintFailure("Too Many Lines");
    }
}

// The area counts as painted all the same; one message, not one per repaint, until a paint succeeds.
void FileEditor::afterPaintFailure(const char* caption) {
    if (paintFailureShown_) return;
    paintFailureShown_ = true;
    port_.postMessage(kFailureMessage, caption, Icon::error);
}

void FileEditor::invertRange(Canvas* canvas, TextPos a, TextPos b) {
    if (a.line < 0 || a.column < 0 || b.line < 0 || b.column < 0) return;
    const int32_t x0 = lineOriginX(), lh = shared_.lineHeight();
    auto rowY = [&](int32_t line) { return (line - topLine) * lh + SharedState::topMargin; };
    auto apply = [&](int32_t line, int32_t x, int32_t width) {
        // Rows above the top margin are out of view.
        Rect r{std::min(x, x + width), std::max(rowY(line), SharedState::topMargin), std::max(x, x + width),
               rowY(line) + lh};
        if (r.empty()) return;
        if (canvas) {
            canvas->invert(r);
        } else {
            port_.invalidate(r);
        }
    };
    if (a.line == b.line) {
        const int32_t L = a.line;
        if (L < topLine - 1 || L > topLine + visibleRows) return;
        const std::string text = textOf(L);
        const int32_t xa = extentTo(text, a.column), xb = extentTo(text, b.column);
        apply(L, x0 + xa, xb - xa);
        return;
    }
    const TextPos first = a.line < b.line ? a : b, last = a.line < b.line ? b : a;
    int32_t start = std::max(first.line, topLine - 1);
    const int32_t end = std::min(last.line, topLine + visibleRows + 1);
    if (start == first.line) {
        const std::string text = textOf(start);
        const int32_t xa = extentTo(text, first.column);
        apply(start, x0 + xa, extent(text) - xa);
        ++start;
    }
    for (int32_t line = start; line < end; ++line)
        apply(line, x0, extent(textOf(line)));
    if (end == last.line) apply(end, x0, extentTo(textOf(end), last.column));
}

void FileEditor::toggleSelection(Canvas* canvas) {
    if (!anchor.isSet()) return;
    if (lineSelect) {
        const bool caretFirst = caret.line <= anchor.line;
        const TextPos first = caretFirst ? caret : anchor, last = caretFirst ? anchor : caret;
        invertRange(canvas, TextPos(0, first.line),
                    TextPos(static_cast<int32_t>(textOf(last.line).size()), last.line));
    } else {
        invertRange(canvas, caret, anchor);
    }
}

void FileEditor::redrawTail(int32_t /*oldCells*/) {
    // The rest of the caret row is repainted, which also clears what a shorter line left behind.
    const int32_t y = caretRow() * shared_.lineHeight() + SharedState::topMargin;
    const int32_t x = lineOriginX() + extentTo(lineText, caret.column);
    port_.invalidate(Rect{x, y, std::max(x, port_.clientSize().width), y + shared_.lineHeight()});
}

void FileEditor::clearSelection() {
    if (anchor.isSet()) endSelectionOffer();
    toggleSelection();
    anchor = TextPos::unset();
    lineSelect = false;
}

void FileEditor::dropEmptySelection() {
    if (anchor.isSet() && !lineSelect && anchor == caret) {
        endSelectionOffer();
        anchor = TextPos::unset();
    }
}

int32_t FileEditor::caretRow() const {
    return caret.line - topLine;
}

}  // namespace qdx
