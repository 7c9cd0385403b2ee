// The primary selection of X11 desktops: what is selected is offered to a middle click in any program,
// and a middle click here pastes what is selected anywhere. The clipboard commands are not involved.

#include <algorithm>

#include "editor/change_scope.h"
#include "editor/file_editor.h"
#include "store/yank_buffers.h"

namespace qdx {

std::string FileEditor::selectedText() const {
    if (!hasSelection()) return std::string();
    const bool caretFirst =
        caret.line < anchor.line || (caret.line == anchor.line && caret.column < anchor.column);
    const TextPos s = caretFirst ? caret : anchor, t = caretFirst ? anchor : caret;
    std::string out, scratch;
    for (int32_t line = s.line; line <= t.line; ++line) {
        const std::string_view text =
            line == caret.line ? std::string_view(lineText) : store.lineView(line, scratch);
        size_t from = 0, to = text.size();
        if (!lineSelect) {
            if (line == s.line) from = std::min(text.size(), static_cast<size_t>(std::max(0, s.column)));
            if (line == t.line) to = std::min(text.size(), static_cast<size_t>(std::max(0, t.column)));
        }
        if (to > from) out.append(text.substr(from, to - from));
        if (line < t.line || lineSelect) out += "\r\n";
    }
    return out;
}

void FileEditor::offerSelection() {
    if (!hasSelection() || (!lineSelect && anchor == caret)) return;
    // Asked when a program pastes: the selection as it is then, never a copy made at every key.
    shared_.clipboard().offerSelection(this, [this] { return selectedText(); });
}

void FileEditor::endSelectionOffer() {
    shared_.clipboard().freezeSelection(this);
}

void FileEditor::pasteSelectionAt(int32_t x, int32_t y) {
    if (dragging) return;
    // Our own selection, when it is the one offered, stays offered as it is while it goes here.
    clearSelection();
    if (!shared_.clipboard().hasSelectionText()) return;
    // Refused or failed, the paste takes the caret back from the point too.
    ChangeScope change(*this);
    insertOpen = false;
    caretToPoint(x, y);
    ensureCaretVisible();
    if (pasteBuffer(PutWhere::before, YankBuffers::kPrimarySelection)) change.commit();
}

}  // namespace qdx
