// Hints and the no-move reshuffle on real boards: which move the three searches find, when the
// pieces rock, and a board without a move announcing itself, sliding out, recolouring and coming
// back (or, where no move can ever exist, ending the level).
#include <algorithm>

#include "PlayFixture.h"

using Hints = BoardTest;

using namespace engine;

namespace {

struct HintCase {
    const char* name;
    std::vector<std::string> items;
    std::vector<std::string> cages;
    // The cells of the expected hint, in order; empty when no move should be found.
    std::vector<std::pair<int, int>> expected;
};

// Each board has exactly one kind of move (checked by hand with a brute-force swap search).
const HintCase kHintCases[] = {
    {"RainbowBeatsEverything",
     {"@ G O P", "Y B| R- Y", "B B R G", "O Y B P"}, {}, {{0, 0}}},
    {"BreakerPairBeatsColour",
     {"G O Y P", "Y B| R- Y", "B B R G", "O Y B P"}, {}, {{1, 2}, {1, 1}}},
    // Blue at (1, 0), (1, 1) and below the red piece at (1, 2): pattern 1, the red piece stays still.
    {"PatternOneMoverThenLine",
     {"G O Y P", "B B R G", "O Y B P", "G P O Y"}, {}, {{2, 2}, {1, 1}, {1, 0}}},
    // Blue left, right and above the red piece at (1, 1).
    {"GapWithMovableTop",
     {"G B Y P", "B R B G", "O Y O P", "G P G Y"}, {}, {{1, 0}, {1, 2}, {0, 1}}},
    {"GapWithCagedTopHasNoMove",
     {"G B Y P", "B R B G", "O Y O P", "G P G Y"}, {"0 1 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"}, {}},
    // Blue on all four sides of (1, 1), the left one caged: the right one moves in.
    {"FourAroundLeftCaged",
     {"G B Y P", "B R B G", "O B O P", "G P G Y"}, {"0 0 0 0", "1 0 0 0", "0 0 0 0", "0 0 0 0"},
     {{1, 2}, {0, 1}, {2, 1}}},
};

// ctest lists a case by its name, not by the bytes of the struct.
void PrintTo(const HintCase& c, std::ostream* out) { *out << c.name; }

class HintsSearch : public BoardTest, public ::testing::WithParamInterface<HintCase> {};

}  // namespace

