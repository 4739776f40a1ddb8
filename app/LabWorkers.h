#pragma once
// Worker processes for the level lab. The engine keeps process-wide state (the world, the clock,
// the random generators), so games run side by side in processes forked after start-up, never in
// threads. Each worker takes the next task from a counter they share, plays it and sends the game
// back over its own pipe; the parent only collects.
#include <functional>

#include "app/LevelLab.h"

struct LabPool {
    int tasks = 0;
    int jobs = 1;
    // Run in each worker right after the fork (its own data folder, quiet logs). `worker` counts
    // from 0; a worker that replaces a crashed one gets a new number.
    std::function<void(int worker)> startWorker;
    // Plays task `task` in a worker.
    std::function<LabGame(int task)> play;
    // Called in the parent for every game, in the order they arrive. A worker that dies during a
    // game reports that game as unfinished ("crashed"); another worker takes its place.
    std::function<void(int task, const LabGame& game)> done;
    // Called in the parent about four times a second while games run.
    std::function<void()> tick;
};

// Runs every task; false (and `error`) when no worker could be started.
bool RunLabPool(const LabPool& pool, std::string& error);
