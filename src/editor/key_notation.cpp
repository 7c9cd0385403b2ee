#include "editor/key_notation.h"

#include <string>

#include "editor/file_editor.h"

namespace qdx {
namespace {

struct Named {
    const char* name;
    Key key;
    int ch;
};

constexpr Named kNamed[] = {
    {"Left", Key::left, -1},       {"Right", Key::right, -1},      {"Up", Key::up, -1},
    {"Down", Key::down, -1},       {"Home", Key::home, -1},        {"End", Key::end, -1},
    {"PgUp", Key::pageUp, -1},     {"PgDn", Key::pageDown, -1},    {"Del", Key::del, -1},
    {"Ins", Key::insert, -1},      {"Esc", Key::escape, 27},       {"CR", Key::enter, 13},
    {"BS", Key::backspace, 8},     {"Tab", Key::tab, 9},           {"kp*", Key::keypadMultiply, '*'},
    {"kp+", Key::keypadPlus, '+'}, {"kp-", Key::keypadMinus, '-'}, {"lt", Key::other, '<'},
};

// The key of `name`, the text between < and >.
KeyStroke namedKey(std::string_view name) {
    KeyStroke k;
    while (name.size() > 2 && name[1] == '-' && (name[0] == 'S' || name[0] == 'C')) {
        k.mods |= name[0] == 'S' ? shift : control;
        name.remove_prefix(2);
    }
    for (const Named& n : kNamed) {
        if (name == n.name) {
            k.key = n.key;
            k.ch = n.ch;
            return k;
        }
    }
    if (name.size() == 1 && (k.mods & control) && name[0] >= 'a' && name[0] <= 'z') {
        k.ch = name[0] - 'a' + 1;
        return k;
    }
    throw std::invalid_argument("unknown key <" + std::string(name) + ">");
}

}  // namespace

std::vector<KeyStroke> parseKeys(std::string_view notation) {
    std::vector<KeyStroke> out;
    size_t i = 0;
    while (i < notation.size()) {
        if (notation[i] != '<') {
            KeyStroke k;
            k.ch = static_cast<unsigned char>(notation[i++]);
            out.push_back(k);
            continue;
        }
        const size_t close = notation.find('>', i);
        if (close == std::string_view::npos) throw std::invalid_argument("unclosed <");
        out.push_back(namedKey(notation.substr(i + 1, close - i - 1)));
        i = close + 1;
    }
    return out;
}

void pressKey(FileEditor& ed, const KeyStroke& key) {
    const bool discard = ed.keyDown(key.key, key.mods);
    if (key.ch >= 0 && !discard) ed.charTyped(static_cast<unsigned char>(key.ch));
}

void pressKeys(FileEditor& ed, std::string_view notation) {
    for (const KeyStroke& k : parseKeys(notation))
        pressKey(ed, k);
}

}  // namespace qdx
