// Gingerbread men and collectibles on real boards: the climb after a turn (over holes, stacked,
// caged, blocked), the escape over the top, new men at the marked columns, collectibles leaving
// through their exits one cascade step at a time, and what a refill may bring in.
#include <algorithm>

#include "PlayFixture.h"

using Gingerbread = BoardTest;
using GingerbreadInPlay = PlayTest;

using namespace engine;

namespace {

// One board before a climb and what it must look like after. Rows of items run from the top down,
// so climbing means a smaller row number, and the climb is an exchange: the piece the man
// displaces takes the cell he left.
struct ClimbCase {
    const char* name;
    std::vector<std::string> items, tiles, cages;
    // Kinds expected afterwards at the given cells.
    std::vector<std::tuple<int, int, ITEM_TYPE>> after;
    // Expected value of skipGenerateGingerbread after the climb, which is set when a man has left
    // the board and not when he merely moved or stayed.
    bool escaped;
};

// In TwoStackedBothClimb the green cookie starts at (0, 1) above g2 and g3. The upper man trades
// with it first, then the lower one does, so the cookie sinks two rows to (2, 1) and the men keep
// their order. In OverAHoleToTheFirstPiece one exchange spans the hole, from row 2 straight to row
// 0.
const ClimbCase kClimbs[] = {
    {"OverAHoleToTheFirstPiece",
     {"B G B", "O . O", "Y g1 Y"}, {"L L L", "L _ L", "L L L"}, {},
     {{0, 1, ITEM_TYPE::GINGERBREAD_1}, {2, 1, ITEM_TYPE::COOKIE_2}}, false},
    {"TwoStackedBothClimb",
     {"B G B", "O g2 O", "Y g3 Y"}, {}, {},
     {{0, 1, ITEM_TYPE::GINGERBREAD_2}, {1, 1, ITEM_TYPE::GINGERBREAD_3}, {2, 1, ITEM_TYPE::COOKIE_2}}, false},
    {"CagedStays",
     {"B G B", "O g1 O", "Y G Y"}, {}, {"0 0 0", "0 1 0", "0 0 0"},
     {{0, 1, ITEM_TYPE::COOKIE_2}, {1, 1, ITEM_TYPE::GINGERBREAD_1}}, false},
    {"BlockedRightAboveStays",
     {"B C1 B", "O g1 O", "Y G Y"}, {}, {},
     {{0, 1, ITEM_TYPE::CHOCOLATE_1_LAYER}, {1, 1, ITEM_TYPE::GINGERBREAD_1}}, false},
    {"BlockedBeyondAHoleStays",
     {"B C1 B", "O . O", "Y g1 Y"}, {"L L L", "L _ L", "L L L"}, {},
     {{0, 1, ITEM_TYPE::CHOCOLATE_1_LAYER}, {2, 1, ITEM_TYPE::GINGERBREAD_1}}, false},
    {"OffTheTopAcrossAGap",
     {"B . B", "O g1 O", "Y G Y"}, {"L ~ L", "L L L", "L L L"}, {},
     {{2, 1, ITEM_TYPE::COOKIE_2}}, true},
};

// ctest lists a case by its name, not by the bytes of the struct.
void PrintTo(const ClimbCase& c, std::ostream* out) { *out << c.name; }

class GingerbreadClimb : public BoardTest, public ::testing::WithParamInterface<ClimbCase> {};

}  // namespace

