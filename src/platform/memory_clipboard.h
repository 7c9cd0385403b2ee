#pragma once
// A clipboard held in memory, for tests and the benchmark. It can play the other programs of the
// desktop: one that sets text of its own, and one that keeps the clipboard open.

#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace qdx {

class MemoryClipboard : public Clipboard {
public:
    bool canOpen() const override { return openable_; }
    bool hasText() const override { return openable_ && hasText_; }
    std::string text() const override { return hasText() ? text_ : std::string(); }
    bool setText(std::string_view text) override {
        if (!openable_) return false;
        text_.assign(text);
        hasText_ = true;
        ours_ = true;
        ++sets_;
        return true;
    }
    bool holdsOwnText() const override { return hasText() && ours_; }

    // Another program puts `text` on the clipboard.
    void setByOtherProgram(std::string_view text) {
        text_.assign(text);
        hasText_ = true;
        ours_ = false;
    }
    // Another program empties the clipboard.
    void emptyByOtherProgram() {
        text_.clear();
        hasText_ = false;
        ours_ = false;
    }
    // While false, the clipboard cannot be opened.
    void setOpenable(bool openable) { openable_ = openable; }
    // How many times this program set text.
    int setCount() const { return sets_; }

private:
    std::string text_;
    bool hasText_ = false;
    bool ours_ = false;
    bool openable_ = true;
    int sets_ = 0;
};

}  // namespace qdx
