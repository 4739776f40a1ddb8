#pragma once
// A level as a way in gives it (one of the game's by number, or a file from anywhere), loaded into a
// fresh world the way a game loads it and checked: the lab before it plays, and the designer's
// `--check-level FILE...`.
#include <string>
#include <vector>

#include "app/Options.h"

struct LevelFileCheck {
    std::string loadError;              // why it cannot be loaded (empty when it loads)
    std::vector<std::string> problems;  // why it can never be played through (the level check, the board's own)
    std::vector<std::string> warnings;  // slips that do not stop a game (the target text)
    std::vector<int> slots;             // the target slots (0 … 3) the level uses
    bool Playable() const { return loadError.empty() && problems.empty(); }
};

// Level `number` from the game's levels, or from `file` when one is given (played as `number`, 0
// for none). The engine's resources and components must be set up; the world is reset before and after.
LevelFileCheck CheckLevelSource(int number, const std::string& file);

// --check-level FILE...: each file's verdict on standard output. 0 when every file can be played
// (warnings or not), 1 when one cannot.
int RunLevelChecks(const Options& options);