TEST_P(GingerbreadClimb, OneStepAtTheEndOfTheTurn) {
    const ClimbCase& c = GetParam();
    LevelPicture p;
    p.items = c.items;
    p.tiles = c.tiles;
    p.cages = c.cages;
    // The 5 is the count target1Left starts from. A level without this target does not move its
    // men at all, so every case needs it.
    p.target1 = "11,5";
    Build(p);
    configure->swapTime = 0.2f;
    // The result says that a man was dealt with, not that he moved: the caged and blocked cases
    // expect true as well.
    EXPECT_TRUE(board->MoveGingerbread()) << "a man was on the board, so he was handled";
    EXPECT_FALSE(board->MoveGingerbread()) << "one climb per turn";
    // These frames have to outlast the climb animation, or the position check below would catch
    // pieces on their way.
    Frames(30);
    for (auto [i, j, kind] : c.after) EXPECT_EQ(KindAt(i, j), kind) << "cell " << i << "," << j;
    EXPECT_EQ(board->skipGenerateGingerbread, c.escaped);
    EXPECT_EQ(board->target1Left, 5) << "neither a climb nor an escape counts";
    // Every piece shows in its own cell once the climb animation is over.
    for (const auto& h : board->GetListItems()) {
        // A handle in the list can be empty, so it is resolved before use.
        if (Item* piece = h.get()) {
            EXPECT_NEAR(piece->entity()->position().y,
                        board->NodeLocalPosition(piece->node->i, piece->node->j).y, 1e-3);
        }
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Boards, GingerbreadClimb, ::testing::ValuesIn(kClimbs),
                         [](const auto& info) { return std::string(info.param.name); });

// A man in row 0 has no cell above him. His cell is not left empty: it holds an ordinary cookie
// straight after the call, before any frame runs.
TEST_F(Gingerbread, TopRowManEscapesAsAPlainCookie) {
    LevelPicture p;
    p.items = {"g1 G B", "O B O", "Y G Y"};
    p.target1 = "11,5";
    Build(p);
    EXPECT_TRUE(board->MoveGingerbread());
    Item* escaped = PieceAt(0, 0);
    EXPECT_TRUE(escaped->IsCookie());
    // GetCookie returning the same kind shows that the piece is a plain cookie and not a breaker
    // of that colour.
    EXPECT_EQ(escaped->type, Item::GetCookie(escaped->type));
    // Plain cookies are four kinds apart: colours 1, 2 and 3 are kinds 3, 7 and 11.
    EXPECT_EQ(ToInt(escaped->type), 4 * escaped->color - 1) << "colour and kind agree";
    EXPECT_TRUE(board->skipGenerateGingerbread);
    EXPECT_FALSE(board->GenerateGingerbread()) << "no new man in a turn with an escape";
    EXPECT_EQ(board->target1Left, 5);
}

// The man has a free cookie above him, so only the missing target keeps him in place.
TEST_F(Gingerbread, NoGingerbreadTargetNoClimb) {
    LevelPicture p;
    p.items = {"B G B", "O g1 O", "Y G Y"};
    Build(p);
    EXPECT_FALSE(board->MoveGingerbread());
    EXPECT_EQ(KindAt(1, 1), ITEM_TYPE::GINGERBREAD_1);
}

// Generation is random, so the limits are checked over 12 seeds of 30 turns each. A turn is
// eligible when no man escaped in it, none is being generated and the board is below its cap.
TEST_F(Gingerbread, NewMenComeByTheThirdEligibleTurnAndNeverPassTheCap) {
    LevelPicture p;
    p.items = {"B G B O", "O B O Y", "Y G Y B", "G O G P", "B Y B O", "P O P Y"};
    p.target1 = "11,20";
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Seeding comes before Build so that anything random in the board and in the turns repeats
        // for a given seed.
        Random::SeedAll(seed);
        Build(p);
        loader->gingerbreadMarkers = {1, 2};
        loader->maxGingerbread = 2;
        int eligibleWithout = 0, made = 0;
        for (int turn = 0; turn < 30; ++turn) {
            // A touch on a piece opens the next turn.
            board->movingGingerbread = false;
            board->skipGenerateGingerbread = false;
            board->MoveGingerbread();
            // Counted after the climb, so a man who has just escaped does not take up a place
            // under the cap.
            size_t before = board->GingerbreadOnBoard().size();
            // Worked out before GenerateGingerbread runs, since a new man changes the count it
            // depends on.
            bool eligible = !board->skipGenerateGingerbread && !board->generatingGingerbread &&
                            static_cast<int>(before) < loader->maxGingerbread;
            board->GenerateGingerbread();
            size_t after = board->GingerbreadOnBoard().size();
            EXPECT_LE(after, 2u) << "seed " << seed << " turn " << turn;
            if (after > before) {
                ++made;
                // The new man stands at the bottom of a marked column.
                bool atMarker = false;
                for (int j : {1, 2}) atMarker |= PieceAt(5, j)->IsGingerbread();
                EXPECT_TRUE(atMarker);
                eligibleWithout = 0;
            } else if (eligible) {
                // Two eligible turns in a row may pass without a man; a third would make this 3
                // and fail. Turns that are not eligible neither add to the count nor reset it.
                ++eligibleWithout;
                EXPECT_LE(eligibleWithout, 2) << "seed " << seed << " turn " << turn;
            }
        }
        EXPECT_GE(made, 2) << "generation goes on after the first man (seed " << seed << ")";
        // All seeds share one fixture object, so the engine is reset and set up again by hand
        // before the next Build.
        Engine::ResetForTest();
        SetUp();
    }
}

