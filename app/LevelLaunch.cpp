#include "app/LevelLaunch.h"

std::string PrepareLevelLaunch(const Options& options, std::string& error) {
    if (options.level == 0 && options.levelFile.empty()) return {};
    error = "playing a level is not available yet";
    return {};
}
