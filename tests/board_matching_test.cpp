// Runs and the breakers they leave: shapes made by a cascade, and runs made by a swap.
#include "BoardFixture.h"

using BoardMatching = BoardTest;

namespace {
// One picture and what a cascade step must make of it. i and j are read only when a breaker is
// expected, and destroyed sets both the piece count and the score the test checks.
struct Shape {
    const char* what;
    std::vector<std::string> items;
    int i, j;          // where the breaker appears
    ITEM_TYPE breaker;  // NONE: no breaker anywhere
    int destroyed;      // pieces the step removes
};

// Counts cells that hold something, not distinct pieces: an empty cell adds 0, and a piece held by
// two cells would add 2.
int Pieces(Board* board) {
    int count = 0;
    for (auto& n : board->nodes) count += n->item ? 1 : 0;
    return count;
}
}  // namespace

// Each picture gets one DestroyMatchSet on the lists GetMatches found, then runs until nothing
// moves. What is left is compared with the count taken before the step.
TEST_F(BoardMatching, CascadeShapesLeaveTheirBreakers) {
    const Shape shapes[] = {
        {"lone run of three", {". . . . .", ". B B B .", ". . . . ."}, 0, 0, ITEM_TYPE::NONE, 3},
        {"horizontal four: column breaker at the left end", {". . . . .", ". G G G G", ". . . . ."}, 1, 1,
         ITEM_TYPE::COOKIE_2_COLUMN_BREAKER, 4},
        {"vertical four: row breaker at the top", {". . R .", ". . R .", ". . R .", ". . R .", ". . . ."}, 0, 2,
         ITEM_TYPE::COOKIE_5_ROW_BREAKER, 4},
        {"horizontal five: rainbow in the middle", {". . . . . .", "Y Y Y Y Y .", ". . . . . ."}, 1, 2,
         ITEM_TYPE::COOKIE_RAINBOW, 5},
        {"vertical five: rainbow at the top", {". O", ". O", ". O", ". O", ". O", ". ."}, 0, 1,
         ITEM_TYPE::COOKIE_RAINBOW, 5},
        {"horizontal six: third from the left", {". . . . . .", "B B B B B B", ". . . . . ."}, 1, 2,
         ITEM_TYPE::COOKIE_RAINBOW, 6},
        {"L with the corner top-left: bomb at the corner", {". . . .", ". P P P", ". P . .", ". P . .", ". . . ."},
         1, 1, ITEM_TYPE::COOKIE_4_BOMB_BREAKER, 5},
        {"L with the corner bottom-right", {". . . .", ". . . P", ". . . P", ". P P P", ". . . ."}, 3, 3,
         ITEM_TYPE::COOKIE_4_BOMB_BREAKER, 5},
        {"T with the stem below: X in the bar's middle", {". . . . .", ". R R R .", ". . R . .", ". . R . .", ". . . . ."},
         1, 2, ITEM_TYPE::COOKIE_5_X_BREAKER, 5},
        {"upside-down T", {". . . . .", ". . G . .", ". . G . .", ". G G G .", ". . . . ."}, 3, 2,
         ITEM_TYPE::COOKIE_2_X_BREAKER, 5},
        {"T whose bar lies on the top row: bomb", {". Y Y Y .", ". . Y . .", ". . Y . .", ". . . . ."}, 0, 2,
         ITEM_TYPE::COOKIE_6_BOMB_BREAKER, 5},
        {"cross: X at the centre", {". . . . .", ". . B . .", ". B B B .", ". . B . .", ". . . . ."}, 2, 2,
         ITEM_TYPE::COOKIE_1_X_BREAKER, 5},
        {"gingerbread joins cookies of its colour", {". . . .", "g2 G G .", ". . . ."}, 0, 0, ITEM_TYPE::NONE, 3},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        // googletest calls SetUp once per test, so the loop resets the engine and sets the scene
        // up itself. Otherwise score and pieces of one shape would carry over into the next.
        engine::Engine::ResetForTest();
        SetUp();
        LevelPicture p;
        p.items = s.items;
        Build(p);
        board->dropTime = 2;  // a cascade step, not the swap
        // Taken before the step, because the checks below work on the difference. They hold only
        // while no new piece comes in to replace the ones destroyed.
        int before = Pieces(board);
        board->DestroyMatchSet(board->GetMatches(FIND_DIRECTION::NONE, 3));
        RunUntilStill();
        // IsBreaker and the rainbow type are asked separately, so a rainbow counts here as one
        // breaker. Counting over the whole board also catches a second breaker away from (i, j).
        int breakers = 0;
        for (auto& n : board->nodes)
            if (n->item && (Item::IsBreaker(n->item->type) || n->item->type == ITEM_TYPE::COOKIE_RAINBOW)) ++breakers;
        // A breaker takes the place of one piece of its run, so the board loses one piece fewer.
        // The horizontal four starts with 4 pieces and ends with 4 - 4 + 1 = 1; the lone three
        // ends with 3 - 3 = 0.
        if (s.breaker == ITEM_TYPE::NONE) {
            EXPECT_EQ(breakers, 0);
            EXPECT_EQ(Pieces(board), before - s.destroyed);
        } else {
            EXPECT_EQ(breakers, 1);
            EXPECT_EQ(KindAt(s.i, s.j), s.breaker);
            EXPECT_EQ(Pieces(board), before - s.destroyed + 1);
        }
        // Every destroyed piece is worth 2 * 10 = 20 here, so four give 80 and five give 100. The
        // piece whose cell gets the breaker still counts as destroyed.
        EXPECT_EQ(board->score, s.destroyed * 2 * 10);
        EXPECT_EQ(board->destroyingItems, 0);
    }
}

