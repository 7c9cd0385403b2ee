#pragma once
// A clipboard held in memory, for tests and the benchmark, with a primary selection. It can play the
// other programs of the desktop: one that sets text of its own, one that keeps the clipboard open, and
// one that selects text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clipboard.h"

namespace qdx {

class MemoryClipboard : public Clipboard {
public:
    bool canOpen() const override { return openable_; }
    bool hasText() const override { return openable_ && hasText_; }
    std::string text() const override { return hasText() ? text_ : std::string(); }
    bool setText(std::string text) override {
        if (!openable_) return false;
        text_ = std::move(text);
        hasText_ = true;
        ours_ = true;
        ++sets_;
        return true;
    }
    bool holdsOwnText() const override { return hasText() && ours_; }

    void offerSelection(const void* owner, std::function<std::string()> source) override {
        selectionOwner_ = owner;
        selectionSource_ = std::move(source);
        selection_.reset();
    }
    void freezeSelection(const void* owner) override {
        if (!selectionSource_ || owner != selectionOwner_) return;
        selection_ = selectionSource_();
        if (selection_->empty()) selection_.reset();
        selectionSource_ = nullptr;
        selectionOwner_ = nullptr;
    }
    bool hasSelectionText() const override { return selectionSource_ || selection_; }
    std::string selectionText() const override {
        return selectionSource_ ? selectionSource_() : selection_.value_or(std::string());
    }
    // Whether `owner` offers the primary selection now.
    bool offersSelection(const void* owner) const { return selectionSource_ && owner == selectionOwner_; }
    // Another program selects `text`.
    void selectByOtherProgram(std::string_view text) {
        selectionOwner_ = nullptr;
        selectionSource_ = nullptr;
        selection_ = std::string(text);
    }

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
    const void* selectionOwner_ = nullptr;
    std::function<std::string()> selectionSource_;
    std::optional<std::string> selection_;  // once frozen or another program's
};

}  // namespace qdx
