#pragma once
// An editor window driven without a screen: a FileEditor with a RecordingPort, 8-pixel characters,
// 16-pixel rows, tab width 8, and an in-memory clipboard. Texts are written with the caret inside
// them ("ab|c", lines joined by \n) and, when there is a selection, its anchor as ^.
// Keys are one string in the key notation of editor/key_notation.h.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/file_editor.h"
#include "editor/key_notation.h"
#include "platform/memory_clipboard.h"
#include "support/recording_port.h"
#include "support/store_helpers.h"

namespace qdx::test {

class EditorHarness {
public:
    EditorHarness();
    ~EditorHarness();

    // Replaces the text (unmodified, nothing to undo), places caret and anchor, and measures the lines.
    void load(std::string_view marked);
    // The text as the window has it: the store's lines with the working line in place of the caret line.
    std::string text() const;
    void press(std::string_view keys);

    StoreEnv env;
    MemoryClipboard clipboard;
    std::unique_ptr<SharedState> shared;
    RecordingPort port;
    std::unique_ptr<FileEditor> editorPtr;
    FileEditor& ed;

private:
    static std::unique_ptr<FileEditor> make(SharedState& shared, RecordingPort& port, TempDir& temp);
};

using ::qdx::pressKeys;

// A case of keys: the text before, the keys, the text after.
struct KeyRow {
    const char* name;
    const char* before;
    const char* keys;
    const char* after;
};
// Runs each row in a fresh window (with Auto Indent as given); `more` checks further things on it,
// given the text before the keys.
void expectKeyRows(const std::vector<KeyRow>& rows, bool autoIndent = false,
                   const std::function<void(EditorHarness&, const std::string& before)>& more = nullptr);

}  // namespace qdx::test
