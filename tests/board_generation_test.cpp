// Building boards from levels: cells, tiles, borders, obstacles, pieces, exits and recolouring.
#include <set>

#include "BoardFixture.h"
#include "match3/Cage.h"
#include "match3/Waffle.h"

using BoardGeneration = BoardTest;

using engine::Entity;

namespace {
// Names of the border pieces under a cell's tile.
std::set<std::string> Borders(Node* node) {
    // Border pieces are direct children of the tile's entity. The node must have a tile, which
    // holds even for missing cells, as their tile has type NONE. A set ignores the order of
    // creation, but it also hides a border made twice.
    std::set<std::string> names;
    Entity* tile = node->tile->entity();
    for (Entity* c : tile->children()) names.insert(c->name);
    return names;
}
}  // namespace

// The picture covers the four tile tokens: L and D are playable, ~ is a gap that pieces pass
// through and _ is a missing cell. All six places get a node, whatever their tile, so that indices
// stay regular.
TEST_F(BoardGeneration, CellsTilesPiecesAndMasksAreNamedAndPlaced) {
    LevelPicture p;
    p.items = {"B G .", "R . Y"};
    p.tiles = {"L D ~", "D _ L"};
    Build(p);
    ASSERT_EQ(board->nodes.size(), 6u);
    // The number in the name is the index in board->nodes, counted row by row: with three columns,
    // row 1 column 2 is node 5.
    for (int order = 0; order < 6; ++order)
        EXPECT_EQ(board->nodes[order]->entity()->name, "Node " + std::to_string(order));
    EXPECT_EQ(At(0, 1)->tile->type, TILE_TYPE::DARD_TILE);
    EXPECT_EQ(At(0, 2)->tile->type, TILE_TYPE::PASS_THROUGH);
    EXPECT_EQ(At(1, 1)->tile->type, TILE_TYPE::NONE);
    EXPECT_EQ(At(0, 0)->tile->entity()->name, "Tile");
    EXPECT_EQ(KindAt(0, 0), ITEM_TYPE::COOKIE_1);
    EXPECT_EQ(PieceAt(0, 0)->color, 1);
    EXPECT_EQ(PieceAt(0, 0)->entity()->name, "Item");
    EXPECT_EQ(KindAt(1, 2), ITEM_TYPE::COOKIE_6);
    // Neither a gap nor a missing cell holds a piece or a mask; a playable cell has its mask.
    EXPECT_EQ(PieceAt(0, 2), nullptr);
    EXPECT_EQ(At(0, 2)->entity()->FindChild("Mask"), nullptr);
    EXPECT_NE(At(1, 2)->entity()->FindChild("Mask"), nullptr);
    EXPECT_NE(At(0, 1)->entity()->FindChild("Mask"), nullptr);  // an empty playable cell too
    // A world position is compared with a board-local one, which works as long as the board and
    // its parents add no offset or scale.
    engine::Vector3 pos = PieceAt(1, 2)->entity()->position();
    engine::Vector3 cell = board->NodeLocalPosition(1, 2);
    EXPECT_NEAR(pos.x, cell.x, 1e-4);
    EXPECT_NEAR(pos.y, cell.y, 1e-4);
}

