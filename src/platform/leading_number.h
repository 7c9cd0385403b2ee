#pragma once
// The number a text begins with, as number entry fields read it: blanks and tabs skipped, an optional
// sign, then decimal digits up to the first other character. Text without digits reads as 0.

#include <cstdint>
#include <string_view>

namespace qdx {

// A number too large for 32 bits gives the nearest value that fits, never a wrapped one.
int32_t leadingNumber(std::string_view text);

}  // namespace qdx
