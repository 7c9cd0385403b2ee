/*
 * Runs a command under injected faults: runWithFault arms the n-th allocation or write fault for
 * one body, and sweepFaults raises n until a run no longer reaches it.
 */
#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include "platform/fault.h"

namespace qdx::test {

const char* nameOf(FaultKind kind) {
    return kind == FaultKind::allocation ? "allocation" : "temporary-file write";
}

bool runWithFault(FaultKind kind, int n, const std::function<void()>& body) {
    if (kind == FaultKind::allocation) {
        fault::AllocationFault armed(n);
        body();
        // The fault has fired when it is no longer armed after the body.
        return !fault::allocationArmed();
    }
    fault::WriteFault armed(n);
    body();
    return !fault::writeArmed();
}

void sweepFaults(const std::function<bool(FaultKind kind, int n)>& run, int limit) {
    for (FaultKind kind : {FaultKind::allocation, FaultKind::write}) {
        int n = 0;
        while (run(kind, n)) {
            if (++n > limit) {
                ADD_FAILURE() << "still failing after " << limit << " " << nameOf(kind) << " faults";
                break;
            }
        }
    }
}

}  // namespace qdx::test
