// Simulated players: the rules read from the game's settings, the sums over the players, and the
// program's --players (the same lines for any number of workers, its refusals).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunProgram.h"

#include "BotWorld.h"
#include "app/Players.h"

namespace {

Ran Bakeshop(const std::string& args) { return RunBakeshop("--headless " + args); }

// A player with the attempts of each level it reached.
PlayerRun Player(std::vector<int> attempts, int firstOut, int gaveUp, bool finished, double days) {
    PlayerRun r;
    for (size_t l = 0; l < attempts.size(); ++l) {
        r.level[l].attempts = static_cast<int16_t>(attempts[l]);
        r.level[l].wonFirstTry = attempts[l] == 1 && (l + 1 < attempts.size() || finished);
        r.level[l].coinsOnArrival = static_cast<int32_t>(100 * l);
    }
    if (firstOut) r.level[firstOut - 1].livesFirstRanOut = true;
    if (gaveUp) r.level[gaveUp - 1].gaveUp = true;
    r.firstOutOfLivesLevel = firstOut;
    r.gaveUpLevel = gaveUp;
    r.finished = finished;
    r.days = days;
    return r;
}

}  // namespace

TEST(Players, TheWheelAndTheCardsAreTheGamesOwn) {
    SetUpBotWorld();
    const PlayerRules rules = ReadPlayerRules();
    EXPECT_GT(rules.maxLife, 0);
    EXPECT_GT(rules.lifeSeconds, 0);
    EXPECT_FALSE(rules.cardCoins.empty());
    // Twelve equally likely sectors: the four coin prizes and each of the eight boosters once.
    ASSERT_EQ(rules.wheel.size(), 12u);
    std::map<int, int> coins, boosters;
    for (const auto& prize : rules.wheel) {
        EXPECT_TRUE((prize.coins > 0) != (prize.booster >= 0)) << "every sector gives one prize";
        if (prize.coins > 0) {
            ++coins[prize.coins];
        } else {
            ++boosters[prize.booster];
            EXPECT_GT(prize.count, 0);
        }
    }
    EXPECT_EQ(coins, (std::map<int, int>{{5, 1}, {10, 1}, {20, 1}, {30, 1}}));
    EXPECT_EQ(boosters.size(), 8u);
    // Each in-level booster is bought once its button shows, not before level 1.
    for (int from : rules.boosterFromLevel) EXPECT_GE(from, 1);
}

TEST(Players, SumsUpThePlayersLevelByLevel) {
    // Four players over three levels: two finish (one in 2 days, one in 6), one gives up on
    // level 2 and one stops on level 3 having run out of lives on level 2.
    const std::vector<PlayerRun> runs = {
        Player({1, 1, 1}, 0, 0, true, 2), Player({1, 3, 2}, 2, 0, true, 6),
        Player({2, 9}, 2, 2, false, 4),   Player({1, 4, 5}, 3, 0, false, 9),
    };
    const PlayersReport report = SumUpPlayers(runs, 3, 7, BotStock{});
    ASSERT_EQ(report.levelLines.size(), 3u);
    const nlohmann::json two = nlohmann::json::parse(report.levelLines[1]);
    EXPECT_EQ(two["level"], 2);
    EXPECT_EQ(two["players"], 4);
    EXPECT_DOUBLE_EQ(two["attemptsMean"].get<double>(), (1 + 3 + 9 + 4) / 4.0);
    EXPECT_EQ(two["attemptsP90"], 9);
    EXPECT_DOUBLE_EQ(two["firstTryWinRate"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(two["livesFirstRanOutShare"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(two["gaveUpShare"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(two["coinsOnArrivalMean"].get<double>(), 100);
    EXPECT_EQ(two["stock"], "fresh");
    // Only three players reached level 3.
    EXPECT_EQ(nlohmann::json::parse(report.levelLines[2])["players"], 3);

    const nlohmann::json summary = nlohmann::json::parse(report.summaryLine);
    // First out of lives: never (counted as after the last level, 4), 2, 2, 3.
    EXPECT_EQ(summary["medianFirstOutOfLivesLevel"], 2);
    EXPECT_DOUBLE_EQ(summary["finishedShare"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(summary["gaveUpShare"].get<double>(), 0.25);
    // Days of the players who finished: 2 and 6.
    EXPECT_EQ(summary["daysMedian"], 2);
    EXPECT_EQ(summary["daysP90"], 6);

    // The sheet: a header and one row per level, the stock last.
    ASSERT_EQ(report.csvRows.size(), 4u);
    EXPECT_EQ(report.csvRows[0].rfind("level,players,attemptsMean,", 0), 0u);
    EXPECT_EQ(report.csvRows[2].rfind("2,4,4.25,9,0.25,0.5,0.25,100.0,", 0), 0u) << report.csvRows[2];
    EXPECT_EQ(report.csvRows[2].substr(report.csvRows[2].size() - 6), ",fresh");
}

TEST(Players, ThePlayersAreTheSameWithOneWorkerOrSeveral) {
    const std::string args = "--players 3 --seed 4 --stock 1";
    Ran one = Bakeshop(args + " --jobs 1");
    Ran several = Bakeshop(args + " --jobs 3");
    ASSERT_EQ(one.rc, 0) << one.err;
    ASSERT_EQ(several.rc, 0) << several.err;
    EXPECT_EQ(one.out, several.out);
    std::vector<nlohmann::json> lines;
    std::istringstream in(one.out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_GE(lines.size(), 2u);
    const nlohmann::json& summary = lines.back();
    EXPECT_EQ(summary["summary"], "players");
    EXPECT_EQ(summary["players"], 3);
    EXPECT_EQ(summary["stock"], "1");
    EXPECT_EQ(summary["unfinishedGames"], 0);
    EXPECT_EQ(lines.size(), summary["levels"].get<size_t>() + 1);
    // Everyone starts on level 1 with the stock named, and fewer are left the further they go.
    EXPECT_EQ(lines[0]["players"], 3);
    for (size_t l = 1; l + 1 < lines.size(); ++l) EXPECT_LE(lines[l]["players"], lines[l - 1]["players"]) << l;
}

TEST(Players, RefusesWhatItCannotSimulate) {
    const struct {
        const char* what;
        const char* args;
        const char* says;
    } cases[] = {
        {"no players", "--players 0", "--players needs a whole number from 1"},
        {"players and the lab", "--players 2 --evaluate 1", "--players plays the whole campaign"},
        {"players and one level", "--players 2 --level 3", "--players plays the whole campaign"},
        {"a report into a missing folder", "--players 1 --report /nonexistent/x.csv", "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ran r = Bakeshop(c.args);
        EXPECT_EQ(r.rc, 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}
