// The interpreter: how keys arrive, the count, the argument keys, the buffer prefix and the repeat
// command. The operator machinery is in pending_operator.cpp.

#include "vi/vi_machine.h"

#include <string>

#include "editor/change_scope.h"
#include "vi/command_table.h"
#include "vi/commands.h"

namespace qdx {

namespace {

constexpr char kEscape = 27;

}  // namespace

void installViMode(SharedState& shared) {
    shared.makeKeyInterpreter = [](FileEditor& ed) { return std::make_unique<ViMachine>(ed); };
}

bool ViMachine::keyDown(Key key, Modifiers mods) {
    const bool ctrlHeld = mods & control;
    switch (key) {
        case Key::pageUp:
        case Key::pageDown:
        case Key::home:
        case Key::end:
            ed_.caretKey(key, mods);
            return true;
        case Key::left:
            viChar(ctrlHeld ? 'B' : 'h');
            return true;
        case Key::right:
            viChar(ctrlHeld ? 'W' : 'l');
            return true;
        case Key::up:
            // The codes of the arrow keys themselves, which the table has as up and down.
            viChar(ctrlHeld ? vi::ctrl('Y') : '&');
            return true;
        case Key::down:
            viChar(ctrlHeld ? vi::ctrl('E') : '(');
            return true;
        case Key::del:
            viChar('x');
            return true;
        default:
            return false;  // the character the key types comes on its own
    }
}

bool ViMachine::run(std::string_view keys, std::optional<uint32_t> count) {
    // The frame's command means its own keys: an argument key or operator left waiting would take
    // them. It is dropped first, as Escape drops it; the count typed stays.
    if (kind_ != PendingKind::none || operatorPending()) {
        const uint32_t typed = count_;
        viChar(kEscape);
        setCount(typed);
    }
    if (count) setCount(*count);
    for (char c : keys)
        if (!viChar(c)) return false;
    return true;
}

void ViMachine::reset() {
    count_ = 0;
    kind_ = PendingKind::none;
    op_ = PendingOperator::none;
}

void ViMachine::changeRecordDropped() {
    values().repeatCount = 0;
}

void ViMachine::setCount(uint32_t n) {
    count_ = n;
    ed_.port().repaintStatus(StatusField::count);
}

void ViMachine::setPendingKind(PendingKind kind) {
    kind_ = kind;
    ed_.port().repaintStatus(StatusField::motion);
}

void ViMachine::setPendingOperator(PendingOperator op) {
    op_ = op;
    ed_.port().repaintStatus(StatusField::operation);
}

bool ViMachine::viChar(char ch) {
    if (ch == kEscape) {
        const bool replacing = kind_ == PendingKind::replace;
        ed_.resetViState();
        ed_.recordChange("", false);
        // The characters r highlighted would otherwise be replaced by the next thing typed.
        if (replacing) ed_.clearSelection();
        return false;
    }
    if (operatorPending()) return operatorKeyTyped(ch);
    return viDispatch(ch);
}

bool ViMachine::viDispatch(char ch) {
    if (kind_ != PendingKind::none) {
        const PendingKind kind = kind_;
        setPendingKind(PendingKind::none);
        const vi::ArgumentRow* row = vi::argumentFor(kind);
        if (!row) return ed_.refuse();
        return runAction(row->action, ch, row->flags, kind);
    }
    const vi::CommandRow* row = vi::commandFor(ch);
    if (!row) {
        setCount(0);
        return ed_.refuse();
    }
    if (!runAction(row->action, ch, row->flags, PendingKind::none)) return false;
    if (row->waitsFor != PendingKind::none) setPendingKind(row->waitsFor);
    return true;
}

bool ViMachine::runAction(const vi::Action& action, char key, uint16_t flags, PendingKind argumentOf) {
    const uint32_t typed = count_;
    if (!(flags & vi::keepsCount)) setCount(0);
    const vi::Call call{*this, ed_, key, (flags & vi::takesCount) ? typed : 0, argumentOf};
    if (action.motion) {
        const bool late = flags & vi::keepsSelectionIfRefused;
        if (!late) ed_.clearSelection();
        const vi::MotionResult target = action.motion(call);
        if (late && target) ed_.clearSelection();
        return follow(target);
    }
    return action.run ? action.run(call) : true;
}

bool ViMachine::follow(const vi::MotionResult& target) {
    if (!target) return ed_.refuse();
    ed_.moveCaret(target->line, target->column,
                  target->remember ? Move::remember | Move::endInsert : Move::endInsert);
    if (operatorPending()) return true;
    if (target->placeOnly) {
        ed_.placeCaret();
    } else {
        ed_.ensureCaretVisible();
    }
    return true;
}

void ViMachine::startInsert() {
    ed_.viModeOff();
}

bool ViMachine::countDigit(int digit) {
    // Beyond this, ten times the count could leave the signed 32-bit range.
    if (count_ > 214748364u) {
        ed_.refuse(Operation::viCount, Reason::countOverflow);
        setCount(0);
        return false;
    }
    setCount(count_ * 10 + static_cast<uint32_t>(digit));
    return true;
}

bool ViMachine::repeatLastChange() {
    SharedState& shared = ed_.shared();
    if (shared.lastInsert.empty()) return ed_.refuse();
    if (count_ == 0) setCount(values().repeatCount);
    // The replay records itself afresh; what it repeated is kept to be repeated again.
    const std::string keys = shared.lastInsert;
    const uint32_t repeatCount = values().repeatCount;
    // The replay is one change, all or nothing.
    ChangeScope change(ed_);
    ed_.setReplaying(true);
    try {
        replay(keys);
        ed_.setReplaying(false);
        ed_.viModeOn();  // which drops the selection
    } catch (...) {
        ed_.setReplaying(false);
        change.rollback();
        ed_.viModeBack();  // as the window was
        throw;
    }
    change.commit();
    ed_.ensureCaretVisible();
    shared.lastInsert = keys;
    values().repeatCount = repeatCount;
    return true;
}

void ViMachine::replay(const std::string& keys) {
    size_t i = 0;
    bool accepted = true;
    while (i < keys.size() && ed_.viMode && accepted)
        accepted = viChar(keys[i++]);
    // The rest is the text typed in the insert mode the replayed command began.
    if (!accepted) return;
    for (; i < keys.size(); ++i)
        ed_.charTyped(static_cast<unsigned char>(keys[i]));
}

namespace vi {

bool countDigit(const Call& c) {
    return c.vm.countDigit(c.key - '0');
}

bool zeroKey(const Call& c) {
    if (c.vm.count() != 0) return c.vm.countDigit(0);
    c.ed.clearSelection();
    return c.vm.follow(lineStart(c));
}

bool bufferName(const Call& c) {
    const char k = c.key;
    if ((k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z') || (k >= '1' && k <= '9')) {
        c.ed.chooseBuffer(k);
    } else if (k == '"') {
        c.ed.chooseBuffer(0);  // the clipboard again
    } else {
        return c.ed.refuse();
    }
    return true;
}

bool operatorKey(const Call& c) {
    return c.vm.beginOperator(c.key);
}

bool repeatLastChange(const Call& c) {
    return c.vm.repeatLastChange();
}

}  // namespace vi

}  // namespace qdx
