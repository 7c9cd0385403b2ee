#pragma once
// Keys as the editor window sees them: the keys it acts on by themselves, apart from the characters
// they may also type.

#include <cstdint>

namespace qdx {

enum class Key {
    other,
    pageUp,
    pageDown,
    end,
    home,
    left,
    up,
    right,
    down,
    insert,
    del,
    escape,
    enter,
    backspace,
    tab,
    keypadMultiply,
    keypadPlus,
    keypadMinus,
};

enum Modifier : unsigned { noModifier = 0, shift = 1, control = 2, alt = 4 };
using Modifiers = unsigned;

}  // namespace qdx
