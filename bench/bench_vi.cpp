// Vi keys on a whole file: a window opens the file as the program does, goes into vi mode and takes the
// keys; the time of the keys alone is printed, and with --save the text is written out as Save As
// would, so that a session can be checked from outside as bytes in, keys, bytes out.

#include <chrono>

#include "bench.h"
#include "bench_port.h"
#include "editor/file_editor.h"
#include "editor/key_notation.h"
#include "platform/memory_clipboard.h"
#include "vi/vi_machine.h"

namespace qdx::bench {
namespace {

struct ViOptions {
    std::string file, keys;
    std::optional<std::string> saveTo;
    bool autoIndent = false;
};

ViOptions viOptions(const Args& a) {
    ViOptions o{a[0], a[1], std::nullopt, false};
    for (size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--auto-indent") {
            o.autoIndent = true;
        } else if (a[i] == "--save" && i + 1 < a.size()) {
            o.saveTo = a[++i];
        } else {
            throw std::invalid_argument("unknown option " + a[i]);
        }
    }
    return o;
}

int runVi(const Args& a) {
    const ViOptions o = viOptions(a);
    const std::vector<KeyStroke> keys = parseKeys(o.keys);
    Phases t;
    MemoryClipboard clipboard;
    SharedState shared(clipboard);
    shared.setTabWidth(8);
    shared.prefs.autoIndent = o.autoIndent;
    shared.prefs.viModeNever = false;
    installViMode(shared);
    BenchPort port(80, 25);
    FileEditor editor(shared, port);
    editor.openAt(o.file, 0, 0);
    std::printf("%-12s %8d\n", "lines", editor.store.count());
    t.done("load");
    editor.enterViMode();
    const auto start = std::chrono::steady_clock::now();
    for (const KeyStroke& k : keys)
        pressKey(editor, k);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.done("keys");
    std::printf("%-12s %10.1f us\n", "keys alone", seconds * 1e6);
    std::printf("%-12s %8d\n%-12s %8d\n%-12s %8d\n", "lines", editor.store.count(), "beeps", port.beeps,
                "messages", port.messages);
    if (!o.saveTo) return 0;
    port.saveAsPath = o.saveTo;
    if (!editor.saveFileAs()) return 1;
    t.done("save");
    return 0;
}

const char* const kViHelp =
    "      Opens FILE in a window of 80 columns and 25 rows (tab width 8, Auto Indent off unless\n"
    "      --auto-indent), goes into vi mode, gives it KEYS and prints the time they took and the peak\n"
    "      memory; --save OUT then writes the text to OUT as Save As does.\n"
    "      KEYS: a character stands for itself (d, G, 3, ., space ...). A key with a name is written\n"
    "      <Name>: <Esc> <CR> (Enter) <BS> (Backspace) <Tab> <Del> <Ins> <Left> <Right> <Up> <Down>\n"
    "      <Home> <End> <PgUp> <PgDn>, the keypad's <kp*> <kp+> <kp->, and <lt> for the character <.\n"
    "      Control keys: <C-a> to <C-z> (<C-f> pages forward); S- and C- before a name hold Shift and\n"
    "      Ctrl (<S-End>, <C-Home>). Example: quendrix-bench vi big.c 'dGu'; 'cwnew<Esc>'; '<lt>G'.\n";

Registration viCommand(Command{"vi", "FILE KEYS [--save OUT] [--auto-indent]", 2, runVi, 5, kViHelp});

}  // namespace
}  // namespace qdx::bench
