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
}

void RunPosted() {
    g_main.store(std::this_thread::get_id());
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(g_lock);
        due.swap(g_tasks);
    }
    for (auto& task : due) task();
}

bool HasPosted() {
    std::lock_guard lock(g_lock);
    return !g_tasks.empty();
}

void Clear() {
    std::lock_guard lock(g_lock);
    g_tasks.clear();
}

}  // namespace engine::MainThread
