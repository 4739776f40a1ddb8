#pragma once
// The level lab: the bots play levels many times through the real play scene (the touches and
// timings of a player's game), each game on a fresh scene with a fresh save, spread over worker
// processes forked after start-up. The games are summed up per level and policy: one JSON line
// each on standard output and, if asked, a CSV sheet for spreadsheets.
#include <cstdint>
#include <string>
#include <vector>

#include "app/BotStock.h"
#include "app/Options.h"

// "7", "1-100", "1,5,9-12" -> the level numbers in that order, repeats dropped. On a bad range
// returns false and sets `error` to one line saying what is wrong.
bool ParseLevelRange(const std::string& text, std::vector<int>& levels, std::string& error);

// The seed of one game, made from the base seed, the level, the policy and the game's index, so a
// game is the same whichever worker plays it and however many there are. The seed replays the
// game alone: `bakeshop --headless --level N --autoplay POLICY --seed SEED`.
uint64_t LabGameSeed(uint64_t baseSeed, int level, const std::string& policy, int game);

// One game as the lab keeps it. Plain data: it crosses a pipe from the worker that played it.
struct LabGame {
    enum Outcome : int32_t { WON = 0, LOST = 1, UNFINISHED = 2 };
    uint64_t seed = 0;
    int32_t outcome = UNFINISHED;
    char reason[24] = {};  // an unfinished game's reason: "stuck", "no-moves", "time-out", "crashed" ...
    int32_t movesUsed = 0, score = 0, stars = 0;
    int32_t targetsLeft[4] = {};
    double gameSeconds = 0;
};

// Plays one game in this process: a fresh save and preferences, a fresh play scene, the bot with
// the boosters `stock` names. The engine's resources and components must be set up and a
// throw-away data folder chosen.
LabGame PlayLabGame(const std::string& levelFile, int level, const std::string& policy, uint64_t seed,
                    const BotStock& stock = {});

// One level and policy, summed up.
struct LabSummary {
    int level = 0;     // 0: a level file played without --level
    std::string file;  // the level file, if any
    std::string policy;
    std::string stock = "fresh";  // the boosters the bot started each game with (BotStock::Name)
    uint64_t seed = 0;  // the base seed
    int games = 0, wins = 0;
    double passRate = 0;
    // Moves used in the games won (a lost game always uses them all); null without a win.
    bool anyWin = false;
    double movesUsedMean = 0;
    int movesUsedP10 = 0, movesUsedP50 = 0, movesUsedP90 = 0;
    double stars1 = 0, stars2 = 0, stars3 = 0;  // shares of all games
    // Scores of the games won, where the star scores belong; 0 without a win.
    int wonScoreP10 = 0, wonScoreP50 = 0, wonScoreP90 = 0;
    double scoreMean = 0;
    double gameSecondsMean = 0;
    // Per target the level has, in slot order: the mean amount still missing in the games lost.
    std::vector<double> targetsLeft;
    int unfinished = 0;
    std::vector<std::string> unfinishedGames;  // "SEED REASON" of each game that did not end

    std::string Json() const;
    std::string CsvRow() const;
    static std::string CsvHeader();
};

// `games` in game order; `slots` the target slots (0 … 3) the level uses.
LabSummary Summarise(int level, const std::string& file, const std::string& policy, uint64_t seed,
                     const std::vector<LabGame>& games, const std::vector<int>& slots);

// Runs the lab the options ask for. The engine's resources and components must be set up. Returns
// the program's exit code: 0; 1 when a level cannot be loaded or fails the level check; 2 on a
// usage error; 5 when a game did not end (its line still says which).
int RunLevelLab(const Options& options);