// A border name gives the side, then its two ends, left before right or top before bottom. An end
// is a corner where the outline turns away, a bevel where a diagonal neighbour touches, or the
// side's own name where the edge runs on. So the left cell of a pair has top_left_corner_top: a
// corner on the left, a straight run on the right, and no right border at all.
TEST_F(BoardGeneration, BorderPiecesNameTheirEnds) {
    struct Case {
        const char* what;
        std::vector<std::string> tiles;
        int i, j;
        std::set<std::string> borders;
    } cases[] = {
        {"lone island", {"L"}, 0, 0,
         {"top_left_corner_right_corner", "bottom_left_corner_right_corner", "left_top_corner_bottom_corner",
          "right_top_corner_bottom_corner"}},
        {"left of a pair", {"L L"}, 0, 0,
         {"top_left_corner_top", "bottom_left_corner_bottom", "left_top_corner_bottom_corner"}},
        {"right of a pair", {"L L"}, 0, 1,
         {"top_top_right_corner", "bottom_bottom_right_corner", "right_top_corner_bottom_corner"}},
        {"middle of a row of three", {"L L L"}, 0, 1, {"top_top_top", "bottom_bottom_bottom"}},
        {"diagonal neighbour up-left", {"L _", "_ L"}, 1, 1,
         {"top_left_bevel_right_corner", "bottom_left_corner_right_corner", "left_top_bevel_bottom_corner",
          "right_top_corner_bottom_corner"}},
        {"centre of a plus: bevels on all sides", {"_ L _", "L L L", "_ L _"}, 1, 1, {}},
        {"gaps count as no cell", {"~ ~ ~", "~ D ~"}, 1, 1,
         {"top_left_corner_right_corner", "bottom_left_corner_right_corner", "left_top_corner_bottom_corner",
          "right_top_corner_bottom_corner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        LevelPicture p;
        p.tiles = c.tiles;
        for (const std::string& row : c.tiles) {
            std::string items;
            // The item rows get one dot per tile token, so both grids have the same width and no
            // piece is placed.
            for (size_t k = 0; k < boardtest::Tokens(row).size(); ++k) items += ". ";
            p.items.push_back(items);
        }
        Build(p);
        EXPECT_EQ(Borders(At(c.i, c.j)), c.borders);
        // Cells that cannot hold pieces never get borders.
        for (auto& n : board->nodes)
            if (!n->CanStoreItem()) {
                EXPECT_TRUE(Borders(n.get()).empty());
            }
    }
}

// Waffles, cages and pieces come from three separate grids laid over the same cells, with 0
// meaning no layer there. One cell can therefore hold a waffle, a cage and a cookie together, as
// cell (0, 0) does.
TEST_F(BoardGeneration, ObstacleLayersAreBuilt) {
    LevelPicture p;
    p.items = {"B M C4", "K2 g3 L5"};
    p.waffles = {"3 0 1", "0 2 0"};
    p.cages = {"1 0 0", "0 0 1"};
    Build(p);
    EXPECT_EQ(At(0, 0)->waffle->type, WAFFLE_TYPE::WAFFLE_3);
    EXPECT_EQ(At(1, 1)->waffle->type, WAFFLE_TYPE::WAFFLE_2);
    EXPECT_FALSE(At(0, 1)->waffle);
    EXPECT_EQ(At(0, 0)->cage->type, CAGE_TYPE::CAGE_1);
    EXPECT_EQ(At(0, 0)->cage->entity()->name, "Cage");
    EXPECT_EQ(At(1, 2)->cage->node.get(), At(1, 2));
    // Rock candy, gingerbread and collectibles take their number as colour, so K2 has colour 2.
    // For chocolate the number counts layers and the colour stays 0, as for the marshmallow.
    struct { int i, j; ITEM_TYPE type; int color; } pieces[] = {
        {0, 1, ITEM_TYPE::MARSHMALLOW, 0},   {0, 2, ITEM_TYPE::CHOCOLATE_4_LAYER, 0},
        {1, 0, ITEM_TYPE::ROCK_CANDY_2, 2},  {1, 1, ITEM_TYPE::GINGERBREAD_3, 3},
        {1, 2, ITEM_TYPE::COLLECTIBLE_5, 5},
    };
    for (auto& e : pieces) {
        EXPECT_EQ(KindAt(e.i, e.j), e.type);
        EXPECT_EQ(PieceAt(e.i, e.j)->color, e.color);
    }
    EXPECT_FALSE(PieceAt(0, 0)->Movable());  // caged
}

// Two markers ask for exit boxes in different ways. The column marker puts a box at the bottom
// cell of a column if that cell can store a piece; the node marker names cells by index and skips
// that test.
TEST_F(BoardGeneration, CollectibleExitBoxesFollowTheirMarkers) {
    LevelPicture p;
    p.items = {"? ? ?", "? . ?"};
    p.tiles = {"L L L", "L _ L"};
    p.target1 = "5,3,1";
    std::string text = boardtest::LevelText(p);
    engine::Json map = engine::Json::parse(text);
    // Column 1 ends in no cell: no box there. Cell 4 (the same missing cell) still gets one.
    map["properties"]["collectible_collect_marker"] = "0,1";
    // Indices run row by row over three columns, so 4 is row 1 column 1 and 2 is row 0 column 2.
    map["properties"]["collectible_collect_node_marker"] = "4,2";
    ASSERT_TRUE(loader->LoadLevelFromText(map.dump(), "boxes"));
    Start(false);
    // Boxes are counted rather than just looked up, so that a cell given one by both markers would
    // show up as 2.
    auto boxes = [](Node* n) {
        int count = 0;
        for (Entity* c : n->entity()->children()) count += c->name == "Box";
        return count;
    };
    EXPECT_EQ(boxes(At(1, 0)), 1);
    EXPECT_EQ(boxes(At(1, 1)), 1);  // the cell marker, without the storable test
    EXPECT_EQ(boxes(At(0, 2)), 1);
    EXPECT_EQ(boxes(At(1, 2)), 0);
    Entity* box = nullptr;
    for (Entity* c : At(1, 0)->entity()->children())
        if (c->name == "Box") box = c;
    // The box hangs 0.86 below the position of its cell.
    EXPECT_NEAR(box->localPosition.y, board->NodeLocalPosition(1, 0).y - 0.86f, 1e-4);
}

// The marker is the same kind as in the test above, but no collectible target is set, and the
// marker alone must not create a box.
TEST_F(BoardGeneration, NoExitBoxesWithoutACollectibleTarget) {
    LevelPicture p;
    p.items = {"? ?"};
    engine::Json map = engine::Json::parse(boardtest::LevelText(p));
    map["properties"]["collectible_collect_marker"] = "0";
    ASSERT_TRUE(loader->LoadLevelFromText(map.dump(), "noboxes"));
    Start(false);
    EXPECT_EQ(At(0, 0)->entity()->FindChild("Box"), nullptr);
}

TEST_F(BoardGeneration, RandomBoardsStartWithoutRunsForManySeeds) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Engine::ResetForTest();
        SetUp();
        // Seeding comes after the reset and before the build, so each seed draws its own
        // repeatable board.
        engine::Random::SeedAll(seed);
        LevelPicture p;
        for (int i = 0; i < 9; ++i) p.items.push_back("? ? ? ? ? ? ? ? ?");
        p.cookies = "1,1,1,1,0,0";
        // The first colour has 50 of the 53 weight points, about 94 percent of the draws.
        p.weights = "50,1,1,1,0,0";  // heavily weighted: without recolouring runs are everywhere
        Build(p, true);
        EXPECT_TRUE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty()) << "seed " << seed;
        for (auto& n : board->nodes) {
            Item* piece = n->item.get();
            ASSERT_NE(piece, nullptr);
            // Kinds of plain cookies lie four apart in the enum, so colour 1 is value 3 and colour
            // 4 is value 15. Recolouring has to change type and color together, or the picture and
            // the matching would disagree.
            EXPECT_EQ(piece->type, ToItemType(4 * piece->color - 1)) << "kind follows colour";
        }
    }
}

