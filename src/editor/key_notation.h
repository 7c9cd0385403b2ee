#pragma once
// Keys written as one string, for the tests and the bench: plain characters are typed as they stand;
// <Name> is a key, with the prefixes S- (Shift) and C- (Ctrl): <Left> <Right> <Up> <Down> <Home> <End>
// <PgUp> <PgDn> <Del> <Ins> <Esc> <CR> <BS> <Tab> <Space> <kp*> <kp+> <kp-> <lt> (a '<'), and <C-x>,
// Ctrl with a letter, which types the control character (<C-d> is ^D).

#include <string>
#include <string_view>
#include <vector>

#include "editor/keys.h"

namespace qdx {

class FileEditor;

// One key as the window receives it: the key going down, then the character it types (none: -1).
struct KeyStroke {
    Key key = Key::other;
    Modifiers mods = noModifier;
    int ch = -1;
};

// Throws std::invalid_argument for an unclosed < or a name the notation does not have.
std::vector<KeyStroke> parseKeys(std::string_view keys);

// Key-down, then the character unless the window discards it.
void sendKey(FileEditor& ed, const KeyStroke& stroke);
void pressKeys(FileEditor& ed, std::string_view keys);

// The notation in a few lines, for a program's --help.
extern const char* const keyNotationHelp;

}  // namespace qdx
