// What the five operators do with the range their motion gave: from where the operator began to the
// caret, as characters (the later end not included) or as whole lines.

#include <string>

#include "vi/commands.h"
#include "vi/vi_machine.h"

namespace qdx::vi {
namespace {

bool deleteRange(ViMachine& vm, RangeKind kind) {
    FileEditor& ed = vm.editor();
    const TextPos start = vm.values().operatorStart;
    // Nothing between the ends (d0 at the line's start): no change, and the undo step before stays.
    const bool empty = kind == RangeKind::characters && start == ed.caret;
    if (!empty && !ed.deleteRange(start, kind, KeepText::yes)) return false;
    ed.closeChange();
    return true;
}

// The range is selected, the caret at its start, and insert mode replaces it by what is typed. Whole
// lines keep their indentation and their line breaks.
bool changeRange(ViMachine& vm, RangeKind kind) {
    FileEditor& ed = vm.editor();
    const TextPos start = vm.values().operatorStart;
    ed.clearSelection();
    TextPos anchor = start;
    if (start < ed.caret) {
        anchor = ed.caret;
        ed.moveCaret(start, Move::endInsert);
    }
    if (kind == RangeKind::lines) {
        ed.moveCaret(ed.caret.line, Column::firstNonBlank(), Move::plain);
        anchor.column = static_cast<int32_t>(ed.textOf(anchor.line).size());
    }
    ed.selectFrom(anchor);
    ed.ensureCaretVisible();
    // The change's undo step begins here, with the keys recorded so far.
    const std::string keys = ed.shared().lastInsert;
    ed.markChange(true, keys.c_str());
    vm.startInsert();
    return true;
}

bool yankRange(ViMachine& vm, RangeKind kind) {
    FileEditor& ed = vm.editor();
    const TextPos start = vm.values().operatorStart;
    const bool yanked = ed.yankRange(kind, start);
    ed.moveCaret(start, Move::endInsert);
    return yanked;
}

bool shiftRange(ViMachine& vm, Shift way) {
    FileEditor& ed = vm.editor();
    if (!ed.shiftLines(vm.values().operatorStart, way)) return false;
    // The shift rewrote the caret line in the store: Undo Line starts from what it left.
    ed.resetUndoLine();
    ed.closeChange();
    return true;
}

}  // namespace

bool applyOperator(ViMachine& vm, PendingOperator op, RangeKind kind) {
    switch (op) {
        case PendingOperator::del:
            return deleteRange(vm, kind);
        case PendingOperator::change:
            return changeRange(vm, kind);
        case PendingOperator::yank:
            return yankRange(vm, kind);
        case PendingOperator::shiftLeft:
            return shiftRange(vm, Shift::left);
        case PendingOperator::shiftRight:
            return shiftRange(vm, Shift::right);
        case PendingOperator::none:
            break;
    }
    return false;
}

}  // namespace qdx::vi
