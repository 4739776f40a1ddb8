// Falls and refills: straight drops, stacked spawns, gaps, diagonal slides and the counters.
#include <functional>
#include <set>

#include "BoardFixture.h"

using BoardDrop = BoardTest;

namespace {
int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

void ExpectAt(Board* board, Item* piece, int i, int j) {
    engine::Vector3 shown = piece->entity()->position();
    engine::Vector3 cell = board->NodeLocalPosition(i, j);
    EXPECT_NEAR(shown.x, cell.x, 1e-3) << "piece for " << i << "," << j;
    EXPECT_NEAR(shown.y, cell.y, 1e-3) << "piece for " << i << "," << j;
}
}  // namespace

TEST_F(BoardDrop, ThreeEmptyTopCellsFillFromAStackAboveTheBoard) {
    LevelPicture p;
    p.items = {".", ".", ".", "B", "G"};
    Build(p);
    board->Drop();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(PieceAt(i, 0), nullptr);
        // Lowest new piece in the row above row 0, the others stacked above it.
        engine::Vector3 spawn = PieceAt(i, 0)->entity()->position();
        EXPECT_NEAR(spawn.y, board->NodeLocalPosition(i - 3, 0).y, 1e-3) << "row " << i;
    }
    EXPECT_EQ(board->droppingItems, 3);
    Frames(FramesFor(3 * kDropTime) - 2);
    EXPECT_EQ(board->droppingItems, 3);  // each falls three rows in 3 x dropTime
    Frames(3);
    EXPECT_EQ(board->droppingItems, 0);
    for (int i = 0; i < 5; ++i) ExpectAt(board, PieceAt(i, 0), i, 0);
}

TEST_F(BoardDrop, StraightFallsCrossGapsAndStopOnImmovablePieces) {
    LevelPicture p;
    p.items = {"B G", ". C1", "R .", ". ."};
    p.tiles = {"L L", "~ L", "L L", "L L"};
    Build(p);
    Item* blue = PieceAt(0, 0);
    Item* red = PieceAt(2, 0);
    Item* green = PieceAt(0, 1);
    board->SetDropTargets();
    EXPECT_EQ(PieceAt(3, 0), red);
    EXPECT_EQ(PieceAt(2, 0), blue);  // across the gap, never resting in it
    EXPECT_EQ(PieceAt(1, 0), nullptr);
    EXPECT_EQ(PieceAt(0, 1), green);  // the chocolate below holds it up
    EXPECT_EQ(red->node.get(), At(3, 0));
    EXPECT_EQ(red->entity()->parent(), At(3, 0)->entity());
}

TEST_F(BoardDrop, TwoGapsOnTopSpawnAtTheSecondGapRow) {
    LevelPicture p;
    p.items = {".", ".", ".", "B"};
    p.tiles = {"~", "~", "L", "L"};
    Build(p);
    board->Drop();
    ASSERT_NE(PieceAt(2, 0), nullptr);
    EXPECT_NEAR(PieceAt(2, 0)->entity()->position().y, board->NodeLocalPosition(1, 0).y, 1e-3);
    EXPECT_EQ(PieceAt(0, 0), nullptr);
    EXPECT_EQ(PieceAt(1, 0), nullptr);
    RunUntilStill();
    ExpectAt(board, PieceAt(2, 0), 2, 0);
}

TEST_F(BoardDrop, UnderAnImmovablePieceTheLeftDiagonalFillsFirst) {
    LevelPicture p;
    p.items = {"B G R", "O C1 P", "Y . B", "G R O"};
    Build(p);
    Item* fromLeft = PieceAt(1, 0);
    Item* aboveIt = PieceAt(0, 0);
    Item* right = PieceAt(1, 2);
    engine::Vector3 topOfLeftColumn = aboveIt->entity()->position();
    board->Drop();
    EXPECT_EQ(PieceAt(2, 1), fromLeft);
    ASSERT_EQ(fromLeft->dropPath.size(), 2u);
    EXPECT_NEAR(fromLeft->dropPath.front().x, board->NodeLocalPosition(1, 0).x, 1e-3);
    EXPECT_NEAR(fromLeft->dropPath.back().x, board->NodeLocalPosition(2, 1).x, 1e-3);
    EXPECT_EQ(PieceAt(1, 0), aboveIt);  // the column it left closes up
    EXPECT_EQ(PieceAt(1, 2), right);    // the right diagonal is not touched
    Item* fresh = PieceAt(0, 0);
    ASSERT_NE(fresh, nullptr);
    // The newcomer queues one pitch behind the piece that was on top of that column.
    EXPECT_NEAR(fresh->entity()->position().y, topOfLeftColumn.y + 0.96f, 1e-3);
    EXPECT_EQ(KindAt(1, 1), ITEM_TYPE::CHOCOLATE_1_LAYER);
    RunUntilStill();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) ExpectAt(board, PieceAt(i, j), i, j);
    EXPECT_TRUE(fromLeft->dropPath.empty());
}

TEST_F(BoardDrop, RightDiagonalFillsWhenTheLeftIsClosed) {
    LevelPicture p;
    p.items = {"C1 C1 B", "C1 . ."};
    Build(p);
    Item* blue = PieceAt(0, 2);
    board->SetDropTargets();
    EXPECT_EQ(PieceAt(1, 2), blue);
    board->GenerateNewItems(true, engine::Vector3::Zero());
    Item* fresh = PieceAt(0, 2);
    ASSERT_NE(fresh, nullptr);
    board->Move();
    // The cell above is closed and the left is fixed: the newcomer on the right slides in, and
    // another queues behind it.
    EXPECT_EQ(PieceAt(1, 1), fresh);
    EXPECT_EQ(PieceAt(1, 2), blue);
    EXPECT_NE(PieceAt(0, 2), nullptr);
    EXPECT_NE(PieceAt(0, 2), fresh);
}

