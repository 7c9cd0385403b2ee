#pragma once
// The system clipboard as the editor uses it: plain 8-bit text with CR LF between lines. An
// implementation translates the system's own line ends to and from CR LF.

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
    // Replaces its content by `text`. False, changing nothing, when it cannot be opened.
    virtual bool setText(std::string_view text) = 0;
    // True while the clipboard still holds the text of this program's last successful setText, so
    // that text put there by another program since is never taken for ours.
    virtual bool holdsOwnText() const = 0;
};

}  // namespace qdx
