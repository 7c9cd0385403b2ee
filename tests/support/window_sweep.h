#pragma once
// A command of a window swept over failures: failed at any allocation or any write to a temporary file,
// it must leave the window as it was (the text, the caret and selection, the working line and its
// flags, the recorded change, the undo log); what the window shows must be what the store holds; and
// after a run that did succeed, one undo must bring the old text back.

#include <functional>

#include "support/editor_harness.h"

namespace qdx::test {

using Step = std::function<void(EditorHarness&)>;

// A step that presses keys.
Step keys(const char* k);

struct SweepRow {
    const char* name;
    const char* before;  // with the caret as |, the anchor as ^
    Step command;
    Step prepare = nullptr;
    const char* clipboard = nullptr;  // put there by another program
    bool autoIndent = false;
    bool lineSelect = false;
};

// Sweeps the row. `alsoCheck` looks at every run afterwards, told whether the command failed.
void sweepRow(const SweepRow& r, const std::function<void(EditorHarness&, bool failed)>& alsoCheck = nullptr);

}  // namespace qdx::test
