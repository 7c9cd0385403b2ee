#pragma once
// Keys written as one string, as the tests, the benchmark and the fuzzer give them to a window. A plain
// character is typed as it stands. <Name> is a key: <Esc> <CR> <BS> <Tab> <Del> <Ins> <Left> <Right>
// <Up> <Down> <Home> <End> <PgUp> <PgDn>, the keypad's <kp*> <kp+> <kp->, and <lt> for a '<'. Before
// a name, S- holds Shift and C- holds Ctrl: <S-End>, <C-Home>; <C-a> to <C-z> type the control
// characters 1 to 26.

#include <stdexcept>
#include <string_view>
#include <vector>

#include "editor/keys.h"

namespace qdx {

class FileEditor;

// One key as the window receives it: the key going down, then the character it types, if any.
struct KeyStroke {
    Key key = Key::other;
    Modifiers mods = noModifier;
    int ch = -1;  // the character typed; -1 for none
};

// The keys of `notation`. Throws std::invalid_argument for an unknown <name> or an unclosed <.
std::vector<KeyStroke> parseKeys(std::string_view notation);

// Gives one key to the window: key-down, then its character unless the window discards it.
void pressKey(FileEditor& ed, const KeyStroke& key);
// Parses `notation` and gives each key to the window.
void pressKeys(FileEditor& ed, std::string_view notation);

}  // namespace qdx
