#pragma once
// Recycled memory for the engine's small objects that come and go every move (game objects,
// tweens, routine frames and their bookkeeping). A freed block waits on the free list of its size
// class for the next request of that class, so steady play does not go back to the heap. Blocks
// are kept for the life of the program. Main thread only, like the object registry.
#include <cstddef>

namespace engine::detail {

void* PoolAllocate(std::size_t size);
// `size` is the size that was asked of PoolAllocate.
void PoolFree(void* block, std::size_t size) noexcept;
// Blocks waiting for reuse in the size class of `size` (for tests).
std::size_t PoolSpare(std::size_t size);

// Gives a class pooled `new` and `delete`.
#define ENGINE_POOLED_NEW                                                                             \
    static void* operator new(std::size_t size) { return ::engine::detail::PoolAllocate(size); }    \
    static void operator delete(void* block, std::size_t size) noexcept {                            \
        ::engine::detail::PoolFree(block, size);                                                     \
    }

}  // namespace engine::detail
