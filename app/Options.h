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
    // The simulated ad network: no ads at all, or every ad failing to load; the remote configuration.
    bool noAds = false, adsFail = false;
    std::string remoteConfig;
};

// Parses argv; on an error returns nothing and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();
