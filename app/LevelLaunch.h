#pragma once
// Starting the play scene straight from the command line (--level N, --level-file FILE).
#include <string>

#include "app/Options.h"

// Prepares the level and returns the name of the scene to open first; empty when nothing is to be
// launched. On a level that cannot be loaded returns empty and sets `error`.
std::string PrepareLevelLaunch(const Options& options, std::string& error);
