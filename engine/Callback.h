/*
 * Type-erases a callable into a fixed buffer plus a pointer to a static table of three functions:
 * call, move and destroy. The converting constructor picks the table once, by whether the function
 * fits the buffer; after that, calls, moves and destruction go through the table without knowing
 * the type. The table pointer doubles as the empty state, so the buffer holds something to destroy
 * exactly when that pointer is set.
 */
#pragma once
// A move-only callable that keeps small functions inside itself. Tweens carry a start, an update
// and a completion callback, and a move starts dozens of tweens; a callback capturing two or three
// handles fits here without going to the heap, where std::function's room for one pointer does not.
// Larger functions live in a pooled block.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/Pool.h"

namespace engine {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t kInlineBytes = 48;

    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Callback(F&& f) {
        using Fn = std::decay_t<F>;
        // An empty std::function or a null function pointer stays an empty callback.
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> ||
                      std::is_same_v<Fn, std::function<R(Args...)>>) {
            // Without this, a null pointer or empty std::function would be wrapped and the
            // callback would test as true.
            if (!f) return;
        }
        if constexpr (Fits<Fn>()) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            ops_ = &kInlineOps<Fn>;
        } else {
            static_assert(alignof(Fn) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a pooled block is not aligned for this");
            void* block = detail::PoolAllocate(sizeof(Fn));
            try {
                ::new (block) Fn(std::forward<F>(f));
            } catch (...) {
                // The destructor does not run for a constructor that throws, so the block has to
                // go back here.
                detail::PoolFree(block, sizeof(Fn));
                throw;
            }
            *reinterpret_cast<void**>(storage_) = block;
            ops_ = &kPooledOps<Fn>;
        }
    }
    Callback(Callback&& other) noexcept { TakeFrom(other); }
    Callback& operator=(Callback&& other) noexcept {
        // Moving onto itself would otherwise destroy the function before taking it.
        if (this != &other) {
            reset();
            TakeFrom(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }
    void reset() noexcept {
        if (!ops_) return;
        // Marked empty before the destroy, so a captured object whose destructor reaches back here
        // finds an empty callback and nothing is destroyed twice.
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(storage_);
    }

private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };

    template <class Fn>
    static constexpr bool Fits() {
        // A captured state of 48 bytes stays inline, one of 56 goes to the pool. A move that may
        // throw also goes to the pool, since moving a Callback is noexcept and there only the
        // block's pointer is copied.
        return sizeof(Fn) <= kInlineBytes && alignof(Fn) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Fn>;
    }

    template <class Fn>
    static constexpr Ops kInlineOps = {
        [](void* s, Args&&... args) -> R { return std::invoke(*static_cast<Fn*>(s), std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept {
            Fn* f = static_cast<Fn*>(from);
            ::new (to) Fn(std::move(*f));
            f->~Fn();
        },
        [](void* s) noexcept { static_cast<Fn*>(s)->~Fn(); },
    };

    template <class Fn>
    static constexpr Ops kPooledOps = {
        [](void* s, Args&&... args) -> R {
            return std::invoke(**static_cast<Fn**>(s), std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept { *static_cast<void**>(to) = *static_cast<void**>(from); },
        [](void* s) noexcept {
            Fn* f = *static_cast<Fn**>(s);
            f->~Fn();
            // The size must be the one given to PoolAllocate, so it is taken from the same Fn.
            detail::PoolFree(f, sizeof(Fn));
        },
    };

    void TakeFrom(Callback& other) noexcept {
        if (!other.ops_) return;
        // The table's move already ended the source's object or handed over its block, so the
        // source only drops its table; a reset there would destroy it again.
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[kInlineBytes];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
