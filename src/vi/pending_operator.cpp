// The operator machinery: an operator key waits for its motion (or its own key again, for whole
// lines), the motion moves the caret, and the operator works on what lies between.

#include <algorithm>
#include <string>

#include "vi/command_table.h"
#include "vi/commands.h"
#include "vi/vi_machine.h"

namespace qdx {

namespace {

PendingOperator operatorOf(char key) {
    switch (key) {
        case 'd':
            return PendingOperator::del;
        case 'c':
            return PendingOperator::change;
        case 'y':
            return PendingOperator::yank;
        case '<':
            return PendingOperator::shiftLeft;
        case '>':
            return PendingOperator::shiftRight;
        default:
            return PendingOperator::none;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool ViMachine::beginOperator(char key) {
    const PendingOperator op = operatorOf(key);
    setPendingOperator(op);
    if (op == PendingOperator::del) ed_.clearSelection();
    ViValues& v = values();
    // The change is recorded from its key on, but its undo step begins only when the text changes: a
    // refused operator leaves the undo step before it.
    if (op != PendingOperator::yank) {
        ed_.recordChange(std::string(1, key), false);
        v.repeatCount = 0;
    }
    v.operatorKey = key;
    v.operatorStart = ed_.caret;
    keepOperator();
    return true;
}

void ViMachine::publishOperator() {
    ViValues& v = values();
    v.operatorStart = opValues_.start;
    v.operatorKey = opValues_.key;
    v.motionKey = opValues_.motionKey;
    if (opValues_.key == 'y') return;  // a yank is no change: it leaves the record alone
    v.repeatCount = opValues_.repeatCount;
    ed_.shared().lastInsert = opValues_.record;
}

void ViMachine::keepOperator() {
    const ViValues& v = values();
    opValues_ = {v.operatorStart, v.operatorKey, v.motionKey, v.repeatCount, ed_.shared().lastInsert};
}

bool ViMachine::isOperatorMotion(char ch) const {
    if (ch == '0' && count_ != 0) return false;  // a digit of the count
    const vi::CommandRow* row = vi::commandFor(ch);
    return row && (row->flags & vi::operatorMotion);
}

bool ViMachine::abortOperator() {
    ed_.recordChange("", false);
    setPendingOperator(PendingOperator::none);
    return false;
}

bool ViMachine::operatorKeyTyped(char ch) {
    publishOperator();
    try {
        const bool accepted = operatorMotionKey(ch);
        if (operatorPending()) keepOperator();  // the motion waits for its argument
        return accepted;
    } catch (...) {
        // Whatever failed, no operator stays waiting with the caret at its motion's end.
        if (operatorPending()) cancelOperator();
        throw;
    }
}

bool ViMachine::operatorMotionKey(char ch) {
    const bool isOp = operatorOf(ch) != PendingOperator::none;
    const bool motion = !isOp && isOperatorMotion(ch);
    const bool argument = kind_ != PendingKind::none;
    ViValues& v = values();
    if (!argument && !isOp && !motion) {
        // A count typed between the operator and its motion goes on the count typed before it.
        if (isDigit(ch) && viDispatch(ch)) return true;
        ed_.refuse();
        setCount(0);
        return abortOperator();
    }
    if (!argument) {
        v.motionKey = ch;
        if (v.operatorKey != 'y' && v.repeatCount == 0) v.repeatCount = count_;
    }
    bool moved;
    if (isOp && !argument) {
        // A doubled operator means whole lines; another operator is no motion.
        moved = ch == v.operatorKey ? wholeLineMotion() : ed_.refuse();
    } else {
        moved = viDispatch(ch);
    }
    if (!moved) return abortOperator();
    if (v.operatorKey != 'y') ed_.shared().lastInsert += ch;
    if (kind_ != PendingKind::none) return true;  // the motion waits for its argument, as f does
    if (!vi::applyOperator(*this, op_, wholeLines() ? RangeKind::lines : RangeKind::characters)) {
        cancelOperator();
        return false;
    }
    // Change has gone to insert mode, which reset the operator already.
    if (operatorPending()) setPendingOperator(PendingOperator::none);
    return true;
}

void ViMachine::cancelOperator() {
    TextPos start = values().operatorStart;
    start.line = std::min(start.line, ed_.lastLine());
    ed_.moveCaret(start, Move::endInsert);
    // A yank that failed leaves the record of the change before it.
    if (op_ != PendingOperator::yank) ed_.recordChange("", false);
    setPendingOperator(PendingOperator::none);
}

bool ViMachine::wholeLineMotion() {
    const int64_t n = count_ == 0 ? 0 : int64_t(count_) - 1;
    setCount(0);
    const int64_t last = ed_.caret.line + n;
    if (last >= ed_.store.count()) return ed_.refuse();
    ed_.moveCaret(static_cast<int32_t>(last), Column::at(0), Move::endInsert);
    return true;
}

bool ViMachine::wholeLines() const {
    const ViValues& v = ed_.shared().vi;
    if (v.motionKey == '%') return ed_.caret.line != v.operatorStart.line;
    const vi::CommandRow* row = vi::commandFor(v.motionKey);
    return row && (row->flags & vi::wholeLine);
}

}  // namespace qdx
