// Arbitrary bytes as a small text and a string of keys to a window in vi mode. After every key the
// window must be sound (the store, its undo log and the buffers consistent, caret and selection inside
// the text) and show the text the store holds: its working line is the store's unless it was changed
// and not written back yet. Outside vi mode no count, argument key or operator may be left waiting.
// Some bytes are the frame's commands (Go To Line, Match Delim, Undo, a click, the focus going and
// coming back); some make the next key's allocations or temporary-file writes fail, as a full memory
// or disk would, and the window must come out of that sound as well.
//
// Input: an options byte, the text (a line count, then each line's length and characters), the keys.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "editor/file_editor.h"
#include "editor/guard.h"
#include "editor/key_notation.h"
#include "fuzz_bytes.h"
#include "platform/fault.h"
#include "platform/memory_clipboard.h"
#include "platform/temp_dir.h"
#include "support/recording_port.h"
#include "vi/vi_machine.h"

namespace {

using namespace qdx;

void check(bool ok, const char* what) {
    qdx::fuzz::check(ok, "vi fuzz", what);
}

class Bytes : public qdx::fuzz::ByteReader {
public:
    using ByteReader::ByteReader;

    // Lines of a few characters that the motions and operators care about; now and then one near
    // or past the line limit.
    std::string text() {
        static const char kChars[] = {'a', 'b', 'x', 'A', '_', '1', ' ', ' ', '\t', '(', ')', '{', '}', '.'};
        std::string s;
        for (int lines = 1 + next() % 12; lines > 0; --lines) {
            const uint8_t head = next();
            if (head >= 0xF8) {
                s += std::string(2040 + (head - 0xF8) * 2, 'L');
            } else {
                for (int n = head % 10; n > 0; --n)
                    s += kChars[next() % sizeof kChars];
            }
            s += '\n';
        }
        return s;
    }
};

// A byte below 0x80 is the character of that code; 0x80 to 0xEF one of the keys that type none, or
// type a control character, with Shift and Ctrl from bits 4 and 5.
KeyStroke keyOf(uint8_t b) {
    static const KeyStroke kNamed[] = {
        {Key::left, noModifier, -1},        {Key::right, noModifier, -1},
        {Key::up, noModifier, -1},          {Key::down, noModifier, -1},
        {Key::home, noModifier, -1},        {Key::end, noModifier, -1},
        {Key::pageUp, noModifier, -1},      {Key::pageDown, noModifier, -1},
        {Key::del, noModifier, -1},         {Key::escape, noModifier, 27},
        {Key::enter, noModifier, 13},       {Key::backspace, noModifier, 8},
        {Key::tab, noModifier, 9},          {Key::keypadMultiply, noModifier, '*'},
        {Key::keypadPlus, noModifier, '+'}, {Key::keypadMinus, noModifier, '-'},
    };
    if (b < 0x80) return KeyStroke{Key::other, noModifier, b};
    KeyStroke k = kNamed[b % 16];
    if (b & 0x10) k.mods |= shift;
    if (b & 0x20) k.mods |= control;
    return k;
}

// The fault the byte asks for, armed while this lives.
class Fault {
public:
    explicit Fault(uint8_t b) {
        if (b & 8) {
            fault::failWriteAfter(b % 8);
        } else {
            fault::failAllocationAfter(b % 8);
        }
    }
    ~Fault() {
        fault::failWriteAfter(-1);
        fault::failAllocationAfter(-1);
    }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;
};

// One step of the input: a key, a frame command, or a key under a fault.
void step(FileEditor& ed, test::RecordingPort& port, Bytes& in) {
    const uint8_t b = in.next();
    if (b < 0xF0) {
        sendKey(ed, keyOf(b));
        return;
    }
    switch (b) {
        case 0xF0:
            ed.goToLine(static_cast<int32_t>(in.next() % 24) - 2);
            break;
        case 0xF1:
            ed.matchDelimiter();
            break;
        case 0xF2:
            ed.undoChange();
            break;
        case 0xF3: {
            const int32_t x = in.next(), y = in.next();
            ed.mouseDown(x, y);
            ed.mouseUp(x, y);
            break;
        }
        case 0xF4:
            ed.focusOut();
            ed.focusIn();
            break;
        case 0xF5: {
            // What the next / or ? dialog is confirmed with.
            std::string pattern;
            for (int n = in.next() % 4; n > 0; --n)
                pattern += static_cast<char>("ab.*x(["[in.next() % 7]);
            port.patternAnswers.push_back(pattern);
            break;
        }
        default: {
            const Fault armed(in.next());
            sendKey(ed, keyOf(in.next()));
            break;
        }
    }
}

void checkWindow(const FileEditor& ed, SharedState& shared) {
    try {
        ed.checkInvariants();
        shared.buffers().checkInvariants();
    } catch (const std::exception& e) {
        check(false, e.what());
    }
    if (!ed.viMode) {
        check(ed.pendingKind() == PendingKind::none, "an argument key waits outside vi mode");
        check(ed.pendingOperator() == PendingOperator::none, "an operator waits outside vi mode");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDir dir(TempDir::systemTempPath());
    static const std::string path = dir.path() + "/text";
    Bytes in(data, size);
    const uint8_t options = in.next();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << in.text();
    }
    MemoryClipboard clipboard;
    SharedState shared(clipboard, dir);
    shared.setTabWidth(options & 1 ? 3 : 8);
    shared.prefs.viModeNever = false;
    shared.prefs.autoIndent = options & 2;
    shared.prefs.mouseClickExitsVi = options & 4;
    installViMode(shared);
    test::RecordingPort port;
    FileEditor ed(shared, port, dir);
    ed.focusIn();
    ed.openAt(path, options >> 4, 0);
    if (!(options & 8)) ed.enterViMode();
    checkWindow(ed, shared);

    for (int steps = 0; steps < 256 && !in.done(); ++steps) {
        // A failure the window lets through ends the key as it would in the program: told, and then
        // the window goes on.
        guarded(port, [&] { step(ed, port, in); });
        checkWindow(ed, shared);
        port.clearRecords();
    }
    return 0;
}
