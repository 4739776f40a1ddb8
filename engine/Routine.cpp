/*
 * Runs coroutines as routines that belong to an entity. Start takes the coroutine frame out of the
 * Routine, appends an entry and resumes it; at a co_await the awaitable writes its kind of wait
 * into the current entry, and a later phase pass resumes the entries that are due. One global
 * scheduler holds this state. Ended entries are marked Done and stay listed until Compact, so a
 * pass can go on by index while routines start and stop each other.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"

namespace engine {
namespace {

enum class WaitKind { Running, Seconds, Frame, EndFrame, Fixed, Routine, Done };

// Owns the coroutine frame but has no destructor that frees it, so Finish must run before an entry
// is dropped.
struct Entry {
    ENGINE_POOLED_NEW
    uint64_t id = 0;
    Routine::Handle handle;
    Handle<Entity> owner;
    SlotRef ownerSlot;
    std::string name;
    WaitKind kind = WaitKind::Running;
    double wake = 0;
    const WaitWhile* poll = nullptr;  // a Seconds wait asked again at each wake-up (lives in the frame)
    uint64_t suspendPass = 0;
    uint64_t awaited = 0;
    bool running = false;
    bool stopRequested = false;
};

struct Scheduler {
    // In start order, which is also id order: ids are handed out increasing, and compaction keeps
    // the order, so a routine is found by its id with a binary search.
    std::vector<std::unique_ptr<Entry>> entries;
    size_t live = 0;  // entries not yet done
    // The innermost routine being resumed, null outside Resume. The awaitables find their entry
    // through it, so Resume puts the outer routine back after a nested start.
    Entry* current = nullptr;
    uint64_t nextId = 1;
    uint64_t pass = 1;
    bool dirty = false;
    // How many entries wait in each way, so a phase nobody waits for skips its walk.
    size_t waiting[static_cast<size_t>(WaitKind::Done) + 1] = {};

    void SetKind(Entry* e, WaitKind kind) {
        --waiting[static_cast<size_t>(e->kind)];
        ++waiting[static_cast<size_t>(kind)];
        e->kind = kind;
    }
    size_t Waiting(WaitKind kind) const { return waiting[static_cast<size_t>(kind)]; }

    // Destroying the frame runs the destructors of the routine's locals. The Done check makes a
    // second call do nothing, so live drops once per routine.
    void Finish(Entry* e) {
        if (e->kind == WaitKind::Done) return;
        if (e->handle) {
            e->handle.destroy();
            e->handle = nullptr;
        }
        SetKind(e, WaitKind::Done);
        --live;
        dirty = true;
    }
    // A waiting entry counts as running too; a Done entry or a missing id gives false. With ids 3,
    // 5 and 8 left, a search for 4 lands on 5 and the id comparison rejects it.
    bool IsRunning(uint64_t id) const {
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const std::unique_ptr<Entry>& e, uint64_t want) { return e->id < want; });
        return it != entries.end() && (*it)->id == id && (*it)->kind != WaitKind::Done;
    }
    void Resume(Entry* e) {
        Entry* previous = current;
        current = e;
        SetKind(e, WaitKind::Running);
        // The awaitable that poll points to lives in the coroutine frame and ends with its
        // co_await, so the pointer is dropped before the routine goes on.
        e->poll = nullptr;
        e->running = true;
        e->handle.resume();
        e->running = false;
        current = previous;
        if (e->handle.done() || e->stopRequested) Finish(e);
    }
    void Suspend(WaitKind kind) {
        assert(current && "co_await outside a started routine");
        if (!current) std::abort();
        SetKind(current, kind);
        current->suspendPass = pass;
    }
    void Compact() {
        if (!dirty) return;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const std::unique_ptr<Entry>& e) { return e->kind == WaitKind::Done; }),
                      entries.end());
        waiting[static_cast<size_t>(WaitKind::Done)] = 0;
        dirty = false;
    }
    template <class Pred>
    void RunPass(Pred due) {
        // A wait is stamped with the pass it began in and is not resumed before the next: one
        // begun in pass 7 is skipped while 7 >= 7 holds, and can be due in pass 8.
        ++pass;
        // Routines started during the pass are appended past this count and wait for a later pass.
        // The walk uses indexes because push_back may move the vector's storage.
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* e = entries[i].get();
            if (e->kind == WaitKind::Done || e->running || e->suspendPass >= pass) continue;
            if (due(*e)) Resume(e);
        }
        Compact();
    }
    // A coroutine that is executing must not be destroyed, so one that stops itself runs on to its
    // next suspension, and Resume finishes it there.
    void StopEntry(Entry* e) {
        if (e->kind == WaitKind::Done) return;
        if (e->running) e->stopRequested = true;
        else Finish(e);
    }
};

// Set up before any code runs (no first-use check on every call) and gone after everything else.
// A standard library whose vector cannot be made at compile time (the browser build's) still sets
// it up before main: nothing starts a routine from a static initializer.
#if defined(__cpp_lib_constexpr_vector)
constinit
#endif
    Scheduler g_scheduler;
Scheduler& S() { return g_scheduler; }

}  // namespace

void Routine::promise_type::unhandled_exception() {
    std::fprintf(stderr, "unhandled exception in a routine\n");
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineRef::Running() const { return id != 0 && S().IsRunning(id); }
void RoutineRef::await_suspend(std::coroutine_handle<>) const noexcept {
    S().Suspend(WaitKind::Routine);
    S().current->awaited = id;
}
void Wait::await_suspend(std::coroutine_handle<>) const noexcept {
    S().Suspend(WaitKind::Seconds);
    S().current->wake = Time::timeAsDouble() + seconds;
    S().current->poll = nullptr;
}
void WaitWhile::await_suspend(std::coroutine_handle<>) const noexcept {
    S().Suspend(WaitKind::Seconds);
    S().current->wake = Time::timeAsDouble() + seconds;
    S().current->poll = this;
}
void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept { S().Suspend(WaitKind::Frame); }
void EndOfFrame::await_suspend(std::coroutine_handle<>) const noexcept { S().Suspend(WaitKind::EndFrame); }
void FixedStep::await_suspend(std::coroutine_handle<>) const noexcept { S().Suspend(WaitKind::Fixed); }

RoutineRef Routines::Start(Entity* owner, Routine routine, const std::string& name) {
    // Release leaves the Routine empty, so from here this function must destroy the frame itself
    // or hand it to an entry.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || owner->destroyed()) {
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->id = S().nextId++;
    e->handle = h;
    e->owner = owner;
    e->ownerSlot = owner->slot();
    e->name = name;
    h.promise().id = e->id;
    S().entries.push_back(std::move(entry));
    ++S().waiting[static_cast<size_t>(e->kind)];
    ++S().live;
    RoutineRef ref{e->id};
    // The entry is already listed, so routines started from inside get higher ids behind it. The
    // routine may end during this call; ref then reports not Running.
    S().Resume(e);
    return ref;
}

void Routines::Stop(Entity* owner, const std::string& name) {
    if (!owner) return;
    SlotRef slot = owner->slot();
    for (auto& e : S().entries)
        if (e->ownerSlot.index == slot.index && e->ownerSlot.generation == slot.generation && e->name == name)
            S().StopEntry(e.get());
}

void Routines::StopAll(Entity* owner) { EndOwnedBy(owner); }

void Routines::EndOwnedBy(Entity* owner) {
    if (!owner) return;
    SlotRef slot = owner->slot();
    for (auto& e : S().entries)
        if (e->ownerSlot.index == slot.index && e->ownerSlot.generation == slot.generation) S().StopEntry(e.get());
}

void Routines::RunFixedSteps(double) {
    if (S().Waiting(WaitKind::Fixed) == 0) return;
    S().RunPass([](const Entry& e) { return e.kind == WaitKind::Fixed; });
}

namespace {
// A WaitWhile wake-up whose answer is still yes waits again, as the loop it stands for would.
bool WaitsAgain(Entry& e, double now) {
    // The next wake counts from now, not from the old wake: due at 2.0 but seen at 2.03, a 0.1
    // second wait moves to 2.13.
    if (!e.poll || !e.poll->StillWaits()) return false;
    e.wake = now + e.poll->seconds;
    return true;
}
}  // namespace

void Routines::RunDue() {
    const double now = Time::timeAsDouble();
    S().RunPass([now](Entry& e) {
        switch (e.kind) {
            case WaitKind::Seconds: return DueAt(e.wake, now) && !WaitsAgain(e, now);
            case WaitKind::Frame: return true;
            // Start order decides the delay: a routine awaiting one started later resumes in the
            // pass after that one ends, while for one started earlier it can resume in the same
            // pass.
            case WaitKind::Routine: return !RoutineRef{e.awaited}.Running();
            default: return false;
        }
    });
}

void Routines::RunEndOfFrame() {
    if (S().Waiting(WaitKind::EndFrame) == 0) return;
    S().RunPass([](const Entry& e) { return e.kind == WaitKind::EndFrame; });
}

double Routines::NextDueTime() {
    double next = std::numeric_limits<double>::infinity();
    for (auto& e : S().entries) {
        switch (e->kind) {
            // A WaitWhile counts with its next wake-up, without being asked whether it would wait
            // again. A routine awaiting one that still runs adds nothing of its own.
            case WaitKind::Seconds: next = std::min(next, e->wake); break;
            case WaitKind::Frame:
            case WaitKind::EndFrame:
            case WaitKind::Fixed: return -std::numeric_limits<double>::infinity();
            case WaitKind::Routine:
                if (!RoutineRef{e->awaited}.Running()) return -std::numeric_limits<double>::infinity();
                break;
            default: break;
        }
    }
    return next;
}

bool Routines::ResumesAt(double time) {
    for (auto& e : S().entries) {
        switch (e->kind) {
            case WaitKind::Seconds:
                // Asks the question without moving wake, so the scheduler's state stays as it was.
                if (DueAt(e->wake, time) && !(e->poll && e->poll->StillWaits())) return true;
                break;
            case WaitKind::Frame:
            case WaitKind::EndFrame:
            case WaitKind::Fixed: return true;
            case WaitKind::Routine:
                if (!RoutineRef{e->awaited}.Running()) return true;
                break;
            default: break;
        }
    }
    return false;
}

// Meant for a time at which ResumesAt gave false. Plain Waits, and a WaitWhile whose answer is no,
// keep their wake and stay due.
void Routines::PassWakeUps(double time) {
    for (auto& e : S().entries)
        if (e->kind == WaitKind::Seconds && DueAt(e->wake, time)) WaitsAgain(*e, time);
}

size_t Routines::Count() { return S().live; }

void Routines::Clear() {
    for (auto& e : S().entries) S().StopEntry(e.get());
    S().Compact();
}

}  // namespace engine