// Each row has three blue cookies and one other piece between them, which leaves groups of one and
// two. If the other piece were to match or be skipped, a run of at least three would appear and
// the result would not be empty.
TEST_F(BoardMatching, PiecesThatNeverMatchBreakRuns) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
    } cases[] = {
        {"rainbow", {"B @ B B"}},  {"marshmallow", {"B B M B"}}, {"chocolate", {"B C1 B B"}},
        {"rock candy of the colour", {"B K1 B B"}}, {"collectible", {"B B L1 B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        LevelPicture p;
        p.items = c.items;
        Build(p);
        EXPECT_TRUE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty());
    }
}

// Every cell of a run starts a list of its own, so the blue row and the red column give 3 + 3 = 6
// lists, in the order in which the cells are visited.
TEST_F(BoardMatching, MatchSetListsARunOncePerCellInSearchOrder) {
    LevelPicture p;
    p.items = {"B B B .", ". . . R", ". . . R", ". . . R"};
    Build(p);
    auto runs = board->GetMatches(FIND_DIRECTION::NONE, 3);
    ASSERT_EQ(runs.size(), 6u);
    // From the leftmost cell: start, then the pieces to its right nearest first.
    EXPECT_EQ(runs[0], (std::vector<Item*>{PieceAt(0, 0), PieceAt(0, 1), PieceAt(0, 2)}));
    // From the middle: start, left, right.
    EXPECT_EQ(runs[1], (std::vector<Item*>{PieceAt(0, 1), PieceAt(0, 0), PieceAt(0, 2)}));
    // Index 3 is the first list of the red column, since the three lists of the top row come
    // before it. Downwards, too, the nearest piece comes first.
    EXPECT_EQ(runs[3], (std::vector<Item*>{PieceAt(1, 3), PieceAt(2, 3), PieceAt(3, 3)}));
    // A piece being destroyed ends a run.
    PieceAt(0, 2)->destroying = true;
    // With (0, 2) going, only two blue cookies are left side by side, too few for a run of three.
    // The red column shares no cell with them and keeps its three lists.
    EXPECT_EQ(board->GetMatches(FIND_DIRECTION::ROW, 3).size(), 0u);
    EXPECT_EQ(board->GetMatches(FIND_DIRECTION::COLUMN, 3).size(), 3u);
    PieceAt(0, 2)->destroying = false;
    EXPECT_FALSE(At(0, 3)->FindMatches(FIND_DIRECTION::NONE, 3).has_value());  // empty cell
    EXPECT_TRUE(At(1, 0)->FindMatches(FIND_DIRECTION::NONE, 3) == std::nullopt);
}

