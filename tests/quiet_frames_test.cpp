// Bot games, replays and the lab run headless with fast-forward: frames in which nothing would
// happen are passed over, not run. The games must not notice: played once running every frame and
// once passing over the quiet ones, they end the same, frame for frame, recordings byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BotWorld.h"
#include "DataFolder.h"
#include "FileText.h"
#include "SameGame.h"
#include "app/Autoplay.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

class QuietFramesTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::SetPassQuietFrames(true);
        Engine::ResetForTest();
        Drawing::SetWillDraw(true);
    }
    DataFolder folder;
};

}  // namespace

TEST_F(QuietFramesTest, BotGamesAndTheirReplaysAreTheSameWhenQuietFramesArePassedOver) {
    struct Level {
        const char* file;  // under the level fixtures; "" for a shipped level
        int number;
        int opened;   // the save's opened level: below the level, its lessons play
        bool drawn;   // played as if drawn: the effects that are only looks play too
        const char* why;
    };
    const Level levels[] = {
        {"", 999, 99, false, "specials and the play-out, hurried"},
        {"", 999, 99, true, "the same with the looks: effects update every frame they play"},
        {"", 30, 99, false, "waffles, cages and cookies: icons flying to three targets"},
        {"", 71, 99, false, "striped cookies and gingerbread"},
        {"boosters/all_boosters.json", 30, 99, false, "every booster, through the bar's taps"},
        {"tutorial/first_swap.json", 1, 1, false, "a lesson's pages and its taught swap"},
        {"tutorial/first_swap.json", 7, 1, false, "a booster lesson and its skip"},
    };
    uint64_t frames = 0, framesRun = 0;
    for (const Level& level : levels) {
        const std::string file = LevelFixtureFile(level.file);
        for (const char* policy : {"greedy", "random"}) {
            for (uint64_t seed = 1; seed <= 2; ++seed) {
                const std::string label = GameLabel(level.number, level.file, policy, seed, level.why);
                const auto everyFile = folder.path() / "every.rec", passingFile = folder.path() / "passing.rec";
                SetUpBotWorld(level.opened);
                Engine::SetPassQuietFrames(false);
                const BotGame every = PlayWithBot(file, level.number, policy, seed, everyFile.string(), 1800, level.drawn, BotStock::Each(2));
                SetUpBotWorld(level.opened);
                Engine::SetPassQuietFrames(true);
                const BotGame passing = PlayWithBot(file, level.number, policy, seed, passingFile.string(), 1800, level.drawn, BotStock::Each(2));
                ASSERT_TRUE(every.playable) << label;
                EXPECT_TRUE(every.result == "won" || every.result == "lost") << label << ": " << every.result;
                EXPECT_EQ(every.framesRun, every.frames) << label;
                ExpectSameGame(passing, every, label);
                // Touches at their frame numbers and the board hash of every turn.
                const std::string recorded = ReadAll(everyFile);
                EXPECT_FALSE(recorded.empty()) << label;
                EXPECT_TRUE(ReadAll(passingFile) == recorded) << label << ": the recordings differ";
                frames += passing.frames;
                framesRun += passing.framesRun;

                // A recording of every frame replays passing over frames, and the other way round.
                for (bool pass : {true, false}) {
                    SetUpBotWorld(level.opened);
                    Engine::SetPassQuietFrames(pass);
                    const BotGame replayed = ReplayRecording(pass ? everyFile.string() : passingFile.string(), 1800, level.drawn);
                    EXPECT_EQ(replayed.result, "replayed") << label << (pass ? ", passing" : ", every frame");
                    EXPECT_EQ(replayed.divergedTurn, 0) << label;
                }
            }
        }
    }
    EXPECT_LT(framesRun * 2, frames) << "most frames of a bot game have nothing to do";
}
