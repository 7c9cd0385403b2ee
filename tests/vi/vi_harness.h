#pragma once
// Vi mode under test: an editor window (the editor harness's) with a ViMachine, in vi mode, and rows of
// keys run through it. A row gives the text before (caret as |, anchor as ^), the keys in the
// harness's notation, the text after, and what the user was told. A row that changes the text is also
// taken back by u (the text before, exactly) and brought back by a second u, and the window must stay
// sound throughout.

#include <functional>
#include <string>
#include <vector>

#include "support/editor_harness.h"

namespace qdx::test {

class ViHarness : public EditorHarness {
public:
    // The window in vi mode with the text `marked`.
    explicit ViHarness(std::string_view marked = "|");
    // The lines as the window shows them, without caret.
    std::vector<std::string> lines() const;
};

// What the user was told, in order of kind: each message's text, then "beep" for every beep.
// Joined by " + "; empty when nothing was said.
std::string told(const RecordingPort& port);

struct ViRow {
    const char* name;
    const char* before;
    const char* keys;
    const char* after;
    const char* told = "";
    // What one u gives back when it is not `before` (a row of several changes); no caret.
    const char* undone = nullptr;
};

// Runs each row in a fresh window. `prepare` sets the window up after the text is loaded; `more`
// checks further things once the keys ran.
void expectViRows(const std::vector<ViRow>& rows, const std::function<void(ViHarness&)>& prepare = nullptr,
                  const std::function<void(ViHarness&)>& more = nullptr);

}  // namespace qdx::test
