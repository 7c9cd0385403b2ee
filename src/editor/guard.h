#pragma once
// Every event that reaches an editor window runs inside this guard, so that an exhausted resource ends
// the event with a warning instead of ending the program.

#include <exception>

#include "editor/window_port.h"

namespace qdx {

extern const char kFailureMessage[];

// Reports an exception that an event's handler let through: memory, the temporary file and store
// limits get the fixed warning with their own caption; anything else ends the event silently.
void reportFailure(Prompt& prompt, std::exception_ptr failure);

template <class Handler>
void guarded(Prompt& prompt, Handler&& handler) {
    try {
        handler();
    } catch (...) {
        reportFailure(prompt, std::current_exception());
    }
}

}  // namespace qdx
