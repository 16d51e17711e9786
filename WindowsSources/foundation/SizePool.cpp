/*
 * Free blocks are chained through their own first bytes, one list per size class and thread; Take
 * pops the block that Give pushed last.
 */
#include "foundation/SizePool.h"

namespace sizepool {

namespace {

constexpr std::size_t kClasses = kLargest / kStep;

struct FreeBlock {
    FreeBlock* next;
};

thread_local FreeBlock* tFree[kClasses] = {};

// 1 to 16 bytes give class 0, 17 gives 1 and 256 gives 15. Callers rule out 0 first, as it would
// wrap.
std::size_t ClassOf(std::size_t size) { return (size - 1) / kStep; }

}  // namespace

void* Take(std::size_t size)
{
    if (size == 0 || size > kLargest)
        return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (FreeBlock* b = tFree[c]) {
        tFree[c] = b->next;
        return b;
    }
    // The full class size, so the block fits a later request for any size in its class.
    return ::operator new((c + 1) * kStep);
}

void Give(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = tFree[c];
    tFree[c] = b;
}

std::size_t Waiting(std::size_t size)
{
    if (size == 0 || size > kLargest)
        return 0;
    std::size_t n = 0;
    for (const FreeBlock* b = tFree[ClassOf(size)]; b; b = b->next)
        ++n;
    return n;
}

}  // namespace sizepool
