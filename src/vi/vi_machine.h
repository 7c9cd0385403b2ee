#pragma once
// The vi interpreter of one window. In vi mode the window hands it every key; it keeps the count, the
// argument key and the operator it waits for, looks keys up in the command table and runs them on the
// window through the window's operations. The values shared by all windows (the record of the last
// change, the operator's start, the buffer, ...) live in the shared state's ViValues.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/file_editor.h"
#include "editor/key_interpreter.h"
#include "vi/command.h"

namespace qdx {

namespace vi {
struct Action;
}

class ViMachine : public KeyInterpreter {
public:
    explicit ViMachine(FileEditor& editor) : ed_(editor) {}

    // --- What the window hands over ---
    // A key in vi mode: the caret keys as insert mode has them, the arrows and Delete as vi keys.
    bool keyDown(Key key, Modifiers mods) override;
    bool charTyped(unsigned char c) override { return viChar(static_cast<char>(c)); }
    bool run(std::string_view keys, std::optional<uint32_t> count) override;
    void reset() override;
    void changeRecordDropped() override;
    uint32_t count() const override { return count_; }
    PendingKind pendingKind() const override { return kind_; }
    PendingOperator pendingOperator() const override { return op_; }

    // A character in vi mode: Escape, a key for the pending operator, or a command.
    bool viChar(char ch);
    // A key as a command, or as the argument of the command waiting for one.
    bool viDispatch(char ch);

    // --- For the commands ---
    FileEditor& editor() { return ed_; }
    ViValues& values() { return ed_.shared().vi; }
    // Each repaints its status field.
    void setCount(uint32_t n);
    void setPendingKind(PendingKind kind);
    void setPendingOperator(PendingOperator op);
    bool operatorPending() const { return op_ != PendingOperator::none; }
    // Moves the caret where a motion sends it: without scrolling or a selection when an operator waits
    // for it, else into view. Beeps and refuses for no target.
    bool follow(const vi::MotionResult& target);
    // To insert mode; the change the command recorded stays open for what is typed.
    void startInsert();
    // The operator keys, and the key that follows one (pending_operator.cpp).
    bool beginOperator(char key);
    bool countDigit(int digit);
    bool repeatLastChange();

private:
    bool runAction(const vi::Action& action, char key, uint16_t flags, PendingKind argumentOf);
    bool operatorKeyTyped(char ch);
    bool operatorMotionKey(char ch);
    // A refused or failed operator: the caret back where it began, the record dropped.
    void cancelOperator();
    bool isOperatorMotion(char ch) const;
    bool wholeLineMotion();
    bool wholeLines() const;
    bool abortOperator();
    // The shared values of this window's pending operator, from and to opValues_.
    void publishOperator();
    void keepOperator();
    void replay(const std::string& keys);

    // The shared values of the pending operator as this window left them after its last key. Another
    // window may use them meanwhile (for an operator or a change of its own); each key for this
    // operator makes them this window's again, so that its range and its record stay its own.
    struct OperatorValues {
        TextPos start;
        char key = 0, motionKey = 0;
        uint32_t repeatCount = 0;
        std::string record;
    };
    OperatorValues opValues_;

    FileEditor& ed_;
    uint32_t count_ = 0;
    PendingKind kind_ = PendingKind::none;
    PendingOperator op_ = PendingOperator::none;
};

// Every window made from now on takes its keys in vi mode through a ViMachine of its own.
void installViMode(SharedState& shared);

}  // namespace qdx
