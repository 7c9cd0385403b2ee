/*
 * Two countdowns that tests arm: each checked allocation or temporary-file write steps one down,
 * and the step from 0 fails.
 */
#include "platform/fault.h"

#include <atomic>
#include <new>

namespace qdx::fault {
namespace {
int allocationCountdown = -1;
// Loading writes the temporary file from a helper thread.
std::atomic<int> writeCountdown{-1};
}  // namespace

void failAllocationAfter(int n) {
    allocationCountdown = n;
}

void checkAllocation() {
    if (allocationCountdown < 0) return;
    // With n = 1 the second call throws, and the count then rests at -1, disarmed.
    if (allocationCountdown-- == 0) throw std::bad_alloc();
}

void failWriteAfter(int n) {
    writeCountdown = n;
}

bool writeFails() {
    int n = writeCountdown;
    while (n >= 0) {
        // A lost race reloads n and retries, so two threads never both see 0.
        if (writeCountdown.compare_exchange_weak(n, n - 1)) return n == 0;
    }
    return false;
}

bool allocationArmed() {
    return allocationCountdown >= 0;
}

bool writeArmed() {
    return writeCountdown >= 0;
}

}  // namespace qdx::fault