TEST_F(Gingerbread, ConversionTurnsAnyPieceIntoTheManInPlace) {
    LevelPicture p;
    p.items = {"B g2 M", "O B- O", "Y G Y"};
    Build(p);
    Item* cookie = PieceAt(0, 0);
    Entity* object = cookie->entity();
    cookie->ChangeToGingerbread(ITEM_TYPE::GINGERBREAD_4);
    EXPECT_EQ(cookie->type, ITEM_TYPE::GINGERBREAD_4);
    // The colour follows the number of the man, here 4, and not the cookie he replaced.
    EXPECT_EQ(cookie->color, 4);
    EXPECT_EQ(PieceAt(0, 0)->entity(), object) << "the piece object stays";
    PieceAt(0, 2)->ChangeToGingerbread(ITEM_TYPE::GINGERBREAD_6);
    EXPECT_EQ(PieceAt(0, 2)->effect, BREAKER_EFFECT::NORMAL);
    EXPECT_EQ(KindAt(0, 2), ITEM_TYPE::GINGERBREAD_6) << "obstacles convert too";
    // A piece right under a man does not become one.
    PieceAt(1, 1)->ChangeToGingerbread(ITEM_TYPE::GINGERBREAD_1);
    // The man g2 stands at (0, 1), directly above, so the row breaker keeps its kind.
    EXPECT_EQ(KindAt(1, 1), ITEM_TYPE::COOKIE_1_ROW_BREAKER);
    EXPECT_NE(KindAt(1, 1), ITEM_TYPE::GINGERBREAD_1);
}

// ---- through a played turn ----------------------------------------------------------------------

namespace {
// Swapping (2, 0) with (2, 1) lines up three blue in column 0. Column 2 is rock candy, so the
// refill of column 0 cannot reach the man in column 3.
const std::vector<std::string> kClimbAfterSwap = {"O Y K5 B", "B P K5 G", "G B K5 O", "B P K5 g1"};
}  // namespace

TEST_F(GingerbreadInPlay, ManClimbsOnceWhenThePlayerEndsATurn) {
    LevelPicture p;
    p.items = kClimbAfterSwap;
    p.target1 = "11,5";
    Play(p, 10);
    // A handle and not a raw pointer, because the piece may be destroyed during the turn and the
    // handle then tests false.
    Handle<Item> man = PieceAt(3, 3);
    SwapWith(2, 0, 0, 1);
    UntilTurnEnds();
    ASSERT_TRUE(man);
    // He trades places with the orange cookie at (2, 3), which is why (3, 3) is checked for
    // COOKIE_3 below.
    EXPECT_EQ(man->node->i, 2);
    EXPECT_EQ(man->node->j, 3);
    EXPECT_EQ(KindAt(3, 3), ITEM_TYPE::COOKIE_3);
    EXPECT_EQ(board->moveLeft, 9);
    // The next touch on a piece opens a new turn for the men.
    SwapWith(2, 0, 0, 1);
    UntilTurnEnds();
    // What the second swap does depends on the refill. The man may have stayed in row 2, climbed
    // further or gone, which counts as -1; he may not have moved down.
    EXPECT_LE(man ? man->node->i : -1, 2);
}

