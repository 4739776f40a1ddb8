// Bots play every fixture level and the test level to the end with several seeds, both
// policies, in virtual time: no game may soft-lock, the counters must come back to zero, and
// recorded games must replay to the same boards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BotWorld.h"
#include "DataFolder.h"
#include "app/Autoplay.h"
#include "app/GameRegistry.h"
#include "engine/Engine.h"
#include "progress/GameData.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The bots carry boosters, so the soak also plays every booster on every level.
const BotStock kStock = BotStock::Each(2);

class SoakTest : public ::testing::Test {
protected:
    // The fixtures are played as level 1, whose first play is a lesson teaching a swap of level 1's
    // own layout: here the bots play it as a level already finished.
    void SetUp() override { SetUpBotWorld(2); }
    void TearDown() override { Engine::ResetForTest(); }
    DataFolder folder;
};

struct Level {
    std::string file;  // empty: the test level
    int number;
};

std::vector<Level> Levels() {
    std::vector<Level> levels{{"", 999}};
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels"))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        // Played as a late level, so the whole booster bar is there for the bots to use.
        bool late = f.find("/boosters/") != std::string::npos || f.find("/gingerbread/") != std::string::npos ||
                    f.find("/hints/") != std::string::npos;
        levels.push_back({f, late ? 30 : 1});
    }
    return levels;
}

}  // namespace

// Seeds per level and policy: a few in every run; BAKESHOP_SOAK_SEEDS=N asks for a longer soak.
uint64_t SoakSeeds() {
    const char* asked = std::getenv("BAKESHOP_SOAK_SEEDS");
    const long n = asked ? std::strtol(asked, nullptr, 10) : 0;
    return n > 0 ? static_cast<uint64_t>(n) : 6;
}

TEST_F(SoakTest, BotsPlayEveryLevelToAnEndAndReplaysMatch) {
    const std::vector<Level> levels = Levels();
    const char* const policies[] = {"random", "greedy"};
    int games = 0, replays = 0, moves = 0, unended = 0;
    for (const Level& level : levels) {
        for (const char* policy : policies) {
            for (uint64_t seed = 1; seed <= SoakSeeds(); ++seed) {
                const std::string label = (level.file.empty() ? "level 999" : fs::path(level.file).filename().string()) +
                                          " " + policy + " seed " + std::to_string(seed);
                // Every few games are recorded and replayed.
                const bool record = (games % 5) == 0;
                const std::string recording = (folder.path() / ("game" + std::to_string(games) + ".rec")).string();
                BotGame game = PlayWithBot(level.file, level.number, policy, seed, record ? recording : "", 1800, false, kStock);
                if (!game.playable) continue;  // a fixture of a broken level, for the loader's tests
                ++games;
                moves += game.movesUsed;
                // Every game ends with a result. Anything else is a fault: no result in the time
                // bound, a board that broke its rest check ("broken-board"), a bot that found no
                // swap the board would take ("refused", "no-moves") or a board that never asked
                // for a touch again ("stuck").
                const bool ended = game.result == "won" || game.result == "lost";
                unended += !ended;
                EXPECT_TRUE(ended) << label << ": " << (game.result.empty() ? "no result" : game.result) << " after "
                                   << game.gameSeconds << " s " << game.reason;
                EXPECT_FALSE(game.counterLeak) << label;
                if (!record) continue;
                BotGame again = ReplayRecording(recording, 1800);
                ++replays;
                EXPECT_EQ(again.result, "replayed") << label;
                EXPECT_EQ(again.divergedTurn, 0) << label;
                EXPECT_EQ(again.score, game.score) << label;
            }
        }
    }
    EXPECT_GT(replays, 3);
    std::printf("soak: %d games, %d moves, %d without a result, %d replays\n", games, moves, unended, replays);
    RecordProperty("games", games);
    RecordProperty("moves", moves);
}

