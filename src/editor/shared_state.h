#pragma once
// What all editor windows share for the whole run: the font and tab metrics, the current buffer, the
// last change for the repeat command, the preferences, the search state and the list of windows. The
// program owns one; each test makes its own.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/find_replace.h"
#include "platform/clipboard.h"
#include "platform/text_measure.h"
#include "store/text_pos.h"
#include "store/yank_buffers.h"

namespace qdx {

class FileEditor;
class KeyInterpreter;

// The check marks of the Preferences menu, read by the windows when they need them.
struct Preferences {
    bool autoIndent = false;
    bool viModeNever = true;
    bool viModeDefault = false;
    bool mouseClickExitsVi = false;
    bool confirmRefresh = false;
    bool allowDuplicates = false;
};

// The values vi mode keeps for the whole run, shared by every window. Plain data: the editor only
// holds them; vi mode gives them their meaning.
struct ViValues {
    uint32_t repeatCount = 0;   // the count the repeat command uses when none is typed
    TextPos operatorStart;      // the caret when the pending operator's key was typed
    char operatorKey = 0;       // that key
    char motionKey = 0;         // the first key of the motion given to the operator
    char lastPutBuffer = 0;     // the current buffer as it was at the previous put
    char lastFindCommand = 0;   // the last of f, F, t, T that was given a character
    char lastFindChar = 0;      // the character it looked for
    uint32_t replaceCount = 0;  // the count of the pending r
};

// The keys of the last change, replayed by the vi repeat command. Each keystroke adds to them inside
// a change scope, which must be able to put them back: a checkpoint remembers only their length, and
// takes a copy the first time they change other than by adding at the end, so that typing costs the
// same however long the change grows.
class ChangeRecord {
public:
    // Registered while a change scope is open.
    struct Checkpoint {
        size_t size = 0;
        std::optional<std::string> copy;
    };

    operator const std::string&() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    friend bool operator==(const ChangeRecord& r, std::string_view keys) { return r.keys_ == keys; }

    ChangeRecord& operator+=(char key) {
        keys_ += key;
        return *this;
    }
    ChangeRecord& operator=(std::string_view keys) {
        saveForCheckpoints();
        keys_.assign(keys.data(), keys.size());
        return *this;
    }
    void clear() { *this = std::string_view(); }
    void pop_back() {
        saveForCheckpoints();
        keys_.pop_back();
    }

    void openCheckpoint(Checkpoint& c);
    // The keys back as they were at the checkpoint, which closes.
    void rollBack(Checkpoint& c);
    void closeCheckpoint(Checkpoint& c);

private:
    // Every open checkpoint without a copy takes one: the keys are about to change.
    void saveForCheckpoints();

    std::string keys_;
    std::vector<Checkpoint*> open_;
};

class SharedState {
public:
    static constexpr int32_t leftMargin = 5;
    static constexpr int32_t topMargin = 3;

    // The buffers' temporary file goes into `temp`.
    explicit SharedState(Clipboard& clipboard, TempDir& temp = TempDir::process(),
                         const TextMeasure& font = TextMeasure(8, 16))
        : buffers_(clipboard, temp), font_(font) {}

    YankBuffers& buffers() { return buffers_; }
    Clipboard& clipboard() { return buffers_.clipboard(); }

    const TextMeasure& font() const { return font_; }
    int32_t lineHeight() const { return font_.lineHeight(); }
    int32_t charWidth() const { return font_.charWidth(); }
    int32_t tabWidth() const { return tabWidth_; }
    int32_t tabStopPixels() const { return tabWidth_ * font_.charWidth(); }

    // A new editor font: every window is measured again. (Creating the font is the shell's business.)
    void setEditorFont(const TextMeasure& font);
    // A new tab width for every window; a negative width changes nothing.
    void setTabWidth(int32_t n);

    // Windows, the newest first.
    const std::vector<FileEditor*>& editors() const { return editors_; }
    void addEditor(FileEditor* e) { editors_.insert(editors_.begin(), e); }
    void removeEditor(FileEditor* e) {
        editors_.erase(std::remove(editors_.begin(), editors_.end(), e), editors_.end());
    }

    // The buffer yank, put and cut use: 0 the clipboard, a letter a named buffer (upper case appends),
    // a digit a numbered buffer for put.
    char currentBuffer = 0;
    ChangeRecord lastInsert;
    // The recently used files, newest first, at most six.
    static constexpr size_t kRecentFiles = 6;
    std::vector<std::string> mruList;
    // `path` goes to the head of the recently used files.
    void addRecentFile(const std::string& path);
    // Lines moved by ^D and ^U; 0 means half the window.
    int32_t scrollAmount = 0;
    ViValues vi;
    Preferences prefs;
    // The pattern, direction and recent patterns of every window's find, and the dialogs' place.
    SearchState search;
    // Makes the key interpreter of each new window, which takes its keys in vi mode. Unset: windows
    // have none, and ignore their keys in vi mode.
    std::function<std::unique_ptr<KeyInterpreter>(FileEditor&)> makeKeyInterpreter;

private:
    YankBuffers buffers_;
    TextMeasure font_;
    int32_t tabWidth_ = 3;  // start-up sets 8
    std::vector<FileEditor*> editors_;
};

}  // namespace qdx