TEST_P(HintsSearch, FindsTheFirstMoveInSearchOrder) {
    const HintCase& c = GetParam();
    LevelPicture p;
    p.items = c.items;
    p.cages = c.cages;
    Build(p);
    std::vector<Item*> expected;
    for (auto [i, j] : c.expected) expected.push_back(PieceAt(i, j));

    // The colour order is reshuffled each time; a board with one move must give it every time.
    for (int attempt = 0; attempt < 8; ++attempt) {
        bool found = board->GetHintByRainbowItem() || board->GetHintByBreaker() || board->GetHintByColor();
        EXPECT_EQ(found, !expected.empty());
        std::vector<Item*> got;
        for (const auto& h : board->hintItems) got.push_back(h.get());
        EXPECT_EQ(got, expected) << "attempt " << attempt;
        board->HideHint();
        EXPECT_TRUE(board->hintItems.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, HintsSearch, ::testing::ValuesIn(kHintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hints, ShuffleKeepsTheColoursAndVariesTheirOrder) {
    std::vector<int> first;
    bool varied = false;
    for (int k = 0; k < 20; ++k) {
        std::vector<int> colors = {1, 2, 3, 4, 5, 6};
        std::vector<int>& same = Board::Shuffle(colors);
        EXPECT_EQ(&same, &colors);
        std::vector<int> sorted = colors;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        if (first.empty()) first = colors;
        else varied |= colors != first;
    }
    EXPECT_TRUE(varied);
}

namespace {

class HintsInPlay : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        configure->showHint = true;
        configure->hintDelay = 3.0f;
    }
    bool Rocking(int i, int j) const { return Tweens::IsRunning(PieceAt(i, j)->entity(), "HintAnimation"); }
};

const std::vector<std::string> kPatternOne = {"G O Y P", "B B R G", "O Y B P", "G P O Y"};
// No swap anywhere lines up three; recolouring the plain cookies can.
const std::vector<std::string> kNoMove = {"B G O P", "Y R B| M", "P O G Y", "R Y K1 G"};

}  // namespace

TEST_F(HintsInPlay, IdlePiecesRockAfterTheDelayAndAgainUntilTheSwap) {
    LevelPicture p;
    p.items = kPatternOne;
    Play(p, 10);
    // The check ran when the level opened; the shake waits hintDelay.
    Seconds(2.9);
    EXPECT_FALSE(Rocking(2, 2));
    Seconds(0.2);
    EXPECT_TRUE(Rocking(2, 2));
    EXPECT_TRUE(Rocking(1, 1));
    EXPECT_TRUE(Rocking(1, 0));
    EXPECT_FALSE(Rocking(1, 2)) << "the piece the mover swaps with stays still";
    // Shake, check again 1.5 s after it began, wait the delay, shake again.
    Seconds(1.5 + 3.0);
    EXPECT_TRUE(Rocking(2, 2));

    // The swap stops the hint at once and puts the pieces upright.
    Item* mover = PieceAt(2, 2);
    SwapWith(2, 2, -1, 0);
    EXPECT_FALSE(Tweens::IsRunning(mover->entity(), "HintAnimation"));
    EXPECT_TRUE(board->hintItems.empty());
    Seconds(0.3);
    EXPECT_FLOAT_EQ(mover->entity() ? mover->entity()->localRotation : 0, 0);
}

TEST_F(HintsInPlay, NoMoveBoardAnnouncesSlidesRecoloursAndComesBack) {
    LevelPicture p;
    p.items = kNoMove;
    p.target1 = "1,100000";  // a score target: nothing the reshuffle does can finish the level
    Play(p, 10);

    std::vector<Handle<Item>> cookies;
    std::vector<int> colors;
    for (const auto& h : board->GetListItems())
        if (h && h->IsCookie()) cookies.push_back(h), colors.push_back(h->color);
    Handle<Item> breaker = PieceAt(1, 2), marshmallow = PieceAt(1, 3), rock = PieceAt(3, 2);

    bool dialogSeen = false, slidOut = false, regenerating = false;
    float farthest = 0;
    for (int f = 0; f < 60 * 10 && !(regenerating && board->state == GAME_STATE::WAITING_USER_SWAP); ++f) {
        Frames(1);
        dialogSeen |= Find("NoMatchesdPopup(Clone)") != nullptr;
        regenerating |= board->state == GAME_STATE::NO_MATCHES_REGENERATING;
        farthest = std::min(farthest, board->entity()->position().x);
        if (board->state == GAME_STATE::NO_MATCHES_REGENERATING) {
            EXPECT_TRUE(board->lockSwap);
        }
    }
    slidOut = farthest < -8.0f;  // one screen width is 2 x aspect x 8 = 9 units
    EXPECT_TRUE(regenerating);
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(slidOut) << farthest;
    EXPECT_EQ(Played("UIPopupNoMatches"), 1u);
    ASSERT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_NEAR(board->entity()->position().x, 0, 1e-4);
    EXPECT_EQ(board->moveLeft, 10) << "a reshuffle costs no move";

    // Breakers and obstacles keep their kinds; plain cookies got new colours.
    ASSERT_TRUE(breaker && marshmallow && rock);
    EXPECT_EQ(breaker->type, ITEM_TYPE::COOKIE_1_COLUMN_BREAKER);
    EXPECT_EQ(marshmallow->type, ITEM_TYPE::MARSHMALLOW);
    EXPECT_EQ(rock->type, ITEM_TYPE::ROCK_CANDY_1);
    int changed = 0;
    for (size_t k = 0; k < cookies.size(); ++k)
        if (cookies[k] && cookies[k]->color != colors[k]) ++changed;
    EXPECT_GT(changed, 0);

    UntilTurnEnds();
    EXPECT_EQ(board->result, Board::LevelResult::PLAYING);
    EXPECT_TRUE(board->GetHintByRainbowItem() || board->GetHintByBreaker() || board->GetHintByColor())
        << "the board comes back with a move";
}

TEST_F(HintsInPlay, BoardThatCanNeverMoveEndsTheLevelAsLost) {
    LevelPicture p;
    p.items = {"B G", "G B"};  // two by two: no line of three can ever form
    std::vector<std::string> log;
    Log::SetSink([&](const std::string& line) { log.push_back(line); });
    Play(p, 10);
    Seconds(10);
    Log::SetSink(nullptr);
    EXPECT_EQ(board->result, Board::LevelResult::LOST);
    EXPECT_EQ(board->moveLeft, 0);
    EXPECT_EQ(Played("UIPopupNoMatches"), 1u);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("no move can be made") != std::string::npos; }));
}

TEST_F(HintsInPlay, HintsOffMeansNoShakeAndNoReshuffle) {
    configure->showHint = false;
    LevelPicture p;
    p.items = kNoMove;
    Play(p, 10);
    Seconds(10);
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(Played("UIPopupNoMatches"), 0u);
    EXPECT_TRUE(board->hintItems.empty());
    EXPECT_EQ(PieceAt(0, 0)->type, ITEM_TYPE::COOKIE_1) << "nothing was recoloured";
}

TEST_F(HintsInPlay, WithoutMovesLeftTheCheckEndsAndKeepsItsCounterRaised) {
    LevelPicture p;
    p.items = kPatternOne;
    Play(p, 10);
    board->HideHint();
    board->checkHintCall = 0;
    board->moveLeft = 0;
    board->Hint();
    Seconds(5);
    EXPECT_EQ(board->checkHintCall, 1);
    EXPECT_TRUE(board->hintItems.empty());
    // The keep-playing path resets the counter, and hints resume.
    board->moveLeft = 5;
    board->checkHintCall = 0;
    board->Hint();
    Seconds(3.2);
    EXPECT_TRUE(Rocking(2, 2));
}
