// The bots never loop: a swap the board did not take is not made again on the same board, and a
// bot that has nothing left to try ends the game, says why and makes the run fail.
#include "PlayFixture.h"
#include "app/Autoplay.h"

using namespace engine;
using Bots = PlayTest;

TEST_F(Bots, ABotWhoseSwapsChangeNothingTriesEachOnceAndGivesUp) {
    LevelPicture p;
    p.items = {"B G B G", "G B G B", "R O R O", "B G B G"};
    Play(p, 10);
    const size_t swaps = AcceptedSwaps(*board).size();
    ASSERT_GT(swaps, 0u);
    // An overlay that swallows every touch: the board takes none of the bot's swaps.
    configure->touchIsSwallowed = true;
    CreateObject("Help");
    auto* bot = CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
    bot->policy = "greedy";
    bot->quitAtEnd = false;
    bot->boosterEvery = 0;
    int presses = 0;
    Input::SetObserver([&presses](uint64_t, const InputEvent& e) { presses += e.type == InputEvent::Type::PointerDown; });
    for (int f = 0; f < 60 * 120 && !bot->finished; ++f) Frames(1);
    Input::SetObserver(nullptr);
    ASSERT_TRUE(bot->finished) << "the bot kept on trying";
    EXPECT_EQ(bot->result, "refused");
    EXPECT_NE(bot->reason.find("refused every swap"), std::string::npos) << bot->reason;
    EXPECT_TRUE(bot->stuck) << "the run must end with a failure";
    EXPECT_EQ(static_cast<size_t>(presses), swaps) << "each swap pressed once";
    EXPECT_EQ(board->moveLeft, 10);
}
