// Headless games without a picture leave out what only changes looks (particles, stripe streaks,
// star and marker pictures). The games must not notice: the same bot games, played once as if every
// frame were drawn and once with nothing drawn, end the same, frame for frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BotWorld.h"
#include "DataFolder.h"
#include "FileText.h"
#include "SameGame.h"
#include "app/Autoplay.h"
#include "app/GameRegistry.h"
#include "engine/Engine.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

class UnseenEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpBotWorld(99); }  // played as levels already opened
    void TearDown() override {
        Engine::ResetForTest();
        Drawing::SetWillDraw(true);
    }
    DataFolder folder;
};

// Effect instances waiting in the pool after a game, over the explosions a game with stripes and
// rainbows sets off.
size_t PooledStripeEffects() {
    size_t n = 0;
    for (const char* colour : {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"})
        n += ParticlePool::PooledCount(std::string("Effects/Striped (") + colour + ")");
    return n;
}
size_t PooledRainbowEffects() { return ParticlePool::PooledCount("Effects/Rainbow"); }
size_t PooledCookieEffects() {
    size_t n = 0;
    for (const char* colour : {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"})
        n += ParticlePool::PooledCount(std::string("Effects/Cookie Explosion (") + colour + ")");
    return n;
}

}  // namespace

TEST_F(UnseenEffectsTest, BotGamesAreTheSameWithAndWithoutTheLooks) {
    struct Level {
        const char* file;  // under the level fixtures; "" for a shipped level
        int number;
        const char* why;
    };
    const Level levels[] = {
        {"", 999, "cookies and score: stripes, bombs, rainbows, the play-out's stars"},
        {"", 30, "waffles, cages and cookies: icons flying to three targets"},
        {"", 71, "striped cookies and gingerbread"},
        {"boosters/all_boosters.json", 30, "every booster, the oven's marker among them"},
    };
    size_t stripes = 0, rainbows = 0;
    int won = 0;
    for (const Level& level : levels) {
        const std::string file = LevelFixtureFile(level.file);
        for (const char* policy : {"greedy", "random"}) {
            for (uint64_t seed = 1; seed <= 3; ++seed) {
                const std::string label = GameLabel(level.number, level.file, policy, seed, level.why);
                const auto seenFile = folder.path() / "seen.rec", unseenFile = folder.path() / "unseen.rec";
                const BotGame seen = PlayWithBot(file, level.number, policy, seed, seenFile.string(), 1800, true, BotStock::Each(2));
                const size_t seenCookies = PooledCookieEffects();
                stripes += PooledStripeEffects();
                rainbows += PooledRainbowEffects();
                const BotGame unseen = PlayWithBot(file, level.number, policy, seed, unseenFile.string(), 1800, false, BotStock::Each(2));
                ASSERT_TRUE(seen.playable) << label;
                ASSERT_TRUE(unseen.playable) << label;
                won += seen.result == "won";

                // The looks were there in one game and left out of the other.
                EXPECT_GT(seenCookies, 0u) << label;
                EXPECT_EQ(PooledCookieEffects() + PooledStripeEffects() + PooledRainbowEffects(), 0u) << label;

                ExpectSameGame(unseen, seen, label);
                // Touches at their frame numbers and the board hash of every turn.
                const std::string seenRecording = ReadAll(seenFile);
                EXPECT_FALSE(seenRecording.empty()) << label;
                EXPECT_TRUE(ReadAll(unseenFile) == seenRecording) << label << ": the recordings differ";
            }
        }
    }
    // The games did set off what is left out.
    EXPECT_GT(stripes, 0u);
    EXPECT_GT(rainbows, 0u);
    EXPECT_GT(won, 0);
}

TEST_F(UnseenEffectsTest, NothingDrawnMeansNoParticleEffectIsSpawnedOrSimulated) {
    const std::string path = "Effects/Cookie Explosion (Blue)";
    Drawing::SetWillDraw(false);
    EXPECT_EQ(ParticlePool::Spawn(path, {}), nullptr);
    EXPECT_EQ(ParticlePool::PooledCount(path), 0u);
    // An effect built some other way stands still.
    Entity* built = Spawn(path);
    ASSERT_NE(built, nullptr);
    auto* system = built->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->IsAlive());

    Drawing::SetWillDraw(true);
    Entity* spawned = ParticlePool::Spawn(path, {});
    ASSERT_NE(spawned, nullptr);
    auto* playing = spawned->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(playing, nullptr);
    EXPECT_TRUE(playing->IsAlive());
    EXPECT_EQ(ParticlePool::PooledCount(path), 1u);
}

TEST_F(UnseenEffectsTest, AGameLeavesTheCallersDrawingAsItFoundIt) {
    for (bool before : {true, false}) {
        Drawing::SetWillDraw(before);
        PlayWithBot("", 999, "greedy", 1, "", 1800, !before);
        EXPECT_EQ(Drawing::WillDraw(), before);
    }
}
