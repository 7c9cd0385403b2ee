#pragma once
// A key interpreter for tests: it records what the window hands it and shows the state it is given.

#include <string>
#include <utility>
#include <vector>

#include "editor/key_interpreter.h"

namespace qdx::test {

class ScriptedInterpreter : public KeyInterpreter {
public:
    // What the window handed over, in order: "key" for a key-down, the character itself for a
    // character, "run:<keys>/<count>" for keys run at once (the count "-" when none was given).
    std::vector<std::string> received;
    int resets = 0, entered = 0, dropped = 0;
    // What the status bar is shown, and what run() answers.
    uint32_t shownCount = 0;
    PendingKind kind = PendingKind::none;
    PendingOperator op = PendingOperator::none;
    bool accept = true;

    bool keyDown(Key, Modifiers) override {
        received.push_back("key");
        return false;
    }
    bool charTyped(unsigned char c) override {
        received.emplace_back(1, static_cast<char>(c));
        return accept;
    }
    bool run(std::string_view keys, std::optional<uint32_t> count) override {
        received.push_back("run:" + std::string(keys) + "/" + (count ? std::to_string(*count) : "-"));
        return accept;
    }
    void reset() override {
        ++resets;
        shownCount = 0;
        kind = PendingKind::none;
        op = PendingOperator::none;
    }
    void enteredViMode() override { ++entered; }
    void changeRecordDropped() override { ++dropped; }
    uint32_t count() const override { return shownCount; }
    PendingKind pendingKind() const override { return kind; }
    PendingOperator pendingOperator() const override { return op; }
};

// Installs a fresh interpreter in `ed` and returns it (the window owns it).
template <class Editor>
ScriptedInterpreter& installScripted(Editor& ed) {
    auto owned = std::make_unique<ScriptedInterpreter>();
    ScriptedInterpreter& it = *owned;
    ed.setKeyInterpreter(std::move(owned));
    return it;
}

}  // namespace qdx::test
