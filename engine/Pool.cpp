#include "engine/Pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {
namespace {

constexpr std::size_t kGrain = 32;                  // size classes are multiples of this
constexpr std::size_t kLargest = 4096;              // bigger blocks go straight to the heap
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};
// Plain pointers with no destructor: the lists outlive every static that may still free a block,
// and the leak checker sees the spare blocks as reachable.
FreeBlock* g_free[kClasses + 1];
std::size_t g_spare[kClasses + 1];

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* PoolAllocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses) return ::operator new(size);
    if (FreeBlock* b = g_free[c]) {
        POOL_UNPOISON(b, c * kGrain);
        g_free[c] = b->next;
        --g_spare[c];
        return b;
    }
    return ::operator new(c * kGrain);
}

void PoolFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = g_free[c];
    g_free[c] = b;
    ++g_spare[c];
    // A stale pointer into a recycled block still trips the address sanitizer.
    POOL_POISON(b, c * kGrain);
}

void PoisonSpare(void* memory, std::size_t size) noexcept { POOL_POISON(memory, size); }
void UnpoisonSpare(void* memory, std::size_t size) noexcept { POOL_UNPOISON(memory, size); }

std::size_t PoolSpare(std::size_t size) {
    const std::size_t c = ClassOf(size);
    return c == 0 || c > kClasses ? 0 : g_spare[c];
}

}  // namespace engine::detail
