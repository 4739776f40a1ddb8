#pragma once
// Two bot games of one level, seed and policy played two ways (drawn or not, every frame or with
// the quiet ones passed over) must come out as one game: the same end, score, moves and targets,
// and the same clock to the last bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/Autoplay.h"

// How a failure names the game: the level, its fixture, the policy, the seed and why it is played.
inline std::string GameLabel(int level, const std::string& file, const std::string& policy, uint64_t seed,
                             const std::string& why) {
    return "level " + std::to_string(level) + " " + file + " " + policy + " seed " + std::to_string(seed) + " (" + why + ")";
}

inline void ExpectSameGame(const BotGame& a, const BotGame& b, const std::string& label) {
    EXPECT_EQ(a.playable, b.playable) << label;
    EXPECT_EQ(a.result, b.result) << label;
    EXPECT_EQ(a.reason, b.reason) << label;
    EXPECT_EQ(a.score, b.score) << label;
    EXPECT_EQ(a.stars, b.stars) << label;
    EXPECT_EQ(a.movesUsed, b.movesUsed) << label;
    EXPECT_EQ(a.moveLeft, b.moveLeft) << label;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.targetsLeft[k], b.targetsLeft[k]) << label << " target " << k + 1;
    EXPECT_EQ(a.frames, b.frames) << label;
    EXPECT_EQ(a.gameSeconds, b.gameSeconds) << label;
    EXPECT_EQ(a.counterLeak, b.counterLeak) << label;
    EXPECT_EQ(a.divergedTurn, b.divergedTurn) << label;
}
