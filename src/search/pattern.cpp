#include "search/pattern.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace qdx {

namespace {

// Program encoding. A byte below 0x80 is a literal of that code, so a literal of code 0 is an ordinary
// element and does not end the program. Every literal of code 128-255 becomes kNever: such a literal
// never matches, so its exact code does not matter. A closure byte stands in front of its element.
enum Op : uint8_t {
    kNever = 0x80,
    kAny,
    kLineStart,
    kLineEnd,
    kClass,  // followed by a 16-byte set of the 128 seven-bit codes
    kStar,
    kPlus,
    kOptional,
    kEnd,
};

constexpr int kClassBytes = 17;
constexpr int kSetBytes = 16;

int width(uint8_t op) {
    return op == kClass ? kClassBytes : 1;
}

uint8_t lower(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}
uint8_t upper(uint8_t c) {
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}
bool isOctal(uint8_t c) {
    return c >= '0' && c <= '7';
}

int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

class Compiler {
public:
    Compiler(uint8_t* program, std::string_view expr) : prog_(program), expr_(expr) {}

    // Returns the status; on success the program is complete and `bytes` its size.
    int16_t compile(int& bytes);

private:
    enum class Prev { none, anchor, closed, plain };

    bool atEnd() const { return i_ >= expr_.size(); }
    uint8_t next() { return static_cast<uint8_t>(expr_[i_++]); }
    uint8_t peek(size_t ahead = 0) const { return static_cast<uint8_t>(expr_[i_ + ahead]); }

    void emit(uint8_t op, Prev kind) {
        prevAt_ = used_;
        prev_ = kind;
        prog_[used_] = op;
        used_ += width(op);
    }
    void literal(int code) { emit(code < 0x80 ? static_cast<uint8_t>(code) : uint8_t{kNever}, Prev::plain); }
    int escape();
    void charClass();

