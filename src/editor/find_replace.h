#pragma once
// The search state every window shares: the pattern, the direction, the recent patterns and where the
// regular-expression dialog stands; and what the frame's find and replace dialogs tell the frame. The
// window's find and replace themselves are FileEditor operations (find_replace.cpp).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/window_port.h"

namespace qdx {

struct SearchState {
    static constexpr size_t kHistory = 20;

    // The text last confirmed in the regular-expression dialog or the find and replace dialogs.
    std::string pattern;
    // Down, towards the end of the file. Find Previous and vi's N search the other way without
    // changing it.
    bool forward = true;
    // The recent patterns, newest first; no two equal.
    std::vector<std::string> history;
    // The replace dialog's replacement text, as its last notice gave it.
    std::string replaceText;
    // Where the regular-expression dialog stands, in screen coordinates; only left and top place it.
    Rect dialogRect{50, 50, 0, 0};

    // `text` to the head of the history, leaving it there once. An empty text is no pattern to recall.
    void addToHistory(const std::string& text);
};

// What a find or replace dialog tells the frame: the button pressed, or that it is closing, with the
// texts and direction the dialog shows.
struct SearchNotice {
    enum class Action { findNext, replace, replaceAll, closing };
    Action action = Action::findNext;
    std::string findText;
    std::string replaceText;
    bool down = true;
};

// The dialog's texts and direction become the search state (a closing dialog's too).
void takeSearchNotice(SearchState& state, const SearchNotice& notice);

// A line can hold neither a line break nor a NUL: text that would put one there is refused.
bool fitsInALine(std::string_view text);

}  // namespace qdx
