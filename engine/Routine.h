#pragma once
// Routines: C++20 coroutines owned by the object that started them.
//
//   Routine Board::DestroyMatches() {
//       ...
//       co_await Wait(0.1f);          // seconds of game time
//       co_await WaitWhile(this, [](const Board& b) { return b.droppingItems > 0; }, 0.1f);
//       co_await NextFrame();
//       co_await EndOfFrame();        // after rendering, before deferred destroys
//       co_await FixedStep();         // the next 0.02 s fixed step
//       co_await StartRoutine(Other());   // wait for another routine to end
//   }
//
// A started routine runs at once up to its first co_await. Each later resumption happens in the
// routine phase of a later frame (never twice in one pass), in the order the routines were started.
// Destroying the owner ends its routines; their locals are destroyed, nothing after the co_await
// runs. Keep awaitables small values and routines member or free functions: no capturing lambdas.
#include <coroutine>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Pool.h"

namespace engine {

class Entity;

class Routine {
public:
    struct promise_type {
        // Routine frames come and go every move; their memory is recycled by size.
        ENGINE_POOLED_NEW
        uint64_t id = 0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

// Names a started routine; awaiting it waits until it has ended (at once if it already has).
struct RoutineRef {
    uint64_t id = 0;
    bool Running() const;
    bool await_ready() const noexcept { return !Running(); }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

struct Wait {
    // A constructor, so Wait(s) builds with compilers that lack C++20's parenthesised aggregates.
    constexpr Wait(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
// `while (still(*subject)) co_await Wait(seconds);`, as one wait: the question is asked at each
// wake-up where the routine would ask it, and the routine resumes only once the answer is no. A
// headless run may pass over wake-ups whose answer is yes. `still` must only read (a captureless
// lambda will do), and `subject` must live as long as the routine's owner.
struct WaitWhile {
    template <class T, class Still>
    WaitWhile(const T* subject, Still, float seconds) noexcept : seconds(seconds), subject(subject), still(&Ask<T, Still>) {
        static_assert(std::is_empty_v<Still> && std::is_default_constructible_v<Still>, "a captureless lambda");
    }
    float seconds;
    const void* subject;
    bool (*still)(const void*);
    bool StillWaits() const { return still(subject); }
    bool await_ready() const noexcept { return !StillWaits(); }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}

private:
    template <class T, class Still>
    static bool Ask(const void* subject) {
        return Still{}(*static_cast<const T*>(subject));
    }
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

namespace Routines {
RoutineRef Start(Entity* owner, Routine routine, const std::string& name = "");
void Stop(Entity* owner, const std::string& name);
void StopAll(Entity* owner);
void EndOwnedBy(Entity* owner);
// Frame phases, called by the main loop.
void RunFixedSteps(double fixedTime);
void RunDue();
void RunEndOfFrame();
// Earliest game time at which a waiting routine becomes due; +infinity if none waits on time,
// -infinity if one waits for the next frame, the end of a frame or a fixed step.
double NextDueTime();
// Whether a routine whose wait ends at `wake` (a NextDueTime) runs in a frame that starts at `time`.
inline bool DueAt(double wake, double time) { return time + 1e-6 >= wake; }
// For a headless run passing over quiet frames: whether some routine would resume in a frame at
// `time` (a WaitWhile that would only wait again does not); and, for a frame passed over, the
// WaitWhile wake-ups in it wait again as they would have.
bool ResumesAt(double time);
void PassWakeUps(double time);
size_t Count();
void Clear();
}  // namespace Routines

}  // namespace engine