    uint8_t* prog_;
    std::string_view expr_;
    size_t i_ = 0;
    int used_ = 0;
    int prevAt_ = -1;
    Prev prev_ = Prev::none;
};

int16_t Compiler::compile(int& bytes) {
    while (!atEnd()) {
        if (used_ >= Pattern::kProgramSize - 1) return Pattern::tooLong;
        const uint8_t c = next();
        switch (c) {
            case '^':
                if (used_ == 0) {
                    emit(kLineStart, Prev::anchor);
                } else {
                    literal(c);
                }
                break;
            case '$':
                if (atEnd()) {
                    emit(kLineEnd, Prev::anchor);
                } else {
                    literal(c);
                }
                break;
            case '.':
                emit(kAny, Prev::plain);
                break;
            case '[':
                if (Pattern::kProgramSize - used_ < kClassBytes + 1) return Pattern::tooLong;
                charClass();
                break;
            case '*':
            case '+':
            case '?': {
                // After an anchor or another closure this is reported as too long, not as illegal.
                if (prev_ != Prev::plain) return Pattern::tooLong;
                std::memmove(prog_ + prevAt_ + 1, prog_ + prevAt_, static_cast<size_t>(used_ - prevAt_));
                prog_[prevAt_] = c == '*' ? kStar : c == '+' ? kPlus : kOptional;
                ++used_;
                prev_ = Prev::closed;
                break;
            }
            case '\\':
                literal(escape());
                break;
            default:
                literal(c);
                break;
        }
    }
    prog_[used_++] = kEnd;
    bytes = used_;
    return Pattern::ok;
}

// Decodes the escape after a backslash; returns a code from 0 to 255.
int Compiler::escape() {
    if (atEnd()) return '\\';
    const uint8_t c = next();
    switch (lower(c)) {
        case 'b':
            return 8;
        case 'e':
            return 27;
        case 'f':
            return 12;
        case 'n':
            return 10;
        case 'r':
            return 13;
        case 's':
            return ' ';
        case 't':
            return 9;
        case 'x': {
            int value = 0;
            for (int k = 0; k < 3 && !atEnd() && hexValue(peek()) >= 0; ++k)
                value = value * 16 + hexValue(next());
            return value & 0xff;
        }
        case '^':
            // \^ closing the expression names no control character: it stays a ^.
            if (atEnd()) return '^';
            return (upper(next()) - 64) & 0xff;
        default:
            if (isOctal(c)) {
                int value = c - '0';
                for (int k = 1; k < 3 && !atEnd() && isOctal(peek()); ++k)
                    value = value * 8 + (next() - '0');
                return value & 0xff;
            }
            return c;
    }
}

void Compiler::charClass() {
    uint8_t* set = prog_ + used_ + 1;
    std::memset(set, 0, kSetBytes);
    auto add = [set](int code) { set[(code & 0x7f) >> 3] |= static_cast<uint8_t>(1u << (code & 7)); };

    const bool negated = !atEnd() && peek() == '^';
    if (negated) ++i_;
    bool first = true;
    while (!atEnd()) {
        const uint8_t c = peek();
        if (c == ']') {
            ++i_;
            break;
        }
        if (c == '-' && !first && i_ + 1 < expr_.size()) {
            // Both ends are taken as written, escapes undecoded; the lower end was added as a member,
            // and the upper one is consumed even when it is a ].
            const uint8_t p = static_cast<uint8_t>(expr_[i_ - 1]);
            const uint8_t q = peek(1);
            for (int code = std::min(p, q) + 1; code <= std::max(p, q); ++code)
                add(code);
            i_ += 2;
        } else if (c == '\\') {
            ++i_;
            add(escape());
        } else {
            // A leading -, or one that closes the expression, is a plain member.
            add(c);
            ++i_;
        }
        first = false;
    }
    if (negated) {
        for (int k = 0; k < kSetBytes; ++k)
            set[k] = static_cast<uint8_t>(~set[k]);
    }
    emit(kClass, Prev::plain);
}

// Results of matching the program from one element: the end position, or one of these.
constexpr int kFail = -1;
constexpr int kAbort = -2;

// Why failures can be remembered: a closure X* or X+ that fails at p also fails at every later position
// of the same run of X, whose candidates are a subset of those at p, so one failure stands for the whole
// stretch from p to the end of the run. Whether the rest of the program matches from a position never
// depends on where the attempt began (^ can only be the first element), so what failed for one start
// position fails for the next ones too.

// One failed stretch per closure, the last one seen; enough when a closure keeps to one run of X, which
// is what nearly every pattern does (.*, \s*).
class Stretches {
public:
    bool has(int pc, int p) const {
        const int k = pc >> 1;  // closures lie at least two bytes apart
        return (valid_ >> k & 1) && lo_[k] <= p && p <= hi_[k];
    }
    void add(int pc, int from, int to) {
        const int k = pc >> 1;
        // A stretch that ends where the known one begins extends it; any other replaces it.
        if (!((valid_ >> k & 1) && to + 1 == lo_[k])) hi_[k] = to;
        lo_[k] = from;
        valid_ |= uint64_t{1} << k;
    }

private:
    uint64_t valid_ = 0;
    int lo_[Pattern::kProgramSize / 2];
    int hi_[Pattern::kProgramSize / 2];
};

// Every failed (closure, position) state of a search, for patterns that wander between runs.
class Memo {
public:
    // Room for every closure of any program on a line of 4096 characters, twice what the store allows;
    // longer lines fit when fewer closures back up.
    static constexpr int kWords = 64 * 65;

    // False when the line is too long for the buffer.
    bool init(const uint8_t* prog, int positions) {
        int rows = 0;
        for (int pc = 0; prog[pc] != kEnd;) {
            const uint8_t op = prog[pc];
            if (op == kStar || op == kPlus) row_[pc] = static_cast<uint8_t>(rows++);
            if (op == kStar || op == kPlus || op == kOptional) ++pc;
            pc += width(prog[pc]);
        }
        stride_ = (positions + 63) / 64;
        if (rows * stride_ > kWords) return false;
        std::memset(bits_, 0, sizeof(uint64_t) * static_cast<size_t>(rows * stride_));
        return true;
    }

    bool has(int pc, int p) const { return (bits_[row_[pc] * stride_ + (p >> 6)] >> (p & 63)) & 1; }
    void add(int pc, int from, int to) {
        uint64_t* row = bits_ + row_[pc] * stride_;
        for (int p = from; p <= to; ++p)
            row[p >> 6] |= uint64_t{1} << (p & 63);
    }

private:
    uint64_t bits_[kWords];
    uint8_t row_[Pattern::kProgramSize];
    int stride_ = 0;
};

// Backtracking over the program from one start position after another, remembering failed closures in a
// Known (Stretches or Memo). With Stretches the work is bounded by `steps`, and the search gives up with
// kAbort when they run out; with a Memo it runs to its end.
template <class Known>
class Matcher {
public:
    Matcher(const uint8_t* prog, std::string_view line, int scanStart, long steps, Known& known)
        : prog_(prog),
          text_(reinterpret_cast<const uint8_t*>(line.data())),
          n_(static_cast<int>(line.size())),
          scanStart_(scanStart),
          steps_(steps),
          known_(known) {}

