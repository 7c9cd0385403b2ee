#pragma once
// What the fuzz targets read their input with, and how they stop on a broken rule.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qdx::fuzz {

// Stops the run with `what` broke, for `target`, when `ok` is false.
inline void check(bool ok, const char* target, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}

// The input, a byte at a time; past its end every byte is 0.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool done() const { return p_ == end_; }
    uint8_t next() { return p_ == end_ ? 0 : *p_++; }
    int32_t below(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(next() % n); }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

}  // namespace qdx::fuzz
