#pragma once
// Worker processes for the level lab. The engine keeps process-wide state (the world, the clock,
// the random generators), so games run side by side in processes forked after start-up, never in
// threads. Each worker takes the next task from a counter they share, plays it and sends the result
// back over its own pipe; the parent only collects.
#include <filesystem>
#include <functional>
#include <string>

#include "app/LevelLab.h"

// Any kind of task: each worker plays tasks and sends each one's result back as bytes.
struct WorkerPool {
    int tasks = 0;
    int jobs = 1;
    // Run in each worker right after the fork (its own data folder, quiet logs). `worker` counts
    // from 0; a worker that replaces a crashed one gets a new number.
    std::function<void(int worker)> startWorker;
    // Plays task `task` in a worker; its result, as bytes.
    std::function<std::string(int task)> play;
    // Called in the parent for every result, in the order they arrive.
    std::function<void(int task, const std::string& result)> done;
    // Called in the parent for a task whose worker died during it ("crashed: ..."); another worker
    // takes its place.
    std::function<void(int task, const std::string& why)> crashed;
    // Called in the parent about four times a second while tasks run.
    std::function<void()> tick;
};

// Runs every task; false (and `error`) when no worker could be started.
bool RunWorkerPool(const WorkerPool& pool, std::string& error);

// A throw-away folder "<base>/<prefix>-XXXXXX" for the workers' saves, in memory where the system
// has it (/dev/shm), else in the temporary folder; empty when none could be made.
std::filesystem::path MakeWorkerFolder(const std::string& prefix);

// The lab's games over a worker pool.
struct LabPool {
    int tasks = 0;
    int jobs = 1;
    std::function<void(int worker)> startWorker;
    // Plays task `task` in a worker.
    std::function<LabGame(int task)> play;
    // Called in the parent for every game, in the order they arrive. A worker that dies during a
    // game reports that game as unfinished ("crashed"); another worker takes its place.
    std::function<void(int task, const LabGame& game)> done;
    std::function<void()> tick;
};

bool RunLabPool(const LabPool& pool, std::string& error);
