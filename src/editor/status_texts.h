#pragma once
// What the status bar shows, decided without any GUI toolkit: the text of each of the nine fields and
// whether it is drawn grayed. The bar reads the active window afresh for every paint; it keeps nothing.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "editor/key_interpreter.h"
#include "editor/window_port.h"

namespace qdx {

class FileEditor;

struct StatusText {
    std::string text;
    bool grayed = false;
};

// Indexed by StatusField.
using StatusTexts = std::array<StatusText, 9>;

// The texts for the active window `e` (null when there is none), with `currentBuffer` the buffer yank,
// put and cut use (0 the clipboard) and `now` the local time. Only the hour, minute, month and day of
// `now` are read.
StatusTexts statusTexts(const FileEditor* e, char currentBuffer, const std::tm& now);

}  // namespace qdx