// Games the long soak once saw end without a result or with the counters astray, each played
// again as the soak plays it, and replayed. The two-colour board lives outside the soak's levels:
// its cascades are bounded, yet about one game in a hundred still outlasts the bots' patience.
TEST_F(SoakTest, GamesThatOnceEndedBadlyEndWithAResult) {
    struct Case {
        const char* file;  // under the level fixtures; "" for the test level
        int level;
        const char* policy;
        uint64_t seed;
        const char* was;
    };
    const Case cases[] = {
        {"hints/reshuffle.json", 30, "random", 33, "refused: the oven armed as a reshuffle began"},
        {"hints/reshuffle.json", 30, "random", 271, "refused: the oven armed as a reshuffle began"},
        {"gingerbread/climb.json", 30, "random", 137, "broken-board: a turn ended while a freed piece was shielded"},
        {"gingerbread/climb.json", 30, "greedy", 221, "broken-board: a turn ended while a freed piece was shielded"},
        {"hints/hint_board.json", 30, "random", 167, "broken-board: a turn ended while a freed piece was shielded"},
        {"board/gaps.json", 1, "random", 68, "counters: a reshuffle handed the board back during the play-out"},
        {"board/gaps.json", 1, "random", 72, "counters: a reshuffle handed the board back during the play-out"},
        {"board/gaps.json", 1, "greedy", 176, "counters: a reshuffle handed the board back during the play-out"},
        {"", 999, "random", 31, "counters: the play-out won while a same-colour clear's cascade ran"},
        {"board/full_9x9.json", 1, "random", 264, "counters: the play-out won while a same-colour clear's cascade ran"},
        {"../few_colours/two_colours.json", 1, "random", 1, "stuck: two colours on 9 x 9 cascaded without end"},
        {"../few_colours/two_colours.json", 1, "greedy", 2, "stuck: two colours on 9 x 9 cascaded without end"},
        {"board/three_colours.json", 1, "random", 3, "stuck: three colours on 9 x 9 cascaded without end"},
        {"board/three_colours.json", 1, "greedy", 4, "stuck: three colours on 9 x 9 cascaded without end"},
        {"board/three_colours.json", 1, "greedy", 1, "replay: its last cascade outlasted the replay's patience"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.file) + " " + c.policy + " seed " + std::to_string(c.seed) + " (" + c.was + ")";
        const std::string file = LevelFixtureFile(c.file);
        const std::string recording = (folder.path() / "again.rec").string();
        BotGame game = PlayWithBot(file, c.level, c.policy, c.seed, recording, 1800, false, kStock);
        ASSERT_TRUE(game.playable) << label;
        EXPECT_TRUE(game.result == "won" || game.result == "lost") << label << ": " << game.result << " " << game.reason;
        EXPECT_FALSE(game.counterLeak) << label;
        BotGame again = ReplayRecording(recording, 1800);
        EXPECT_EQ(again.result, "replayed") << label;
        EXPECT_EQ(again.divergedTurn, 0) << label;
        EXPECT_EQ(again.score, game.score) << label;
    }
}

// On a first play the lessons are up: the bots tap their pages away, make only the swap a lesson
// teaches, and still reach the level's end; a replay of such a game sees the same boards.
TEST_F(SoakTest, BotsPlayThroughTheLessonsOfAFirstPlay) {
    // A won game opens the next level, which would make the replay a second play.
    auto firstPlay = [] {
        CreateObject("GameData")->AddComponent<GameData>()->SaveOpendedLevel(1);
        Engine::ResetForTest();
    };
    const std::string lessons = std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/tutorial/first_swap.json";
    // 1: a page, the taught swap, a last page; 7: a booster lesson with its skip; 13: two pages.
    for (int level : {1, 7, 13})
        for (const char* policy : {"random", "greedy"}) {
            const std::string label = "level " + std::to_string(level) + " " + policy;
            const std::string recording = (folder.path() / ("lesson" + std::to_string(level) + policy + ".rec")).string();
            firstPlay();
            BotGame game = PlayWithBot(lessons, level, policy, 5, recording, 1800, false, kStock);
            ASSERT_TRUE(game.playable) << label;
            EXPECT_TRUE(game.result == "won" || game.result == "lost") << label << ": " << game.result;
            EXPECT_FALSE(game.counterLeak) << label;
            firstPlay();
            BotGame again = ReplayRecording(recording, 1800);
            EXPECT_EQ(again.result, "replayed") << label;
            EXPECT_EQ(again.divergedTurn, 0) << label;
        }
}

// A replay starts with the boosters its game started with: the stock is in the recording, and a
// recording that does not name one was made when the bots always carried two of each.
TEST_F(SoakTest, ARecordingReplaysWithTheStockItsGameHad) {
    const struct {
        BotStock stock;
        bool writesStock;
    } cases[] = {{BotStock::Each(3), true}, {BotStock{BotStock::Kind::NONE, 0}, true}, {BotStock::Each(2), false}};
    for (const auto& c : cases) {
        const std::string label = "stock " + c.stock.Name() + (c.writesStock ? "" : " (not written)");
        const std::string recording = (folder.path() / "stock.rec").string();
        BotGame game = PlayWithBot("", 999, "random", 3, recording, 1800, false, c.stock);
        ASSERT_TRUE(game.playable) << label;
        if (!c.writesStock) {
            std::ifstream in(recording);
            std::string header, rest, line;
            std::getline(in, header);
            while (std::getline(in, line)) rest += line + "\n";
            nlohmann::json j = nlohmann::json::parse(header);
            j.erase("stock");
            std::ofstream(recording, std::ios::trunc) << j.dump() << "\n" << rest;
        }
        BotGame again = ReplayRecording(recording, 1800);
        EXPECT_EQ(again.result, "replayed") << label;
        EXPECT_EQ(again.divergedTurn, 0) << label;
        EXPECT_EQ(again.score, game.score) << label;
    }
}
