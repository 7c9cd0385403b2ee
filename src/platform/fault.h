#pragma once
// Hooks that let tests make chosen allocations or temporary-file writes fail, so that the paths taken
// when memory runs out or the temporary disk is full can be exercised. Off unless a test arms them.

namespace qdx::fault {

// The `n`-th checked allocation from now fails (0: the next one); a negative n disarms the hook.
void failAllocationAfter(int n);

// Called before each allocation whose failure the store handles; throws std::bad_alloc when armed.
void checkAllocation();

// The `n`-th write to a temporary file from now fails as on a full disk; a negative n disarms it.
void failWriteAfter(int n);

// Called before each write to a temporary file: true when this one is to fail.
bool writeFails();

// Whether an armed hook has yet to fire: after a run, false means it fired (or was never armed).
bool allocationArmed();
bool writeArmed();

// Disarms the hook when it goes out of scope (for tests).
class AllocationFault {
public:
    explicit AllocationFault(int n) { failAllocationAfter(n); }
    ~AllocationFault() { failAllocationAfter(-1); }
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;
};

class WriteFault {
public:
    explicit WriteFault(int n) { failWriteAfter(n); }
    ~WriteFault() { failWriteAfter(-1); }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};

}  // namespace qdx::fault