TEST_F(BoardDrop, PieceDestroyedWhileFallingKeepsTheCountersBalanced) {
    LevelPicture p;
    p.items = {"B", ".", ".", ".", ".", ".", ".", "G"};
    Build(p);
    Item* blue = PieceAt(0, 0);
    board->Drop();
    EXPECT_EQ(PieceAt(6, 0), blue);
    EXPECT_EQ(board->droppingItems, 7);
    Frames(FramesFor(0.1f));
    blue->Destroy(false);
    EXPECT_EQ(board->destroyingItems, 1);
    Frames(FramesFor(kDestroyTime) + 2);  // the shrink ends long before the fall would
    EXPECT_EQ(board->destroyingItems, 0);
    EXPECT_EQ(board->droppingItems, 6);
    EXPECT_EQ(PieceAt(6, 0), nullptr);
    RunUntilStill();
    EXPECT_EQ(board->droppingItems, 0);
    // The next refill closes the hole.
    board->Drop();
    RunUntilStill();
    EXPECT_NE(PieceAt(6, 0), nullptr);
}

// Two refills overlap when one cascade's destruction ends while another's pieces still fall: the
// later refill hands falling pieces lower cells, and they must land there, not where they aimed.
TEST_F(BoardDrop, APieceStillFallingWhenARefillGivesItALowerCellLandsInThatCell) {
    LevelPicture p;
    p.items = {"B", "G", "R", "O", "P", "Y"};
    Build(p);
    configure->dropTime = 1.0f;  // slow falls, so the second refill comes in the middle of the first
    Item* blue = PieceAt(0, 0);
    PieceAt(2, 0)->Destroy(false);
    Frames(FramesFor(kDestroyTime) - 3);
    PieceAt(5, 0)->Destroy(false);  // ends while the pieces above the first hole are falling
    Frames(4);
    ASSERT_EQ(PieceAt(2, 0), nullptr);
    board->Drop();
    EXPECT_EQ(PieceAt(1, 0), blue);
    Frames(FramesFor(kDestroyTime));
    ASSERT_EQ(PieceAt(5, 0), nullptr);
    ASSERT_TRUE(blue->dropping);
    board->Drop();
    EXPECT_EQ(PieceAt(2, 0), blue) << "the falling blue piece is handed the next cell down";
    EXPECT_EQ(board->droppingItems, 6) << "one count per falling piece, however often it is aimed";
    RunUntilStill();
    EXPECT_EQ(board->BrokenInvariant(), "");
    ExpectAt(board, blue, 2, 0);
}

TEST_F(BoardDrop, DropOnASettledBoardChangesNothing) {
    LevelPicture p;
    p.items = {"B G", "R O"};
    Build(p);
    board->Drop();
    EXPECT_EQ(board->droppingItems, 0);
    EXPECT_EQ(engine::Tweens::Count(), 0u);
}

// ---- the invariant over whole games of random destruction ----------------------------------

namespace {
// A storable cell is fed when a chain of crossable cells without fixed pieces leads from it to
// the top row, stepping straight up or diagonally up.
bool Fed(Board* board, int i, int j, std::map<std::pair<int, int>, int>& memo) {
    Node* n = board->GetNode(i, j);
    if (!n || !n->CanGoThrough()) return false;
    if (n->item && !n->item->Movable()) return false;
    if (i == 0) return true;
    auto key = std::make_pair(i, j);
    if (auto it = memo.find(key); it != memo.end()) return it->second;
    bool fed = Fed(board, i - 1, j, memo) || Fed(board, i - 1, j - 1, memo) || Fed(board, i - 1, j + 1, memo);
    memo[key] = fed;
    return fed;
}
}  // namespace

TEST_F(BoardDrop, RandomDestructionAlwaysSettlesIntoAFullConsistentBoard) {
    // largest_9x10 is the largest board a level may have.
    for (const char* file : {"full_9x9.json", "gaps.json", "obstacles.json", "sideways.json", "largest_9x10.json"}) {
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(file) + " seed " + std::to_string(seed));
            engine::Engine::ResetForTest();
            SetUp();
            engine::Random::SeedAll(seed);
            BuildFile(file);
            ASSERT_FALSE(board->nodes.empty());
            for (int step = 0; step < 12; ++step) {
                board->DebugDestroyRandomRun();
                Cascade();
                Frames(FramesFor(kDestroyTime) + 1);  // let a freed piece's grace period end
                ASSERT_EQ(board->destroyingItems, 0);
                ASSERT_EQ(board->droppingItems, 0);
                std::set<Item*> seen;
                std::map<std::pair<int, int>, int> memo;
                for (auto& handle : board->nodes) {
                    Node* n = handle.get();
                    Item* piece = n->item.get();
                    if (piece) {
                        EXPECT_TRUE(seen.insert(piece).second) << "a piece in two cells";
                        EXPECT_EQ(piece->node.get(), n);
                        EXPECT_TRUE(n->CanStoreItem());
                        EXPECT_FALSE(piece->destroying || piece->dropping);
                        ExpectAt(board, piece, n->i, n->j);
                    } else if (n->CanStoreItem()) {
                        EXPECT_FALSE(Fed(board, n->i, n->j, memo)) << "fed cell left empty at " << n->i << "," << n->j;
                    }
                }
                if (HasFailure()) return;
            }
        }
    }
}
