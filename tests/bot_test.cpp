// The bots never loop: a swap the board did not take is not made again on the same board, and a
// bot that has nothing left to try ends the game, says why and makes the run fail.
#include "PlayFixture.h"
#include "app/Autoplay.h"

using namespace engine;
using Bots = PlayTest;
using BotLook = BoardTest;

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

// What the greedy bot makes of one swap: the pieces its runs clear, more for a run of four or
// more, for two runs crossing and for a breaker set off, most for two specials swapped together;
// a swap that lines up nothing is not offered.
TEST_F(BotLook, TheGreedyBotRatesEachSwapByWhatItWouldClear) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        int row, column, toRow, toColumn;
        int rank;  // -1: not offered
    };
    const Case cases[] = {
        {"a swap that lines up nothing", {"B B G B", "G O P O", "O P O P"}, 0, 2, 1, 2, -1},
        {"a run of three", {"B B G P", "O P B O", "G O P G"}, 0, 2, 1, 2, 3},
        // The piece it trades places with stood in the run's line: the run stops at it.
        {"a run up to the partner, on its right", {"B B G B", "O P O P", "G O P G"}, 0, 2, 0, 3, 3},
        {"a run up to the partner, on its left", {"B G B B", "O P O P", "G O P G"}, 0, 0, 0, 1, 3},
        {"a run up to the partner, below it", {"B O P G", "B P O P", "G O P O", "B G O P"}, 2, 0, 3, 0, 3},
        {"a run of four", {"B B G B", "O P B O", "G O P G"}, 0, 2, 1, 2, 204},
        {"two runs crossing", {"B O P O", "B P O P", "G B B O", "B P G P"}, 2, 0, 3, 0, 306},
        {"both pieces make a run", {"B B G O", "G G B O", "O P O P"}, 0, 2, 1, 2, 6},
        {"a breaker moved into a run", {"B B G O", "O P B- O", "G O P G"}, 0, 2, 1, 2, 103},
        {"a breaker moved out of the way", {"B B G- O", "O P B O", "G O P G"}, 0, 2, 1, 2, 3},
        {"two breakers", {"B- G| O P", "O P B O", "G O P G"}, 0, 0, 0, 1, 3500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        configure->checkSwap = true;  // as the game's settings have it: a swap must line up a run
        LevelPicture p;
        p.items = c.items;
        Build(p);
        int rank = -1;
        for (const BotSwap& s : AcceptedSwaps(*board))
            if (s.fromRow == c.row && s.fromColumn == c.column && s.toRow == c.toRow && s.toColumn == c.toColumn)
                rank = s.rank;
        EXPECT_EQ(rank, c.rank);
    }
}