    // The first start position from `from` on where the program matches, with its end in `end`; or -1;
    // or kAbort with the position that was being tried in `end`.
    int scan(int from, int& end);

private:
    static constexpr bool kBounded = std::is_same_v<Known, Stretches>;

    bool one(int pc, int p) const {
        if (p >= n_) return false;
        const uint8_t op = prog_[pc];
        const uint8_t c = text_[p];
        if (op < 0x80) return c == op;
        if (op == kAny) return c != '\n';
        if (op == kClass) return inSet(prog_ + pc + 1, c);
        return false;
    }
    static bool inSet(const uint8_t* set, uint8_t c) { return (set[(c & 0x7f) >> 3] >> (c & 7)) & 1; }

    int run(int pc, int p);
    int closure(int pc, int p);

    const uint8_t* prog_;
    const uint8_t* text_;
    int n_;
    int scanStart_;
    long steps_;
    Known& known_;
};

template <class Known>
int Matcher<Known>::run(int pc, int p) {
    for (;;) {
        const uint8_t op = prog_[pc];
        switch (op) {
            case kEnd:
                return p;
            case kLineStart:
                if (p != scanStart_) return kFail;
                ++pc;
                break;
            case kLineEnd:
                if (p < n_ && text_[p] != '\n') return kFail;
                ++pc;
                break;
            case kOptional:
                // What ? takes it keeps: there is no second try without it.
                ++pc;
                if (one(pc, p)) ++p;
                pc += width(prog_[pc]);
                break;
            case kStar:
            case kPlus:
                return closure(pc, p);
            default:
                if (!one(pc, p)) return kFail;
                ++p;
                pc += width(op);
                break;
        }
    }
}

template <class Known>
int Matcher<Known>::closure(int pc, int p) {
    const int least = prog_[pc] == kPlus ? 1 : 0;
    const int el = pc + 1;
    const int rest = el + width(prog_[el]);
    if (prog_[rest] == kEnd) {
        int e = p;
        while (one(el, e))
            ++e;
        steps_ -= e - p;
        return e - p >= least ? e : kFail;
    }
    if (known_.has(pc, p)) return kFail;

    // Take the run of X, stopping early at a position already known to fail: every candidate from there
    // to the run's end has been tried.
    int e = p;
    bool known = false;
    while (one(el, e)) {
        ++e;
        if (known_.has(pc, e)) {
            known = true;
            break;
        }
    }
    steps_ -= e - p;
    if (e - p < least) return kFail;
    for (int q = known ? e + least - 1 : e; q >= p + least; --q) {
        if constexpr (kBounded) {
            if (--steps_ < 0) return kAbort;
        }
        const int r = run(rest, q);
        if (r != kFail) return r;
    }
    known_.add(pc, p, known ? e - 1 : e);
    return kFail;
}

template <class Known>
int Matcher<Known>::scan(int from, int& end) {
    const uint8_t first = prog_[0];
    auto attempt = [&](int pc, int s, int at) {
        const int r = run(pc, at);
        if (r == kAbort) end = s;
        if (r >= 0) end = r;
        return r;
    };
    if (first == kLineStart) {
        if (from != scanStart_) return -1;
        const int r = attempt(0, from, from);
        return r >= 0 ? from : r;
    }
    if (first < 0x80) {
        // A leading literal: only its occurrences can start a match.
        for (int s = from; s < n_; ++s) {
            const void* hit = std::memchr(text_ + s, first, static_cast<size_t>(n_ - s));
            if (!hit) return -1;
            s = static_cast<int>(static_cast<const uint8_t*>(hit) - text_);
            const int r = attempt(1, s, s + 1);
            if (r >= 0) return s;
            if (r == kAbort) return kAbort;
        }
        return -1;
    }
    for (int s = from; s < n_; ++s) {
        if (first == kClass) {
            while (s < n_ && !inSet(prog_ + 1, text_[s]))
                ++s;
            if (s == n_) return -1;
        }
        const int r = attempt(0, s, s);
        if (r >= 0) return s;
        if (r == kAbort) return kAbort;
    }
    return -1;
}

// The rest of a search whose plain backtracking ran out of steps at start position `from`.
__attribute__((noinline)) int findWithMemo(const uint8_t* prog, std::string_view line, int start, int from,
                                           int& end) {
    Memo memo;
    const int positions = static_cast<int>(line.size()) + 1;
    if (memo.init(prog, positions)) return Matcher<Memo>(prog, line, start, 0, memo).scan(from, end);
    // A line longer than the store ever holds: exact, but the work is not bounded.
    Stretches stretches;
    const long unlimited = std::numeric_limits<long>::max();
    const int col = Matcher<Stretches>(prog, line, start, unlimited, stretches).scan(from, end);
    return col == kAbort ? -1 : col;
}

// A character that every match must contain (a literal outside any closure), or -1 when there is none;
// kNever when nothing can match.
int16_t requiredCharacter(const uint8_t* prog) {
    int16_t found = -1;
    for (int pc = 0; prog[pc] != kEnd;) {
        const uint8_t op = prog[pc];
        if (op == kStar || op == kPlus || op == kOptional) {
            ++pc;
        } else if (op <= kNever) {
            found = op;
            if (op == kNever) break;
        }
        pc += width(prog[pc]);
    }
    return found;
}

}  // namespace

