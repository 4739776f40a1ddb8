#pragma once
// The command line of the bakeshop program: what it can say (Options) and the table it is read
// from, which also writes --help. A new option is one row of the table in Options.cpp, placed where
// it reads best in --help; what it does is up to the mode that uses it (app/Modes.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BotStock.h"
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
    BotStock stock;  // the boosters a bot starts a game with (the lab, --autoplay, --campaign)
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
    // Simulated players (app/Players.h): how many play the campaign (0: none).
    int players = 0;
    // The level check (app/LevelFileCheck.h): level files to check, each on its own.
    std::vector<std::string> checkLevels;
    // The simulated ad network: no ads at all, or every ad failing to load; the remote configuration.
    bool noAds = false, adsFail = false;
    std::string remoteConfig;
    bool verbose = false;  // trace lines of the platform and advertising services on stderr
};

// One option: its spelling, the value it takes as --help shows it (null for a flag; "[X]" for a
// value that may be left out), what it does (lines separated by '\n'), and how it is read into the
// options. `read` gets the value (null for a flag or an omitted optional value); false with `error`
// set refuses the command line. --help and --version refuse it with the errors "help" and "version".
struct OptionSpec {
    const char* name;
    const char* value;
    const char* help;
    bool (*read)(Options& options, const char* value, std::string& error);
    const char* alias = nullptr;  // a second spelling ("-h")
    bool many = false;            // takes every following word up to the next option, each read in turn
};
// Every option, in the order --help lists them.
const std::vector<OptionSpec>& OptionTable();

// Parses argv through the table; on an error returns nothing and sets `error`. What options mean
// together (--campaign needs --autoplay ...) is checked by the modes (CheckModeOptions).
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
// --help, written from the table.
const char* Usage();
// The local clock the options ask for, from the start of the run (nothing: the system clock).
void ApplyClockOptions(const Options& options);
