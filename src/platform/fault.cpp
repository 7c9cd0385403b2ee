#include "platform/fault.h"

#include <new>

namespace qdx::fault {
namespace {
int countdown = -1;
}

void failAllocationAfter(int n) {
    countdown = n;
}

void checkAllocation() {
    if (countdown < 0) return;
    if (countdown-- == 0) throw std::bad_alloc();
}

}  // namespace qdx::fault