Pattern::Pattern(std::string_view text) : program_(new uint8_t[kProgramSize]()) {
    text = text.substr(0, text.find('\0'));
    int bytes = 0;
    if (text.empty() || text[0] == '*' || text[0] == '+' || text[0] == '?' || text[0] == '\n') {
        status_ = illegal;
    } else {
        status_ = Compiler(program_.get(), text.substr(0, text.find('\n'))).compile(bytes);
    }
    if (status_ != ok) {
        // A program that can match nothing, should it ever be run.
        program_[0] = kNever;
        program_[1] = kEnd;
        bytes = 0;
    }
    bytes_ = static_cast<int16_t>(bytes);
    required_ = requiredCharacter(program_.get());
}

Pattern::Pattern(const Pattern& other)
    : program_(new uint8_t[kProgramSize]),
      status_(other.status_),
      bytes_(other.bytes_),
      required_(other.required_) {
    std::memcpy(program_.get(), other.program_.get(), kProgramSize);
}

Pattern& Pattern::operator=(const Pattern& other) {
    if (this != &other) {
        std::memcpy(program_.get(), other.program_.get(), kProgramSize);
        status_ = other.status_;
        bytes_ = other.bytes_;
        required_ = other.required_;
    }
    return *this;
}

Pattern::~Pattern() = default;

int16_t Pattern::status() {
    const int16_t s = status_;
    status_ = ok;
    return s;
}

int Pattern::find(std::string_view line, int start, int& length) const {
    int consumed = 0;
    return find(line, start, length, consumed);
}

bool Pattern::anchored() const {
    return bytes_ > 0 && program_[0] == kLineStart;
}

int Pattern::find(std::string_view line, int start, int& length, int& consumed) const {
    length = 0;
    consumed = 0;
    const int n = static_cast<int>(line.size());
    if (bytes_ == 0 || start < 0 || start > n) return -1;
    const uint8_t* prog = program_.get();
    if (start == n) {
        // The empty text: only the anchors can match it, reported as one character so that a search
        // resuming behind it moves on.
        const bool anchors =
            prog[0] == kLineEnd || (prog[0] == kLineStart && (prog[1] == kEnd || prog[1] == kLineEnd));
        if (!anchors) return -1;
        length = 1;
        return start;
    }
    if (required_ == kNever) return -1;
    if (required_ >= 0 && !std::memchr(line.data() + start, required_, static_cast<size_t>(n - start)))
        return -1;
    // Plain backtracking is enough for almost every line; a pattern that backs up too much gets a memo.
    const long budget = 1024 + 16L * n;
    Stretches stretches;
    int end = 0;
    int col = Matcher<Stretches>(prog, line, start, budget, stretches).scan(start, end);
    if (col == kAbort) col = findWithMemo(prog, line, start, end, end);
    if (col < 0) return -1;
    consumed = end - col;
    length = std::max(1, consumed);
    return col;
}

}  // namespace qdx
