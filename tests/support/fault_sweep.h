#pragma once
// Sweeping a command over failures: the n-th checked allocation, or separately the n-th write to a
// temporary file, fails for n = 0, 1, 2, ... until a run makes fewer such calls than n.

#include <functional>
#include <string>

namespace qdx::test {

enum class FaultKind { allocation, write };

const char* nameOf(FaultKind kind);

// Runs `body` with the n-th fault of `kind` armed; true when it fired.
bool runWithFault(FaultKind kind, int n, const std::function<void()>& body);

// Calls `run(kind, n)` for both kinds and n = 0, 1, 2, ... while `run` returns true (the fault fired).
// Gives up with a test failure past `limit` runs of one kind.
void sweepFaults(const std::function<bool(FaultKind kind, int n)>& run, int limit = 400);

}  // namespace qdx::test
