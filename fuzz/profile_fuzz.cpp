// Arbitrary bytes as a profile: they must come back unchanged, and a key that is set must read back as
// its value (also after the text is read again), one that is removed as absent.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "profile fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    if (in.size() < 3) return 0;
    // The last three bytes give the lengths of a section, a key and a value taken from the end.
    size_t lengths[3] = {static_cast<uint8_t>(in[in.size() - 3]) % 16u,
                         static_cast<uint8_t>(in[in.size() - 2]) % 16u,
                         static_cast<uint8_t>(in[in.size() - 1]) % 16u};
    in.remove_suffix(3);
    std::string_view parts[3];
    for (int i = 2; i >= 0; --i) {
        size_t n = lengths[i] < in.size() ? lengths[i] : in.size();
        parts[i] = in.substr(in.size() - n);
        in.remove_suffix(n);
    }
    const std::string_view section = parts[0], key = parts[1], value = parts[2];

    qdx::ProfileText text(in);
    check(text.bytes() == in, "an unchanged text came back different");

    std::optional<std::string> before = text.value(section, key);
    if (text.set(section, key, value)) {
        bool blanksAround =
            !value.empty() && (std::string_view(" \t\v\f").find(value.front()) != std::string_view::npos ||
                               std::string_view(" \t\v\f").find(value.back()) != std::string_view::npos);
        if (!blanksAround) {
            check(text.value(section, key) == std::string(value), "a set value does not read back");
            check(qdx::ProfileText(text.bytes()).value(section, key) == std::string(value),
                  "a set value does not read back from the written text");
            check(text.changed() == (before != std::string(value)), "the changed flag is wrong");
        }
    } else {
        check(text.bytes() == in && !text.changed(), "a refused set changed the text");
    }

    text.remove(section, key);
    check(!text.value(section, key), "a removed key is still there");
    check(!qdx::ProfileText(text.bytes()).value(section, key), "a removed key is back in the written text");
    return 0;
}
