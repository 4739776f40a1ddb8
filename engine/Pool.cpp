#include "engine/Pool.h"

#include <new>
#include <vector>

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

// The spare blocks of each class. Never destroyed, so statics torn down at exit may still free
// into them; kept outside the blocks, so a spare block can be poisoned whole and the leak checker
// still sees every one of them.
struct Spares {
    std::vector<void*> blocks[kClasses + 1];
};
Spares& S() {
    static Spares* spares = new Spares;
    return *spares;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* PoolAllocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses) return ::operator new(size);
    if (auto& spare = S().blocks[c]; !spare.empty()) {
        void* b = spare.back();
        spare.pop_back();
        POOL_UNPOISON(b, c * kGrain);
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
    S().blocks[c].push_back(block);
    // A stale pointer into a spare block still trips the address sanitizer.
    POOL_POISON(block, c * kGrain);
}

std::size_t PoolSpare(std::size_t size) {
    const std::size_t c = ClassOf(size);
    return c == 0 || c > kClasses ? 0 : S().blocks[c].size();
}

}  // namespace engine::detail
