#pragma once
// Work handed to the main thread from any other thread (a platform library's callback thread).
// Posted tasks run in order at the start of the next frame's updates, on the main thread.
#include <functional>

namespace engine::MainThread {

// Thread-safe; the task runs in a later frame on the main thread.
void Post(std::function<void()> task);
// Runs `task` now when called on the main thread, else posts it.
void RunOrPost(std::function<void()> task);
// Whether the caller is the thread that runs the frames (true before the first frame).
bool IsMainThread();
// Runs the tasks posted so far (main loop only). Tasks posted while they run wait for the next frame.
void RunPosted();
bool HasPosted();
void Clear();

}  // namespace engine::MainThread
