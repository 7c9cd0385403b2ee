// Random keys, clicks and commands on windows of random sizes (none to three rows among them) over
// random small texts with indentation and lines near the length limit. After every step the window and
// the store must be sound and show the same text, no failure may reach the window's guard, and nothing
// may reach stderr. QDX_SOAK_STEPS sets the number of steps (a few seconds' worth by default) and
// QDX_SOAK_SEED the first seed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <sstream>

#include "editor/guard.h"
#include "support/editor_harness.h"

namespace qdx {
namespace {

using test::EditorHarness;

long fromEnvironment(const char* name, long otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : otherwise;
}

class NullCanvas : public Canvas {
public:
    void drawText(int32_t, int32_t, std::string_view, int32_t, int32_t) override {}
    void invert(const Rect&) override {}
};

// Everything written to stderr while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = dup(2);
        file_ = std::tmpfile();
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() { release(); }
    std::string release() {
        if (saved_ < 0) return {};
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
        std::string out;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            out += static_cast<char>(c);
        std::fclose(file_);
        return out;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

class Soak {
public:
    explicit Soak(uint32_t seed) : rnd_(seed) {}

    // One window over a random text, `steps` random actions on it. False after the first fault found.
    bool episode(int steps) {
        EditorHarness h;
        h.shared->prefs.autoIndent = chance(2);
        h.ed.caret = TextPos(0, 0);
        h.load(randomText());
        resize(h);
        for (int i = 0; i < steps; ++i) {
            const std::string what = act(h);
            trail_.push_back(what);
            if (trail_.size() > 40) trail_.pop_front();
            const std::string fault = check(h, i % 16 == 15);
            if (!fault.empty()) {
                ADD_FAILURE() << fault << "\nafter:\n" << trail();
                return false;
            }
        }
        return true;
    }

private:
    int below(int n) { return static_cast<int>(rnd_() % static_cast<uint32_t>(n)); }
    bool chance(int oneIn) { return below(oneIn) == 0; }
    int32_t extreme() {
        static const int32_t kValues[] = {INT32_MIN, INT32_MIN + 1, -2,       -1, 0, 1, 2,
                                          3,         INT32_MAX - 1, INT32_MAX};
        return chance(2) ? kValues[below(10)] : below(40) - 5;
    }

    std::string randomLine() {
        switch (below(6)) {
            case 0:
                return "";
            case 1:
                return std::string(MAX_LINE_LENGTH - below(4), 'L');
            case 2:
                return std::string(static_cast<size_t>(below(3)), '\t') +
                       std::string(static_cast<size_t>(below(3)), ' ');
            default: {
                static const char kChars[] = "ab x_(.)\t";
                std::string s(static_cast<size_t>(below(3)), chance(2) ? '\t' : ' ');
                for (int n = below(12); n > 0; --n)
                    s += kChars[below(sizeof kChars - 1)];
                return s;
            }
        }
    }
    std::string randomText() {
        std::string t;
        for (int n = 1 + below(8); n > 0; --n) {
            if (!t.empty()) t += '\n';
            t += randomLine();
        }
        return t;
    }

    void resize(EditorHarness& h) {
        // Rows of 16 pixels below a margin of 3: none, one, two or three rows, or a larger window.
        const int32_t rows = chance(2) ? below(4) : 4 + below(30);
        const int32_t height = 3 + rows * 16 + below(16);
        const int32_t width = chance(4) ? below(40) : 5 + 8 * (10 + below(100));
        h.port.client = Size{width, height};
        h.ed.resize(SizeKind::restored, width, height);
    }

    std::string clipboardText() {
        std::string t = randomLine();
        for (int n = below(4); n > 0; --n)
            t += (chance(3) ? "\r" : "\r\n") + randomLine();
        return t;
    }

    Point somewhere(const EditorHarness& h) {
        const Size c = h.port.client;
        return Point{below(c.width + 80) - 40, below(c.height + 80) - 40};
    }

    std::string key() {
        static const char* const kKeys[] = {"Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn"};
        static const char* const kMods[] = {"", "S-", "C-", "S-C-"};
        return std::string("<") + kMods[below(4)] + kKeys[below(8)] + ">";
    }

    // Does one random thing to the window and says what.
    std::string act(EditorHarness& h) {
        FileEditor& ed = h.ed;
        std::ostringstream what;
        auto run = [&](const std::function<void()>& f) { guarded(h.port, f); };
        const int pick = below(100);
        if (pick < 22) {
            static const char kTyped[] = "abq xy\t(){}";
            const std::string k(1, kTyped[below(sizeof kTyped - 1)]);
            what << "type '" << k << "'";
            run([&] { h.press(k); });
        } else if (pick < 42) {
            const std::string k = key();
            what << k;
            run([&] { h.press(k); });
        } else if (pick < 56) {
            static const char* const kKeys[] = {"<CR>",  "<BS>",  "<Del>", "<kp*>", "<kp+>", "<kp->",
                                                "<C-b>", "<C-d>", "<C-e>", "<C-f>", "<C-u>", "<C-y>",
                                                "<C-k>", "<Esc>", "<Tab>", "<Ins>"};
            const char* k = kKeys[below(16)];
            what << k;
            run([&] { h.press(k); });
        } else if (pick < 68) {
            const Point p = somewhere(h);
            const int kind = below(6);
            what << "mouse " << kind << " at " << p.x << "," << p.y;
            run([&] {
                switch (kind) {
                    case 0:
                        ed.mouseDown(p.x, p.y);
                        break;
                    case 1:
                        ed.mouseMove(p.x, p.y, true);
                        break;
                    case 2:
                        ed.mouseUp(p.x, p.y);
                        break;
                    case 3:
                        ed.mouseDown(p.x, p.y);
                        ed.mouseUp(p.x, p.y);
                        ed.doubleClick(p.x, p.y);
                        ed.mouseUp(p.x, p.y);
                        break;
                    case 4:
                        ed.rightDown(true);
                        break;
                    default:
                        h.port.pointerAt = p;
                        ed.dragTimer();
                }
            });
        } else if (pick < 86) {
            const int command = below(9);
            what << "command " << command;
            run([&] {
                switch (command) {
                    case 0:
                        ed.paste(0);
                        break;
                    case 1:
                        ed.deleteSelection(true);  // Cut
                        break;
                    case 2:
                        ed.yankSelection();
                        break;
                    case 3:
                        ed.deleteSelection(false);
                        break;
                    case 4:
                        ed.undoChange();
                        break;
                    case 5:
                        ed.undoLine();
                        break;
                    case 6:
                        if (ed.hasSelection()) ed.shiftLines(ed.anchor, chance(2));
                        break;
                    case 7:
                        ed.enableEditMenu();
                        break;
                    default:
                        ed.paste(1);
                }
            });
        } else {
            const int other = below(9);
            const int32_t n = extreme();
            what << "other " << other << " with " << n;
            run([&] {
                switch (other) {
                    case 0:
                        ed.jumpToLine(n);
                        break;
                    case 1:
                        resize(h);
                        break;
                    case 2:
                        ed.vScroll(static_cast<ScrollCode>(below(9)), n);
                        break;
                    case 3:
                        ed.hScroll(static_cast<ScrollCode>(below(9)), n);
                        break;
                    case 4:
                        ed.scrollCommand("BDEFUY"[below(6)], n < 0 ? 0 : n);
                        break;
                    case 5:
                        h.clipboard.setByOtherProgram(clipboardText());
                        break;
                    case 6: {
                        static const char kNames[] = {0, 'a', 'A', '1', 'b'};
                        h.shared->currentBuffer = kNames[below(5)];
                        break;
                    }
                    case 7: {
                        NullCanvas canvas;
                        const Size c = h.port.client;
                        ed.paint(canvas, Rect{0, 0, c.width, c.height});
                        break;
                    }
                    default:
                        if (chance(2)) {
                            ed.focusOut();
                        } else {
                            ed.focusIn();
                        }
                }
            });
        }
        return what.str();
    }

    // Empty when all is well.
    static std::string check(EditorHarness& h, bool commit) {
        for (const auto& m : h.port.messages) {
            if (m.caption == "Out Of Memory" || m.caption == "TEMP Full" || m.caption == "Too Many Lines")
                return "a failure reached the guard: " + m.caption;
        }
        h.port.messages.clear();
        try {
            h.ed.checkInvariants();
            h.shared->buffers().checkInvariants();
            if (commit) {
                std::vector<std::string> shown;
                for (int32_t i = 0; i < h.ed.store.count(); ++i)
                    shown.push_back(h.ed.textOf(i));
                h.ed.commitLine();
                if (test::linesOf(h.ed.store) != shown)
                    return "the window shows text the store does not hold";
            }
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    std::string trail() const {
        std::string out;
        for (const auto& s : trail_)
            out += "  " + s + "\n";
        return out;
    }

    std::mt19937 rnd_;
    std::deque<std::string> trail_;
};

TEST(Soak, RandomKeysClicksAndCommandsKeepTheWindowSound) {
    const long steps = fromEnvironment("QDX_SOAK_STEPS", 20000);
    const long seed = fromEnvironment("QDX_SOAK_SEED", 1);
    constexpr int kPerWindow = 250;
    StderrCapture err;
    for (long done = 0, episode = 0; done < steps; done += kPerWindow, ++episode) {
        const uint32_t s = static_cast<uint32_t>(seed + episode);
        SCOPED_TRACE("seed " + std::to_string(s));
        if (!Soak(s).episode(kPerWindow)) break;
    }
    EXPECT_EQ(err.release(), "") << "written to stderr";
}

}  // namespace
}  // namespace qdx
