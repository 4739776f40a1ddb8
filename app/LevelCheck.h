#pragma once
// The level check: what can never work in a level, found from its description alone before anyone
// plays it. Each problem is one sentence a designer can act on, naming the target, marker or cell
// (cells as "cell N (row r, column c)", counted from 0 like the level file).
#include <string>
#include <vector>

#include "match3/LevelLoader.h"

// Empty when nothing is wrong. Checks the grid and layers, moves, star scores, that every target
// can be met with the level's colours, pieces and obstacles, that collectibles can reach an exit,
// that gingerbread men can appear where a target needs them, and that every cell that holds pieces
// can get new ones.
std::vector<std::string> CheckLevel(const LevelDescription& level);

// Not faults but slips: each clause of `target_text` (the line the player reads) that names an
// amount or a kind the targets do not have, or "all" of something the targets ask only part of.
// Clauses in words the check does not know are left alone.
std::vector<std::string> TargetTextWarnings(const LevelDescription& level);
