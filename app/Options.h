#pragma once
// The command line of the bakeshop program.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    std::string dataDir;
    std::string scene;
    int level = 0;
    std::string levelFile;
    bool headless = false;
    double seconds = -1;  // < 0: run until asked to stop
    std::string screenshot;
    std::optional<uint64_t> seed;
    std::string autoplay;
    bool stats = false;
    std::string record, replay;
    int width = 720, height = 1280;
    // The level lab (app/LevelLab.h): levels to measure ("7", "1-100", "1,5,9-12"; empty with
    // `evaluate` set: the level of --level or --level-file), games per level and policy, worker
    // processes (0: one per core) and the spreadsheet to write.
    bool evaluate = false;
    std::string evaluateRange;
    int games = 100;
    int jobs = 0;
    std::string report;
    bool sizeGiven = false;  // --size was on the command line (the window otherwise opens as it was left)
};

// Parses argv; on an error returns nothing and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();
