#pragma once
// A hook that lets tests make chosen allocations fail, so that the paths taken when memory runs out
// can be exercised. Off unless a test arms it.

namespace qdx::fault {

// The `n`-th checked allocation from now fails (0: the next one); a negative n disarms the hook.
void failAllocationAfter(int n);

// Called before each allocation whose failure the store handles; throws std::bad_alloc when armed.
void checkAllocation();

// Disarms the hook when it goes out of scope (for tests).
class AllocationFault {
public:
    explicit AllocationFault(int n) { failAllocationAfter(n); }
    ~AllocationFault() { failAllocationAfter(-1); }
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;
};

}  // namespace qdx::fault
