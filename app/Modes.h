#pragma once
// The modes of the program, one runner each. The command line picks one (the first in the table
// whose `chosen` says yes; play, the last, always does); its runner sets up what it needs through
// Program's steps and returns the exit code.
//
// A new mode (a check, a simulation) is its options in the table of Options.cpp, a runner of its
// own (in its own file), and a row of kModes in Modes.cpp placed before the modes it takes over from.
//
// Exit codes every mode shares: 0 done; 2 a usage error (a bad option, or options that do not go
// together: the message and --help on standard error); 3 the data folder cannot be used. The
// runners below name their own.
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"

struct Mode {
    const char* name;
    bool (*chosen)(const Options& options);
    // Options of this mode that do not go together, found before anything starts (null: none).
    // Every mode's check runs whichever mode is chosen: an option means the same everywhere.
    bool (*check)(const Options& options, std::string& error);
    int (*run)(Options& options, Program& program);
};

// The modes in the order they are tried.
const std::vector<Mode>& Modes();
const Mode& ChooseMode(const Options& options);
// Every mode's check, in table order; false with `error` for the first that refuses.
bool CheckModeOptions(const Options& options, std::string& error);

// The level lab (--evaluate): 1 when a level cannot be loaded or fails the level check, 5 when a
// game did not end (app/LevelLab.h).
int RunLab(Options& options, Program& program);
// The level check (--check-level FILE...): 1 when a file cannot be loaded or played.
int RunLevelCheck(Options& options, Program& program);
// Simulated players (--players N): 1 when there are no levels or the sheet cannot be written, 5 when
// a game did not end or a worker died (app/Players.h).
int RunSimulatedPlayers(Options& options, Program& program);
// A replay (--replay FILE): 2 when the recording cannot be read, 4 when it diverged.
int RunReplay(Options& options, Program& program);
// A bot plays from the first screen through the map (--campaign N): the campaign's code (FinishCampaign).
int RunCampaign(Options& options, Program& program);
// A bot plays one level (--autoplay POLICY): 2 without a level, 5 when the bot got stuck.
int RunBot(Options& options, Program& program);
// A player plays, in the window or headless: 1 when the window, the level or the first scene
// cannot be had, or the screenshot cannot be written; 2 when the recording cannot be written.
int RunPlay(Options& options, Program& program);
