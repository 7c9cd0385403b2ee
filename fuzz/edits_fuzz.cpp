// Arbitrary bytes as a sequence of line edits and buffer operations on a small file. After each one the
// store and the buffers must be sound, and, each operation being one undo step, one undo must give the
// text from before it back and a second one the text after it, whether it was done, refused or stopped
// midway. The input may also fail an allocation or a temporary-file write of an operation: a failed
// operation leaves the text and the undo log as they were.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "fuzz_bytes.h"
#include "platform/fault.h"
#include "platform/file_error.h"
#include "platform/memory_clipboard.h"
#include "platform/temp_dir.h"
#include "search/pattern.h"
#include "store/line_store.h"
#include "store/yank_buffers.h"

namespace {

using Lines = std::vector<std::string>;

// Passes this target's name so an abort message says which fuzzer stopped.
void check(bool ok, const char* what) {
    qdx::fuzz::check(ok, "edits fuzz", what);
}

class Bytes : public qdx::fuzz::ByteReader {
public:
    using ByteReader::ByteReader;

    // A head byte of 0xF0 or more gives a run of 'L', 150 per step above 0xF0: 0xF3 gives 450,
    // 0xF0 an empty string. Any other head gives head % 8 characters from a set that includes CR,
    // LF, tab and pattern metacharacters: 0x0A gives 2.
    std::string text() {
        static const char kChars[] = {'a', 'b', 'x', ' ', '\t', '(', '.', '*', '\r', '\n'};
        const uint8_t head = next();
        if (head >= 0xF0) return std::string(static_cast<size_t>(head - 0xF0) * 150, 'L');  // long lines
        std::string s;
        for (int n = head % 8; n > 0; --n)
            s += kChars[next() % sizeof(kChars)];
        return s;
    }
    // Picks one of nine buffer names, 0 among them, from one byte.
    char name() {
        static const char kNames[] = {0, 'a', 'b', 'A', 'B', '1', '2', '5', '9'};
        return kNames[next() % sizeof(kNames)];
    }
};

// The fault a step's input asks for, armed while this lives.
class Fault {
public:
    // A byte below 192 arms nothing. Otherwise bit 16 chooses the kind and the low four bits the
    // count: 0xD3 arms failWriteAfter(3), 0xC5 arms failAllocationAfter(5).
    explicit Fault(Bytes& in) {
        const uint8_t b = in.next();
        if (b < 192) return;
        if (b & 16) {
            qdx::fault::failWriteAfter(b % 16);
        } else {
            qdx::fault::failAllocationAfter(b % 16);
        }
    }
    // Puts both counts back to -1 on every exit from the step, thrown or not, so nothing armed for
    // one operation carries into the checks or the next step.
    ~Fault() {
        qdx::fault::failWriteAfter(-1);
        qdx::fault::failAllocationAfter(-1);
    }
    // A copy would run the destructor a second time and reset the counts while the original is
    // still armed.
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;
};

// A plain copy of the text, compared before and after each step and after each undo.
Lines linesOf(const qdx::LineStore& store) {
    Lines out;
    for (int32_t i = 0; i < store.count(); ++i)
        out.push_back(store.line(i));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qdx;
    // Static, so one temporary directory serves every input of the process.
    static TempDir dir(TempDir::systemTempPath());
    MemoryClipboard clipboard;
    YankBuffers buffers(clipboard, dir);
    LineStore store(dir);
    Bytes in(data, size);

    // At most 64 operations per input; the loop also stops when the bytes run out, even though
    // reads past the end would give 0.
    for (int steps = 0; steps < 64 && !in.done(); ++steps) {
        const Lines before = linesOf(store);
        const int32_t n = store.count();
        // below gives 0 when the store has no lines, since n is then 0.
        auto line = [&] { return in.below(n); };
        auto pos = [&] {
            const int32_t l = line();
            // Columns run up to two past the end of the line: a line of length 3 gives 0 to 4.
            // TextPos takes the column first.
            return TextPos(in.below(store.lineLength(l) + 2), l);
        };
        // Each operation gets its own undo step, so the one undo below reverts exactly that
        // operation.
        store.startUndoStep();
        bool failed = false;
        // Kept to check that a failed operation left the undo log at its old length.
        const int32_t undoBefore = store.undoLog().count();
        try {
            // Built inside the try, so the fault is disarmed before any handler or check runs.
            const Fault fault(in);
            switch (in.next() % 15) {
                case 0:
                    store.setLine(line(), in.text());
                    break;
                case 1:
                    store.splitLine(line(), in.below(12), in.next() & 1);
                    break;
                case 2:
                    // Joining needs a next line, so a one-line store skips this operation.
                    if (n > 1) {
                        int32_t col = 0;
                        store.joinLines(in.below(n - 1), false, 0, col);
                    }
                    break;
                case 3: {
                    const int32_t l = line();
                    int32_t col = -1;
                    // The count runs from 1 to n - l: with n = 5 and l = 3 it is 1 or 2.
                    const bool all = store.joinLines(l, true, 1 + in.below(n - l), col);
                    // When join reports that all lines were joined, the column it gives must fall
                    // inside the joined line.
                    check(!all || col < store.lineLength(l), "joining column past the line");
                    break;
                }
                case 4:
                    store.openLine(pos(), in.next() & 1 ? 'F' : 'B', in.next() & 1);
                    break;
                case 5:
                    store.shiftLeft(pos(), pos(), in.below(9));
                    break;
                case 6:
                    store.shiftRight(pos(), pos());
                    break;
                case 7: {
                    const std::string expr = in.text();
                    store.substituteAll(Pattern(expr.empty() ? "a" : expr), in.text());
                    break;
                }
                case 8:
                    buffers.deleteText(store, pos(), pos(), in.name(), in.next() & 1);
                    break;
                case 9:
                    buffers.deleteLines(store, line(), line(), in.name(), in.next() & 1);
                    break;
                case 10:
                    buffers.yankText(store, pos(), pos(), in.name());
                    break;
                case 11:
                    buffers.yankLines(store, line(), line(), in.name());
                    break;
                case 12: {
                    int32_t last = -1;
                    const TextPos caret = buffers.put(store, in.name(), pos(), in.next() & 1, last);
                    // The caret and last line are checked only when put reports a set caret.
                    if (caret.isSet()) {
                        check(caret.line >= 0 && caret.line < store.count(), "put's caret off the lines");
                        check(caret.column >= 0 && caret.column <= store.lineLength(caret.line),
                              "put's caret off its line");
                        check(last >= 0 && last < store.count(), "put's last line off the lines");
                    }
                    break;
                }
                case 13:
                    clipboard.setByOtherProgram(in.text() + "\r\n" + in.text());
                    break;
                case 14:
                    clipboard.setOpenable(in.next() & 1);
                    break;
            }
        } catch (const FileEditorException&) {
        } catch (const std::bad_alloc&) {
            failed = true;
        } catch (const TempFileError&) {
            failed = true;
        }
        // Run after every step, whether it succeeded, was refused or failed.
        store.checkInvariants();
        buffers.checkInvariants();
        const Lines after = linesOf(store);
        if (failed) {
            check(after == before && store.undoLog().count() == undoBefore,
                  "a failed operation changed the store");
            continue;
        }
        // An empty undo log means the step recorded nothing, so the text must not have changed.
        if (store.undoLog().isEmpty()) {
            check(after == before, "a change without undo records");
            continue;
        }
        check(store.undo(), "nothing to undo");
        store.checkInvariants();
        check(linesOf(store) == before, "undo did not restore the text");
        check(store.undo(), "nothing to redo");
        store.checkInvariants();
        check(linesOf(store) == after, "redo did not bring the change back");
    }
    return 0;
}
