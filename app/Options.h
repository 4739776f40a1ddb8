#pragma once
// The command line of the bakeshop program.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Time.h"

struct Options {
    std::string dataDir;
    std::string scene;
    int level = 0;
    std::string levelFile;
    bool headless = false;
    double seconds = -1;  // < 0: run until asked to stop
    std::string screenshot;
    std::string layoutReport;  // where the last frame's layout is written as JSON
    std::optional<uint64_t> seed;
    std::string autoplay;
    bool stats = false;
    std::string record, replay;
    int campaign = 0;       // levels a bot plays from the first screen (0: none)
    int width = 720, height = 1280;
    int openLevel = 0;              // the map opens with this level's start dialog
    std::string levelsDir;          // level files <n>.json played instead of the game's own
    std::optional<int64_t> clockStart;  // local clock at start (ticks), then running with game time
    double clockShift = 0;          // seconds added to the local clock
    bool sizeGiven = false;  // --size was on the command line (the window otherwise opens as it was left)
    // The level lab (app/LevelLab.h): levels to measure ("7", "1-100", "1,5,9-12"; empty with
    // `evaluate` set: the level of --level or --level-file), games per level and policy, worker
    // processes (0: one per core) and the spreadsheet to write.
    bool evaluate = false;
    std::string evaluateRange;
    int games = 100;
    int jobs = 0;
    std::string report;
    // The simulated ad network: no ads at all, or every ad failing to load; the remote configuration.
    bool noAds = false, adsFail = false;
    std::string remoteConfig;
};

// Parses argv; on an error returns nothing and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();
// The local clock the options ask for, from the start of the run (nothing: the system clock).
void ApplyClockOptions(const Options& options);