TEST_F(BoardGeneration, FixedPiecesKeepTheirColourWhenRunsAreBroken) {
    LevelPicture p;
    p.items = {"B ? ?", "G R O"};
    p.cookies = "1,0,0,0,0,0";  // blue only, so the random pieces come out blue
    Build(p);
    // The top row is one blue run of three and the columns are too short to match. The size of 3
    // therefore counts pieces, not runs.
    ASSERT_EQ(board->GetMatches(FIND_DIRECTION::NONE, 3).size(), 3u);
    // With blue alone in use no recolouring could break the run, so the pool is widened before the
    // call. The B that the level placed must stay; the random cells beside it have to change.
    loader->usingColors = {1, 2, 3, 4};
    board->GenerateNoMatches();
    EXPECT_TRUE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty());
    EXPECT_EQ(KindAt(0, 0), ITEM_TYPE::COOKIE_1);
}

// Recolouring cannot succeed in either case: one has a single colour to draw from, the other a run
// made wholly of fixed pieces. The search has to give up, log a line and let the start continue.
TEST_F(BoardGeneration, UnbreakableRunsDoNotHangTheStart) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        std::string cookies;
    } cases[] = {
        {"one colour in use", {"? ? ?"}, "0,0,1,0,0,0"},
        {"a run the level placed itself", {"B B B", "? ? ?"}, "1,1,1,0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        std::vector<std::string> log;
        // The sink holds a reference to the local log, so it must be removed before that vector
        // goes out of scope.
        engine::Log::SetSink([&](const std::string& line) { log.push_back(line); });
        LevelPicture p;
        p.items = c.items;
        p.cookies = c.cookies;
        Build(p, true);
        engine::Log::SetSink(nullptr);
        bool said = false;
        // rfind with position 0 can match just at the start of the line, which makes it a prefix
        // test.
        for (auto& line : log) said |= line.rfind("GenerateNoMatches:", 0) == 0;
        EXPECT_TRUE(said);
        // The start went on: a whole board of the level's own colours, the runs it could not break
        // left standing, and the level's targets shown.
        const size_t rows = c.items.size();
        for (size_t i = 0; i < rows; ++i)
            for (int j = 0; j < 3; ++j) {
                Item* piece = PieceAt(static_cast<int>(i), j);
                ASSERT_TRUE(piece) << "cell (" << i << ", " << j << ") is empty";
                // The flags are single digits separated by commas, so the flag of colour c sits at
                // index (c - 1) * 2: colour 3 reads index 4. The piece must have a colour of at
                // least 1 for the index to be valid.
                EXPECT_EQ(c.cookies[static_cast<size_t>(piece->color - 1) * 2], '1')  // colours count from 1
                    << "cell (" << i << ", " << j << ") has colour " << piece->color << ", which the level does not use";
            }
        EXPECT_FALSE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty());
        Frames(30);
        EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    }
}

