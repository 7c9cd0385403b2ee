// The editing commands: insert, open a line, the edits within the line, put, join, case toggle,
// replace and undo. Each computes a range or a place and calls the window's operation for it.

#include <string>

#include "editor/change_scope.h"
#include "vi/commands.h"
#include "vi/vi_machine.h"

namespace qdx::vi {
namespace {

int64_t lineLength(const FileEditor& ed) {
    return static_cast<int64_t>(ed.lineText.size());
}

// The change just made, closed: the repeat command does it again with the count it was given.
void recordClosed(const Call& c, const char* keys) {
    c.ed.recordChange(keys, false);
    c.values().repeatCount = c.count;
}

// Insert mode replaces the selection by what is typed, recorded after the command's key.
bool changeSelection(const Call& c, TextPos from) {
    c.ed.markChange(true, std::string(1, c.key).c_str());
    c.ed.selectFrom(from);
    c.ed.ensureCaretVisible();
    c.vm.startInsert();
    return true;
}

}  // namespace

bool insert(const Call& c) {
    FileEditor& ed = c.ed;
    ed.markChange(true, std::string(1, c.key).c_str());
    const int32_t line = ed.caret.line;
    switch (c.key) {
        case 'a':
            ed.clearSelection();
            ed.moveCaret(line, Column::at(ed.caret.column + 1), Move::plain);
            break;
        case 'A':
            ed.clearSelection();
            ed.moveCaret(line, Column::end(), Move::plain);
            break;
        case 'I':
            ed.clearSelection();
            ed.moveCaret(line, Column::firstNonBlank(), Move::plain);
            break;
        default:
            break;  // i: typing replaces a selection a search or % left
    }
    c.vm.startInsert();
    ed.ensureCaretVisible();
    return true;
}

bool openLine(const Call& c) {
    if (!c.ed.openLine(c.key == 'o' ? PutWhere::after : PutWhere::before)) return false;
    c.ed.recordChange(std::string(1, c.key), true);
    c.vm.startInsert();
    return true;
}

bool deleteForward(const Call& c) {
    FileEditor& ed = c.ed;
    ed.clearSelection();
    const int64_t len = lineLength(ed), col = ed.caret.column, n = c.n();
    if (len == 0 || (col < len && col + n > len)) return ed.refuse();
    // At the line's end the character before the caret goes.
    const int32_t from = static_cast<int32_t>(col == len ? col - 1 : col + n);
    if (!ed.deleteRange(TextPos(from, ed.caret.line), RangeKind::characters, KeepText::yes)) return false;
    recordClosed(c, "x");
    ed.port().updateNow();
    return true;
}

bool deleteBack(const Call& c) {
    FileEditor& ed = c.ed;
    ed.clearSelection();
    const int64_t len = lineLength(ed), from = int64_t(ed.caret.column) - c.n();
    if (len == 0 || from < 0) return ed.refuse();
    if (!ed.deleteRange(TextPos(static_cast<int32_t>(from), ed.caret.line), RangeKind::characters,
                        KeepText::yes))
        return false;
    recordClosed(c, "X");
    return true;
}

bool deleteToEnd(const Call& c) {
    FileEditor& ed = c.ed;
    ed.clearSelection();
    const int32_t len = static_cast<int32_t>(lineLength(ed));
    if (ed.caret.column < len &&
        !ed.deleteRange(TextPos(len, ed.caret.line), RangeKind::characters, KeepText::yes))
        return false;
    ed.recordChange("D", false);
    return true;
}

bool changeText(const Call& c) {
    FileEditor& ed = c.ed;
    ed.clearSelection();
    const int32_t len = static_cast<int32_t>(lineLength(ed)), col = ed.caret.column, line = ed.caret.line;
    switch (c.key) {
        case 'S':
            ed.moveCaret(line, Column::at(0), Move::plain);
            return changeSelection(c, TextPos(len, line));
        case 's':
            // One character; on an empty line nothing is selected and s inserts.
            return changeSelection(c, TextPos(col == len ? col - 1 : col + 1, line));
        default:
            return changeSelection(c, TextPos(len, line));
    }
}

bool yankLines(const Call& c) {
    FileEditor& ed = c.ed;
    const int64_t last = int64_t(ed.caret.line) + c.n() - 1;
    if (last > ed.lastLine()) return ed.refuse();
    const bool yanked = ed.yankRange(RangeKind::lines, TextPos(0, static_cast<int32_t>(last)));
    ed.closeChange();
    return yanked;
}

bool put(const Call& c) {
    FileEditor& ed = c.ed;
    ViValues& v = c.values();
    ed.clearSelection();
    const char current = ed.shared().currentBuffer;
    // Repeating a put from a numbered buffer puts from the next one: "1p.. puts 1, 2 and 3.
    if (ed.replaying && v.lastPutBuffer >= '1' && v.lastPutBuffer <= '9' && current == v.lastPutBuffer &&
        current < '9')
        ed.chooseBuffer(static_cast<char>(current + 1));
    v.lastPutBuffer = ed.shared().currentBuffer;
    if (!ed.paste(c.key == 'p' ? PutWhere::after : PutWhere::before)) return false;
    ed.recordChange(c.key == 'p' ? "p" : "P", false);
    // A put within the line rewrote it in the store: Undo Line starts from what it left.
    ed.resetUndoLine();
    return true;
}

bool join(const Call& c) {
    FileEditor& ed = c.ed;
    const int64_t n = c.n(2);
    ed.clearSelection();
    if (n < 2) return true;
    if (int64_t(ed.caret.line) + n > ed.store.count()) return ed.refuse();
    if (!ed.joinCaretLines(static_cast<int32_t>(n))) return false;
    recordClosed(c, "J");
    return true;
}

bool toggleCase(const Call& c) {
    FileEditor& ed = c.ed;
    const int64_t n = c.n();
    if (ed.caret.column + n > lineLength(ed)) {
        c.vm.setCount(c.count);  // the count stays for the next command
        return ed.refuse();
    }
    if (!ed.toggleCase(static_cast<int32_t>(n))) return false;
    recordClosed(c, "~");
    return true;
}

bool replaceKey(const Call& c) {
    FileEditor& ed = c.ed;
    ViValues& v = c.values();
    v.replaceCount = static_cast<uint32_t>(c.n());
    const int64_t len = lineLength(ed), col = ed.caret.column;
    if (len == 0) return ed.refuse();
    ed.clearSelection();
    // At the line's end, the last character; else the count's characters from the caret.
    int64_t end = col - 1;
    if (col < len) {
        end = col + v.replaceCount;
        if (end > len) return ed.refuse();
    }
    ed.selectFrom(TextPos(static_cast<int32_t>(end), ed.caret.line));
    return true;
}

bool replaceWith(const Call& c) {
    FileEditor& ed = c.ed;
    const TextPos at = ed.caret;
    // The replacement and writing the line back are one change, all or nothing.
    ChangeScope change(ed);
    c.vm.startInsert();
    try {
        // Insert mode's handling of the key replaces the highlighted characters.
        ed.charTyped(static_cast<unsigned char>(c.key));
        if (ed.caret.line == at.line) {
            ed.moveCaret(at, Move::plain);
            ed.placeCaret();
        }
        ed.recordChange(std::string("r") + c.key, false);
        c.values().repeatCount = c.values().replaceCount;
        ed.viModeOn();  // which drops the selection
    } catch (...) {
        change.rollback();
        ed.viModeBack();  // as the window was, without r's highlight
        throw;
    }
    // The replacement rewrote the line: Undo Line starts from what it left.
    ed.resetUndoLine();
    change.commit();
    return true;
}

bool undo(const Call& c) {
    return c.key == 'u' ? c.ed.undoChange() : c.ed.undoLine();
}

}  // namespace qdx::vi
