#pragma once
// Simulated players: each plays the campaign from level 1 the way a player lives with it. Every
// attempt is a real game in the play scene (a bot between the random and the greedy one, as
// skilled as the player), started with the coins and boosters the player has then; around the
// games run the rules of lives (a life per start, given back by a win, one back every recovery
// time), the daily card and the free spin of the wheel, boosters bought with coins, and the
// waiting when the lives have run out or the player has had enough for the day. Players are
// spread over worker processes forked after start-up, one player a task, so the output depends
// only on the base seed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/BotStock.h"
#include "app/Options.h"

// What makes one player differ from another, drawn from its seed.
struct PlayerTraits {
    double skill = 0.7;         // the share of moves chosen as the greedy bot would
    int lossesForToday = 3;     // losses in a row after which the player stops for the day
    int lossesForGood = 15;     // losses in a row on one level after which the player gives up
    double minutesPerDay = 30;  // time the player gives the game a day
    double breakMinutes = 60;   // out of lives with time left today: back after this long
    int buyAfterLosses = 0;     // losses in a row on a level before coins buy a booster (0: never)
};
PlayerTraits DrawPlayerTraits(uint64_t playerSeed);

// The game's rules around the board, read from its own settings.
struct PlayerRules {
    int maxLife = 5;
    double lifeSeconds = 1200;  // one life's recovery time
    std::vector<int> cardCoins;  // the daily cards' amounts; one of them at random per pick
    double cardWaitSeconds = 3600;
    // The wheel's twelve prizes: coins, or `count` of the booster `booster` (0 … 7 in save order).
    struct Prize {
        int coins = 0, booster = -1, count = 0;
    };
    std::vector<Prize> wheel;
    double spinWaitSeconds = 86400;
    // In-level boosters in save order (single, row, column, rainbow, oven): the first level whose
    // bar shows it, and the price of the small package.
    std::array<int, 5> boosterFromLevel{}, boosterCost{};
    int packageAmount = 3;
    int levels = 100;  // the campaign's last level
};
// The rules as the game's settings (the managers template, the map's dialogs) give them. The
// engine's resources and components must be set up.
PlayerRules ReadPlayerRules();

constexpr int kMostPlayerLevels = 200;

// One player's campaign. Plain data: it crosses a pipe from the worker that played it.
struct PlayerRun {
    struct Level {
        int16_t attempts = 0;       // games started on the level (0: never reached)
        int16_t boostersUsed = 0;
        int32_t coinsOnArrival = 0;
        bool wonFirstTry = false, livesFirstRanOut = false, gaveUp = false;
    };
    int32_t levelsWon = 0;
    int32_t firstOutOfLivesLevel = 0;  // 0: never
    int32_t gaveUpLevel = 0;           // 0: did not give up
    bool finished = false;             // won the campaign's last level
    double days = 0;                   // calendar days from the first game to the end of the last
    int32_t daysPlayed = 0;
    int32_t unfinishedGames = 0;       // games that did not end (a fault; counted as lost)
    // The first of them, to play again alone: --level L --autoplay SKILL --seed SEED.
    int32_t unfinishedLevel = 0;
    uint64_t unfinishedSeed = 0;
    char unfinishedResult[24] = {};
    int32_t unfinishedStock[5] = {};  // the in-level boosters it started with
    Level level[kMostPlayerLevels];
};

// Plays one player's campaign in this process (a throw-away data folder chosen). `stock` is what
// the player starts with.
PlayerRun SimulatePlayer(const PlayerRules& rules, const PlayerTraits& traits, uint64_t playerSeed,
                         const BotStock& stock);

// The seed of player `index` of a run with base seed `baseSeed`.
uint64_t PlayerSeed(uint64_t baseSeed, int index);

// The players summed up: one JSON line per level, the summary line, and the sheet's rows.
struct PlayersReport {
    std::vector<std::string> levelLines, csvRows;
    std::string summaryLine;
};
PlayersReport SumUpPlayers(const std::vector<PlayerRun>& runs, int levels, uint64_t baseSeed, const BotStock& stock);

// --players N: 0 done; 1 when the levels cannot be had or a worker cannot start, or the sheet cannot
// be written; 2 on a usage error; 5 when a game did not end.
int RunPlayers(const Options& options);