// The climb here lines the man up under two blue cookies, so the end of the turn starts one more
// cascade; the board may not ask for a touch before that one is over too.
TEST_F(GingerbreadInPlay, ACascadeAClimbStartsKeepsTheBoardLockedUntilItEnds) {
    LevelPicture p;
    p.items = {"O Y K5 B", "B P K5 B", "G B K5 G", "B P K5 g1"};
    p.target1 = "11,5";
    Play(p, 10);
    Handle<Item> man = PieceAt(3, 3);
    SwapWith(2, 0, 0, 1);
    int framesBusyAndOpen = 0;
    for (int f = 0; f < 60 * 30 && board->result == Board::LevelResult::PLAYING; ++f) {
        Frames(1);
        const bool busy = board->matching > 0 || board->destroyingItems > 0 || board->droppingItems > 0;
        if (busy && board->WaitingForTouch()) ++framesBusyAndOpen;
        // Waiting for the man to be gone keeps the loop from stopping on a quiet frame before the
        // cascade his climb starts.
        if (!busy && !man && board->WaitingForTouch()) break;
    }
    EXPECT_FALSE(man) << "the climb made a run with the man in it";
    EXPECT_EQ(framesBusyAndOpen, 0) << "frames in which a swap could start in the middle of a cascade";
    EXPECT_TRUE(board->WaitingForTouch());
    EXPECT_EQ(board->BrokenInvariant(), "");
}

// ---- collectibles -------------------------------------------------------------------------------

TEST_F(GingerbreadInPlay, TwoCollectiblesOnExitsLeaveInTwoCascadeSteps) {
    LevelPicture p;
    p.items = {"B G O", "O B G", "L1 Y L1"};
    p.target1 = "5,2,1";
    p.target2 = "1,100000";  // keeps the level open once both are in
    Play(p, 10, [](LevelLoader& level) { level.collectibleCollectColumnMarkers = {0, 2}; });
    Handle<Item> left = PieceAt(2, 0), right = PieceAt(2, 2);
    board->dropTime = 1;
    // No swap opens this turn, so the lock is set by hand; the loop below runs until the board
    // releases it.
    board->lockSwap = true;
    board->FindMatches();
    int leftFrame = -1, rightFrame = -1;
    for (int f = 0; f < 600 && board->lockSwap; ++f) {
        Frames(1);
        // A piece counts as leaving from the first frame in which it is being destroyed or is
        // already gone.
        if (leftFrame < 0 && (!left || left->destroying)) leftFrame = f;
        if (rightFrame < 0 && (!right || right->destroying)) rightFrame = f;
    }
    // Without this check a left piece that never left would keep -1, and the comparison below
    // could still pass.
    EXPECT_GE(leftFrame, 0);
    EXPECT_GT(rightFrame, leftFrame + 6) << "the second leaves only after a refill";
    EXPECT_EQ(board->target1Left, 0);
    EXPECT_EQ(board->CollectibleOnBoard(0), 0);
}