namespace {
// What the swap does to the board before the rules look at it: the cells trade pieces, and each
// piece is shown in its new cell.
void SwapPieces(Board* board, Node* a, Node* b) {
    // Both pointers are read before anything is written: once a->item holds pb, the cell can no
    // longer tell which piece it had.
    Item* pa = a->item.get();
    Item* pb = b->item.get();
    a->item = pb;
    b->item = pa;
    // Cell, owner, parent and position have to change together. The rest check on the board
    // reports a piece that names another cell, is drawn under another object or is shown away from
    // its cell.
    pa->node = b;
    pb->node = a;
    pa->entity()->SetParent(b->entity(), true);
    pb->entity()->SetParent(a->entity(), true);
    // Set after SetParent, so the place in the new cell is what counts, whatever the change of
    // parent did to the position.
    pa->entity()->SetPosition(board->NodeLocalPosition(b->i, b->j));
    pb->entity()->SetPosition(board->NodeLocalPosition(a->i, a->j));
}
}  // namespace

// The swap is done by hand, SetSwapBreakers then marks the moved piece through its next field, and
// the destroy step turns that mark into a breaker. In the first case the blue piece goes from (2,
// 0) to (2, 1) and closes column 1 over rows 0 to 3.
TEST_F(BoardMatching, SwapMadeRunsPutTheBreakerWhereTheMovedPieceLanded) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        int fromI, fromJ, toI, toJ;  // the dragged piece's move
        ITEM_TYPE breaker;
    } cases[] = {
        {"sideways into a vertical four: row breaker", {". B .", ". B .", "B R .", ". B .", ". . ."}, 2, 0, 2, 1,
         ITEM_TYPE::COOKIE_1_ROW_BREAKER},
        {"up into a horizontal four: column breaker", {". . . . .", "G G R G .", ". . G . ."}, 2, 2, 1, 2,
         ITEM_TYPE::COOKIE_2_COLUMN_BREAKER},
        {"sideways into a horizontal five: rainbow", {"Y Y R Y Y", ". . Y . ."}, 1, 2, 0, 2, ITEM_TYPE::COOKIE_RAINBOW},
        {"the partner completes the run", {". B .", ". B .", "B R .", ". B .", ". . ."}, 2, 1, 2, 0,
         ITEM_TYPE::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        LevelPicture p;
        p.items = c.items;
        Build(p);
        // Both pieces are looked up before the swap; afterwards the same cells would give them the
        // other way round.
        Item* dragged = PieceAt(c.fromI, c.fromJ);
        Item* partner = PieceAt(c.toI, c.toJ);
        SwapPieces(board, At(c.fromI, c.fromJ), At(c.toI, c.toJ));
        // The value 1 stands for the swap itself, where the cascade tests set 2.
        board->dropTime = 1;
        board->SetSwapBreakers(dragged, partner);
        // NONE speaks of the dragged piece only. Here the red cookie is dragged from (2, 1) to (2,
        // 0), and the blue partner lands in the column.
        if (c.breaker == ITEM_TYPE::NONE) {
            // The partner moved into a vertical run of four, sideways: it becomes the row breaker.
            EXPECT_EQ(partner->next, ITEM_TYPE::COOKIE_1_ROW_BREAKER);
            EXPECT_EQ(dragged->next, ITEM_TYPE::NONE);
            continue;
        }
        // The mark is checked before the destroy step, so a wrong choice of piece can be told from
        // a breaker that was chosen rightly but not made.
        EXPECT_EQ(dragged->next, c.breaker);
        board->DestroyMatchSet(board->GetMatches(FIND_DIRECTION::NONE, 3));
        RunUntilStill();
        EXPECT_EQ(KindAt(c.toI, c.toJ), c.breaker);
    }
}

TEST_F(BoardMatching, BoardScanAgreesWithTheCellByCellSearch) {
    // Dense boards of few colours with obstacles, gaps and pieces already going: the flat scan
    // must list exactly the runs, in exactly the order, that asking every cell gives.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Engine::ResetForTest();
        SetUp();
        // Seeded after SetUp and before the first draw, so the seed named in a failure message
        // builds the same board again.
        engine::Random::SeedAll(seed);
        LevelPicture p;
        const char* tokens[] = {"B", "B", "G", "G", "R", "g1", "M", "@", "K1", "C2", "L1", ".", "B*", "G-"};
        for (int i = 0; i < 7; ++i) {
            std::string row;
            // The draw is used as an index, so its bound must stay equal to the 14 tokens. Blue
            // and green stand in the list twice, which makes them twice as likely as red and gives
            // more runs.
            for (int j = 0; j < 8; ++j) row += std::string(tokens[engine::Random::Range(0, 14)]) + " ";
            p.items.push_back(row);
        }
        p.tiles = {"L L L L L L L L", "L ~ L L L L _ L", "L L L L L L L L", "L L L _ L L L L",
                   "L L L L L L L L", "L L L L L ~ L L", "L L L L L L L L"};
        Build(p);
        // About one piece in six is marked as going, which cuts some runs short and tests that
        // both searches stop at the same places.
        for (auto& n : board->nodes)
            if (n->item && engine::Random::Range(0, 6) == 0) n->item->destroying = true;
        // Nine comparisons per board. The lists hold piece pointers, so a different order or
        // starting cell fails as much as a missing run does.
        for (FIND_DIRECTION d : {FIND_DIRECTION::NONE, FIND_DIRECTION::ROW, FIND_DIRECTION::COLUMN})
            for (int matches : {2, 3, 4})
                EXPECT_EQ(board->GetMatches(d, matches), board->GetMatchesByCell(d, matches))
                    << "seed " << seed << " direction " << static_cast<int>(d) << " matches " << matches;
    }
}

