// Arbitrary bytes as a text typed into a window and then keys given to it in vi mode. After every key the
// window must be sound (its store, its caret, selection and view within the text), must show what the
// store holds, and vi mode's own state must agree with the window's mode.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "editor/file_editor.h"
#include "editor/guard.h"
#include "editor/key_notation.h"
#include "platform/memory_clipboard.h"
#include "platform/temp_dir.h"
#include "support/recording_port.h"
#include "vi/vi_machine.h"

namespace {

using qdx::Key;
using qdx::KeyStroke;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "vi fuzz: %s\n", what);
        std::abort();
    }
}

// Every key a byte can stand for: the printable characters, the control characters, and the keys
// with names.
std::vector<KeyStroke> keyTable() {
    std::vector<KeyStroke> keys;
    for (int c = 1; c < 127; ++c) {
        if (c != '<') keys.push_back(KeyStroke{Key::other, qdx::noModifier, c});
    }
    for (const char* named :
         {"<lt>",    "<Esc>",   "<Esc>",    "<CR>",      "<BS>",   "<Tab>",    "<Del>",  "<Left>", "<Right>",
          "<Up>",    "<Down>",  "<C-Left>", "<C-Right>", "<C-Up>", "<C-Down>", "<Home>", "<End>",  "<C-Home>",
          "<C-End>", "<S-End>", "<PgUp>",   "<PgDn>",    "<kp*>",  "<kp+>",    "<kp->"})
        keys.push_back(qdx::parseKeys(named).front());
    return keys;
}

// The text: up to eight lines of characters vi's motions tell apart, some of them long.
void typeText(qdx::FileEditor& ed, const uint8_t*& p, const uint8_t* end) {
    static const char kChars[] = "ab_1 .(){}<>\tx;";
    const int lines = p < end ? 1 + *p++ % 8 : 1;
    for (int l = 0; l < lines; ++l) {
        if (l > 0) qdx::pressKeys(ed, "<CR>");
        const uint8_t head = p < end ? *p++ : 0;
        const size_t length = head >= 0xF8 ? static_cast<size_t>(head - 0xF8) * 300 : head % 12;
        for (size_t i = 0; i < length; ++i) {
            const char c = kChars[(p < end ? *p++ : i) % (sizeof kChars - 1)];
            qdx::pressKey(ed, KeyStroke{c == '\t' ? Key::tab : Key::other, qdx::noModifier, c});
        }
    }
}

void checkWindow(const qdx::FileEditor& ed) {
    try {
        ed.checkInvariants();
    } catch (const std::logic_error& e) {
        std::fprintf(stderr, "vi fuzz: %s\n", e.what());
        std::abort();
    }
    if (!ed.lineDirty && !ed.indentOnly)
        check(ed.lineText == ed.store.line(ed.caret.line), "the window shows a line the store does not hold");
    if (!ed.viMode) {
        check(ed.pendingKind() == qdx::PendingKind::none, "a pending argument key outside vi mode");
        check(ed.pendingOperator() == qdx::PendingOperator::none, "a pending operator outside vi mode");
    }
    check(!ed.replaying, "a replay that did not end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qdx;
    static TempDir dir(TempDir::systemTempPath());
    static const std::vector<KeyStroke> keys = keyTable();
    MemoryClipboard clipboard;
    SharedState shared(clipboard, dir);
    shared.setTabWidth(8);
    shared.prefs.viModeNever = false;
    installViMode(shared);
    test::RecordingPort port;
    FileEditor ed(shared, port, dir);
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    guarded(port, [&] { typeText(ed, p, end); });
    guarded(port, [&] { pressKeys(ed, "<Esc>"); });
    checkWindow(ed);
    for (int n = 0; n < 256 && p < end; ++n) {
        guarded(port, [&] { pressKey(ed, keys[*p++ % keys.size()]); });
        checkWindow(ed);
    }
    return 0;
}