TEST_F(Gingerbread, CollectibleWithACompleteTargetStaysOnItsExit) {
    LevelPicture p;
    p.items = {"B G O", "O B G", "L2 Y L1"};
    p.target1 = "5,1,1";
    Build(p);
    loader->collectibleCollectColumnMarkers = {0, 2};
    // With nothing left to collect, the matching collectible stays although it stands on its exit.
    board->target1Left = 0;
    EXPECT_FALSE(board->CollectCollectible());
    board->target1Left = 1;
    EXPECT_TRUE(board->CollectCollectible());
    EXPECT_TRUE(PieceAt(2, 2)->destroying) << "number 1 on its exit cell";
    EXPECT_FALSE(PieceAt(2, 0)->destroying) << "number 2 is nobody's target";
    EXPECT_FALSE(board->CollectCollectible()) << "one per call";
}

TEST_F(Gingerbread, ExitCellsByColumnAndByOrder) {
    LevelPicture p;
    p.items = {"B L1 O", "O B G", "G Y L1"};
    p.target1 = "5,5,1";
    Build(p);
    EXPECT_FALSE(board->CollectCollectible()) << "no exits yet";
    // A node marker counts cells row by row, so on this board of 3 columns (0, 1) is 0 * 3 + 1 =
    // 1. Such an exit can be anywhere, while a column marker means the bottom cell of its column.
    loader->collectibleCollectNodeMarkers = {1};  // (0, 1)
    EXPECT_TRUE(board->CollectCollectible());
    EXPECT_TRUE(PieceAt(0, 1)->destroying);
    loader->collectibleCollectColumnMarkers = {2};
    EXPECT_TRUE(board->CollectCollectible());
    EXPECT_TRUE(PieceAt(2, 2)->destroying);
    // Two were collected, 5 - 2 = 3. The count drops at the call itself, as no frame has run
    // since.
    EXPECT_EQ(board->target1Left, 3);
}

TEST_F(Gingerbread, RefillChecksForCollectiblesAndMarshmallows) {
    LevelPicture p;
    p.items = {"B L2 O M", "O B G Y", "G Y B M"};
    p.target1 = "5,3,2";
    p.target2 = "3,4";
    Build(p);
    loader->collectibleMaxOnBoard = 3;
    loader->marshmallowMoreThanTarget = 1;
    auto kinds = board->CheckGenerateCollectible();
    ASSERT_TRUE(kinds.has_value());
    // One entry for each piece that may still come: 3 wanted less 1 on the board is 2, and so is
    // the maximum of 3 less 1.
    EXPECT_EQ(*kinds, (std::vector<ITEM_TYPE>{ITEM_TYPE::COLLECTIBLE_2, ITEM_TYPE::COLLECTIBLE_2}));
    loader->collectibleMaxOnBoard = 1;
    // An empty list means that the level has the target but no room now. A level without the
    // target returns no list at all, as the last test checks.
    EXPECT_TRUE(board->CheckGenerateCollectible()->empty()) << "the board holds its maximum";

    EXPECT_EQ(board->MarshmallowOnBoard(), 2);
    EXPECT_TRUE(board->CheckGenerateMarshmallow()) << "2 on the board < 4 wanted + 1";
    board->target2Left = 1;
    EXPECT_FALSE(board->CheckGenerateMarshmallow()) << "2 on the board = 1 wanted + 1";

    // Numbers 1 to 20 are valid; the values just outside, 0 and 21, give NONE.
    EXPECT_EQ(Board::ColorToCollectible(20), ITEM_TYPE::COLLECTIBLE_20);
    EXPECT_EQ(Board::ColorToCollectible(21), ITEM_TYPE::NONE);
    EXPECT_EQ(Board::ColorToCollectible(0), ITEM_TYPE::NONE);
}

// The board does hold a collectible and a marshmallow, so it is the level's targets that decide
// and not the pieces present.
TEST_F(Gingerbread, LevelsWithoutTheTargetsAskForNothing) {
    LevelPicture p;
    p.items = {"B L2 O", "O B M"};
    Build(p);
    EXPECT_FALSE(board->CheckGenerateCollectible().has_value());
    EXPECT_FALSE(board->CheckGenerateMarshmallow());
    EXPECT_FALSE(board->CollectCollectible());
}
