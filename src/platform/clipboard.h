#pragma once
// The system clipboard as the editor uses it: plain 8-bit text with CR LF between lines. An
// implementation translates the system's own line ends to and from CR LF.
//
// Beside it, the primary selection of X11 desktops: what is selected now, offered to a middle click in
// any program, and pasted from by ours. Where the system has none, offers go nowhere and it is empty.

#include <functional>
#include <string>
#include <string_view>

namespace qdx {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // False while the clipboard cannot be used (another program holds it open).
    virtual bool canOpen() const = 0;
    // Whether it holds text at all.
    virtual bool hasText() const = 0;
    // Its text; empty when it holds none or cannot be opened.
    virtual std::string text() const = 0;
    // Replaces its content by `text`, which it may keep as it is (a yank of a whole file is large).
    // False, changing nothing, when it cannot be opened.
    virtual bool setText(std::string text) = 0;
    // True while the clipboard still holds the text of this program's last successful setText, so
    // that text put there by another program since is never taken for ours.
    virtual bool holdsOwnText() const = 0;

    // Offers the text `source` gives as the primary selection, asking it afresh whenever a program
    // pastes, until another program or another offer takes the selection. `owner` names the offer.
    virtual void offerSelection(const void* owner, std::function<std::string()> source) = 0;
    // If `owner`'s offer still holds the primary selection, the text its source gives now stays there
    // in its place, and the source is never asked again (it is about to change or go).
    virtual void freezeSelection(const void* owner) = 0;
    // Whether the primary selection holds text, and that text (empty when there is none).
    virtual bool hasSelectionText() const = 0;
    virtual std::string selectionText() const = 0;
};

}  // namespace qdx
