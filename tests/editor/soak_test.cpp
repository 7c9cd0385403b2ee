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

    // Does one random thing to the window, as an event through its guard, and says what.
    std::string act(EditorHarness& h) {
        const int pick = below(100);
        std::string what;
        std::function<void()> event;
        if (pick < 22) {
            static const char kTyped[] = "abq xy\t(){}";
            what = std::string(1, kTyped[below(sizeof kTyped - 1)]);
            event = [&] { h.press(what); };
        } else if (pick < 42) {
            what = key();
            event = [&] { h.press(what); };
        } else if (pick < 56) {
            static const char* const kKeys[] = {"<CR>",  "<BS>",  "<Del>", "<kp*>", "<kp+>", "<kp->",
                                                "<C-b>", "<C-d>", "<C-e>", "<C-f>", "<C-u>", "<C-y>",
                                                "<C-k>", "<Esc>", "<Tab>", "<Ins>"};
            what = kKeys[below(16)];
            event = [&] { h.press(what); };
        } else if (pick < 68) {
            event = mouse(h, what);
        } else if (pick < 86) {
            event = command(h, what);
        } else {
            event = viewOrSetting(h, what);
        }
        guarded(h.port, event);
        return what;
    }

    std::function<void()> mouse(EditorHarness& h, std::string& what) {
        FileEditor& ed = h.ed;
        const Point p = somewhere(h);
        const int kind = below(7);
        what = "mouse " + std::to_string(kind) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
        switch (kind) {
            case 0:
                return [&ed, p] { ed.mouseDown(p.x, p.y); };
            case 1:
                return [&ed, p] { ed.mouseMove(p.x, p.y, true); };
            case 2:
                return [&ed, p] { ed.mouseUp(p.x, p.y); };
            case 3:
                return [&ed, p] {
                    ed.mouseDown(p.x, p.y);
                    ed.mouseUp(p.x, p.y);
                    ed.doubleClick(p.x, p.y);
                    ed.mouseUp(p.x, p.y);
                };
            case 4:
                return [&ed] { ed.rightDown(true); };
            case 5:
                return [&ed, p] { ed.pasteSelectionAt(p.x, p.y); };  // a middle click
            default:
                return [&h, p] {
                    h.port.pointerAt = p;
                    h.ed.dragTimer();
                };
        }
    }

    std::function<void()> command(EditorHarness& h, std::string& what) {
        FileEditor& ed = h.ed;
        const int which = below(12);
        const bool right = chance(2);
        static const char* const kPatterns[] = {"a", "q.", "^$", "x*", "[(){}]", "y$", "^\t", "*"};
        const std::string pattern = kPatterns[below(8)];
        static const char* const kReplacements[] = {"", "Z", "abq xy"};
        const std::string replacement = kReplacements[below(3)];
        what = "command " + std::to_string(which) + " " + pattern + " -> " + replacement;
        switch (which) {
            case 0:
                return [&ed] { ed.paste(PutWhere::before); };
            case 1:
                return [&ed] { ed.deleteSelection(KeepText::yes); };  // Cut
            case 2:
                return [&ed] { ed.yankSelection(); };
            case 3:
                return [&ed] { ed.deleteSelection(KeepText::no); };
            case 4:
                return [&ed] { ed.undoChange(); };
            case 5:
                return [&ed] { ed.undoLine(); };
            case 6:
                return [&ed, right] {
                    if (ed.hasSelection()) ed.shiftLines(ed.anchor, right ? Shift::right : Shift::left);
                };
            case 7:
                return [&ed] { ed.enableEditMenu(); };
            case 8:
                return [&ed, right, pattern] { ed.findInWindow(right, pattern); };
            case 9:
                return [&ed, replacement, pattern] { ed.replaceAndFindNext(replacement, pattern); };
            case 10:
                return [&ed, replacement, pattern] { ed.replaceAll(replacement, pattern); };
            default:
                return [&ed] { ed.paste(PutWhere::after); };
        }
    }

    std::function<void()> viewOrSetting(EditorHarness& h, std::string& what) {
        FileEditor& ed = h.ed;
        const int which = below(9);
        const int32_t n = extreme();
        const auto code = static_cast<ScrollCode>(below(9));
        what = "other " + std::to_string(which) + " with " + std::to_string(n);
        switch (which) {
            case 0:
                return [&ed, n] { ed.jumpToLine(n); };
            case 1:
                return [this, &h] { resize(h); };
            case 2:
                return [&ed, code, n] { ed.vScroll(code, n); };
            case 3:
                return [&ed, code, n] { ed.hScroll(code, n); };
            case 4: {
                const char k = "BDEFUY"[below(6)];
                return [&ed, k, n] { ed.scrollCommand(k, n < 0 ? 0 : n); };
            }
            case 5: {
                const std::string text = clipboardText();
                if (chance(2)) return [&h, text] { h.clipboard.selectByOtherProgram(text); };
                return [&h, text] { h.clipboard.setByOtherProgram(text); };
            }
            case 6: {
                static const char kNames[] = {0, 'a', 'A', '1', 'b'};
                const char name = kNames[below(5)];
                return [&h, name] { h.shared->currentBuffer = name; };
            }
            case 7:
                return [&h] {
                    NullCanvas canvas;
                    h.ed.paint(canvas, Rect{0, 0, h.port.client.width, h.port.client.height});
                };
            default:
                if (chance(2)) return [&ed] { ed.focusOut(); };
                return [&ed] { ed.focusIn(); };
        }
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
