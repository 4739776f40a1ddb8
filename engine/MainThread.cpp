#include "engine/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::MainThread {
namespace {
std::mutex g_lock;
std::vector<std::function<void()>> g_tasks;
std::atomic<std::thread::id> g_main{};
// Whether g_tasks may hold something: the frame asks twice a frame, and almost always nothing was
// posted, so the answer comes without taking the lock. Set under the lock, after the push.
std::atomic<bool> g_posted{false};
}  // namespace

bool IsMainThread() {
    const std::thread::id main = g_main.load();
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

void RunOrPost(std::function<void()> task) {
    if (!task) return;
    if (IsMainThread()) task();
    else Post(std::move(task));
}

void Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(g_lock);
    g_tasks.push_back(std::move(task));
    g_posted.store(true, std::memory_order_release);
}

void RunPosted() {
    if (const std::thread::id self = std::this_thread::get_id(); g_main.load(std::memory_order_relaxed) != self)
        g_main.store(self);
    if (!g_posted.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(g_lock);
        due.swap(g_tasks);
        g_posted.store(false, std::memory_order_relaxed);
    }
    for (auto& task : due) task();
}

bool HasPosted() { return g_posted.load(std::memory_order_acquire); }

void Clear() {
    std::lock_guard lock(g_lock);
    g_tasks.clear();
    g_posted.store(false, std::memory_order_relaxed);
}

}  // namespace engine::MainThread