TEST_F(BoardMatching, ADestroyStepMarksTheBreakersAFreshRowSearchBeforeEachRunWould) {
    // Crowded boards of three colours, some pieces caged: many runs at once, L, T and cross shapes
    // sharing pieces. The step keeps what it read of the board between its row searches; marking
    // the breakers must come out as searching the rows afresh before every run of three does.
    int crowded = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // One entry per cell in the order of board->nodes, with index 0 for the step itself and
        // index 1 for the same work done run by run.
        std::vector<ITEM_TYPE> next[2];
        std::vector<bool> going[2];
        for (int way = 0; way < 2; ++way) {
            engine::Engine::ResetForTest();
            SetUp();
            // The same seed for both ways, with the draws for piece and cage taken in the same
            // order, gives two equal boards. A draw added to one way only would make the
            // comparison meaningless.
            engine::Random::SeedAll(seed);
            LevelPicture p;
            const char* tokens[] = {"B", "G", "R", "B", "G", "R", "B-", "G*"};
            for (int i = 0; i < 7; ++i) {
                std::string row, cages;
                for (int j = 0; j < 7; ++j) {
                    row += std::string(tokens[engine::Random::Range(0, 8)]) + " ";
                    cages += engine::Random::Range(0, 8) == 0 ? "1 " : "0 ";
                }
                p.items.push_back(row);
                p.cages.push_back(cages);
            }
            Build(p);
            board->dropTime = 2;  // a cascade step, not the swap
            const auto lists = board->GetMatches(FIND_DIRECTION::NONE, 3);
            if (way == 0) {
                board->DestroyMatchSet(lists);
                size_t threes = 0;
                for (const auto& run : lists) threes += run.size() == 3 ? 1 : 0;
                // Counted on the first way only, so a seed counts once. Six lists of exactly three
                // mean that the row search is needed several times within the step.
                if (lists.size() >= 4 && threes >= 6) ++crowded;
            } else {
                // The rows are searched again for each run of three because the Destroy calls of
                // earlier lists have changed the board. A single run of three gives just three
                // lists, so with fewer than four no bomb or X is looked for and the run is only
                // destroyed.
                for (const auto& run : lists) {
                    if (run.size() == 3 && lists.size() >= 4)
                        board->SetBombBreakerOrXBreakerCombine(board->GetMatches(FIND_DIRECTION::ROW, 3));
                    else if (run.size() == 4)
                        board->SetColRowBreakerCombine(run);
                    else if (run.size() >= 5)
                        board->SetRainbowCombine(run);
                    // Destroyed after the marking, so a run's own pieces are not yet going when
                    // its breaker is chosen, while the next run's search already sees the result.
                    for (Item* piece : run) piece->Destroy(false);
                }
            }
            // Read at once, without running a frame, while the marks are still on the pieces.
            // Empty cells get an entry as well, so equal indexes mean equal cells.
            for (auto& n : board->nodes) {
                next[way].push_back(n->item ? n->item->next : ITEM_TYPE::NONE);
                going[way].push_back(n->item && n->item->destroying);
            }
        }
        EXPECT_EQ(next[0], next[1]) << "seed " << seed;
        EXPECT_EQ(going[0], going[1]) << "seed " << seed;
    }
    // Keeps the test from passing on boards that hardly use the kept rows: at least 10 of the 40
    // seeds must be crowded.
    EXPECT_GE(crowded, 10) << "boards with several runs of three in one step";
}