TEST_F(BoardGeneration, GenerateColorAvoidsItsNeighboursAndFallsBackToTheNextColour) {
    LevelPicture p;
    p.items = {"G R G", "B ? O"};
    p.cookies = "1,1,1,0,0,0";
    Build(p);
    Item* piece = PieceAt(1, 1);
    // Blue sits left and orange right; red above is not in use: green is the only candidate.
    for (int draw = 0; draw < 10; ++draw) {
        // Colour 5 is not in use, so excluding it takes nothing away. The draw is random, but with
        // green as the one candidate each of the ten calls must give 2.
        piece->GenerateColor(5);
        EXPECT_EQ(piece->color, 2);
    }
    // Excluding green leaves no candidate: the uniform draw, stepped past `except`.
    for (int draw = 0; draw < 30; ++draw) {
        // In the fallback the neighbours no longer count, so blue and orange are allowed again. A
        // draw of 2 moves on to 3, while draws of 1 and 3 stand.
        piece->GenerateColor(2);
        EXPECT_NE(piece->color, 2);
        EXPECT_TRUE(piece->color == 1 || piece->color == 3);
        EXPECT_EQ(piece->type, ToItemType(4 * piece->color - 1));
    }
}

// The level text still loads with all weights at zero. The refusal comes when the board generates:
// no colour can be drawn for the random cells, so it logs a line and leaves nodes empty instead of
// building part of a board.
TEST_F(BoardGeneration, EmptyWeightedPoolIsRefusedWithALogLine) {
    std::vector<std::string> log;
    engine::Log::SetSink([&](const std::string& line) { log.push_back(line); });
    LevelPicture p;
    p.items = {"? B", "G ?"};
    p.weights = "0,0,0,0,0,0";
    ASSERT_TRUE(loader->LoadLevelFromText(boardtest::LevelText(p), "zero"));
    Entity* o = engine::CreateObject("Board");
    board = o->AddComponent<Board>();
    Frames(2);
    engine::Log::SetSink(nullptr);
    EXPECT_TRUE(board->nodes.empty());
    bool said = false;
    for (auto& line : log) said |= line.find("cannot be generated") != std::string::npos;
    EXPECT_TRUE(said);
}

// The three breaker conversions and SetRandomNextType apply to plain cookies. Gingerbread and
// pieces that are already breakers must pass through all of them unchanged.
TEST_F(BoardGeneration, ConversionsChangeOnlyWhatTheyShould) {
    LevelPicture p;
    p.items = {"P g2 R* M"};
    Build(p);
    Item* cookie = PieceAt(0, 0);
    Item* ginger = PieceAt(0, 1);
    Item* bomb = PieceAt(0, 2);
    for (Item* other : {ginger, bomb}) {
        other->SetRandomNextType();
        EXPECT_EQ(other->next, ITEM_TYPE::NONE);
        ITEM_TYPE before = other->type;
        other->ChangeToBombBreaker();
        other->ChangeToXBreaker();
        other->ChangeToColRowBreaker();
        EXPECT_EQ(other->type, before);
    }
    std::set<ITEM_TYPE> nexts;
    // Forty draws make it very unlikely to miss one of the two stripe kinds by chance, and
    // comparing whole sets also catches any third kind.
    for (int k = 0; k < 40; ++k) {
        cookie->SetRandomNextType();
        nexts.insert(cookie->next);
    }
    EXPECT_EQ(nexts, (std::set<ITEM_TYPE>{ITEM_TYPE::COOKIE_4_COLUMN_BREAKER, ITEM_TYPE::COOKIE_4_ROW_BREAKER}));
    // SetRandomNextType writes next and leaves type alone; the piece does not change until
    // something acts on next.
    EXPECT_EQ(cookie->type, ITEM_TYPE::COOKIE_4);
    cookie->ChangeToXBreaker();
    EXPECT_EQ(cookie->type, ITEM_TYPE::COOKIE_4_X_BREAKER);
    // The rainbow conversion has no such limit: it works on a marshmallow too and sets the colour
    // to 0, so the piece belongs to no cookie colour.
    PieceAt(0, 3)->ChangeToRainbow();
    EXPECT_EQ(KindAt(0, 3), ITEM_TYPE::COOKIE_RAINBOW);
    EXPECT_EQ(PieceAt(0, 3)->color, 0);
    // The placeholders and values past the catalogue make nothing.
    Node* cell = At(0, 3);
    for (ITEM_TYPE none : {ITEM_TYPE::NONE, ToItemType(74), ToItemType(-3)}) EXPECT_EQ(cell->GenerateItem(none), nullptr);
    EXPECT_EQ(cell->SpawnItem(ITEM_TYPE::COOKIE_RAMDOM), nullptr);
}
