/*
 * Turns a key string into key strokes and feeds them to a window as if typed: a plain character
 * stands for itself, and <Name> is a named key with optional S- and C- prefixes. pressKeys parses
 * the whole string first, so a malformed string throws std::invalid_argument before any key is
 * sent.
 */
#include "editor/key_notation.h"

#include <stdexcept>

#include "editor/file_editor.h"

namespace qdx {
namespace {

struct NamedKey {
    const char* name;
    Key key;
    int ch;
};

// Each name with its key and the character that key also types, or -1 when it types none; <lt>
// gives a literal '<', which the parser would otherwise take as the start of a name.
const NamedKey kNamed[] = {
    {"Left", Key::left, -1},           {"Right", Key::right, -1},     {"Up", Key::up, -1},
    {"Down", Key::down, -1},           {"Home", Key::home, -1},       {"End", Key::end, -1},
    {"PgUp", Key::pageUp, -1},         {"PgDn", Key::pageDown, -1},   {"Del", Key::del, -1},
    {"Ins", Key::insert, -1},          {"Esc", Key::escape, 27},      {"CR", Key::enter, 13},
    {"BS", Key::backspace, 8},         {"Tab", Key::tab, 9},          {"Space", Key::other, ' '},
    {"kp*", Key::keypadMultiply, '*'}, {"kp+", Key::keypadPlus, '+'}, {"kp-", Key::keypadMinus, '-'},
    {"lt", Key::other, '<'},
};

// The key inside <...>, its prefixes taken off.
KeyStroke namedKey(std::string_view name) {
    KeyStroke k;
    // Prefixes stack, so <S-C-Left> holds both. The size test keeps a bare "S" or "C-" from being
    // stripped; such a name then fails the lookup and throws.
    while (name.size() > 2 && name[1] == '-' && (name[0] == 'S' || name[0] == 'C')) {
        k.mods |= name[0] == 'S' ? shift : control;
        name.remove_prefix(2);
    }
    for (const NamedKey& n : kNamed) {
        if (name == n.name) {
            k.key = n.key;
            k.ch = n.ch;
            return k;
        }
    }
    // Or-ing 0x20 folds an upper-case ASCII letter to lower case, so <C-F> and <C-f> both give 'f'
    // - 'a' + 1 = 6; without Ctrl, a single letter is refused.
    const char letter = name.size() == 1 ? static_cast<char>(name[0] | 0x20) : 0;
    if (!(k.mods & control) || letter < 'a' || letter > 'z')
        throw std::invalid_argument("unknown key <" + std::string(name) + ">");
    k.ch = letter - 'a' + 1;
    return k;
}

}  // namespace

std::vector<KeyStroke> parseKeys(std::string_view keys) {
    std::vector<KeyStroke> out;
    size_t i = 0;
    while (i < keys.size()) {
        if (keys[i] != '<') {
            out.push_back(KeyStroke{Key::other, noModifier, static_cast<unsigned char>(keys[i++])});
            continue;
        }
        const size_t close = keys.find('>', i);
        if (close == std::string_view::npos) throw std::invalid_argument("unclosed <");
        out.push_back(namedKey(keys.substr(i + 1, close - i - 1)));
        i = close + 1;
    }
    return out;
}

void sendKey(FileEditor& ed, const KeyStroke& stroke) {
    const bool discard = ed.keyDown(stroke.key, stroke.mods);
    // The character follows only when keyDown did not ask for it to be discarded; a key whose
    // character is -1 types nothing.
    if (stroke.ch >= 0 && !discard) ed.charTyped(static_cast<unsigned char>(stroke.ch));
}

void pressKeys(FileEditor& ed, std::string_view keys) {
    for (const KeyStroke& k : parseKeys(keys))
        sendKey(ed, k);
}

const char* const keyNotationHelp =
    "KEYS is one string: each character is typed as it stands, and <Name> is a key:\n"
    "  <Esc> Escape, <CR> Enter, <BS> Backspace, <Tab> Tab, <Space> the space bar, <lt> a '<'\n"
    "  <Left> <Right> <Up> <Down> the arrows, <Home> <End> <PgUp> <PgDn> <Ins> <Del>\n"
    "  <kp*> <kp+> <kp-> the keypad's *, + and -\n"
    "  <C-x> Ctrl with a letter, which types that control character (<C-f> is ^F, <C-m> is Enter's ^M)\n"
    "  <S-Name> and <C-Name> hold Shift or Ctrl with a key, e.g. <S-End> or <C-Left>\n"
    "Example: 3dw, dGu, >G, yGP, cwnew<Esc>, <C-d>.\n";

}  // namespace qdx
