/*
 * Turns an exception that escaped an event's handler into what the user sees: the failure is
 * rethrown to learn its type, and memory, temporary-file and store-limit failures each pick a
 * caption for one fixed warning.
 */
#include "editor/guard.h"

#include <cstdio>
#include <new>

#include "platform/file_error.h"
#include "store/file_editor_exception.h"

namespace qdx {

const char kFailureMessage[] =
    "Please save your work immediately\nand exit Quendrix.  It may be\nnecessary to close one or more\n"
    "applications to save your work.";

void reportFailure(Prompt& prompt, std::exception_ptr failure) {
    const char* caption = nullptr;
    try {
        // Rethrowing is the only way to inspect an exception_ptr; the first matching catch wins,
        // so the specific types must stay ahead of std::exception.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        caption = "Out Of Memory";
    } catch (const FileError&) {
        caption = "TEMP Full";
    } catch (const FileEditorException&) {
        caption = "Too Many Lines";
    } catch (const std::exception& e) {
        // Nothing to tell the user; the event ends here.
        std::fprintf(stderr, "quendrix: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quendrix: unknown failure\n");
    }
    if (caption) prompt.message(kFailureMessage, caption, Icon::error);
}

}  // namespace qdx
