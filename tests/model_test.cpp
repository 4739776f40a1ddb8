// The board model: piece predicates and conversions, cell queries and grid geometry.
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "match3/Board.h"
#include "match3/Cage.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/Tile.h"

namespace {

// Checks the board model against tables of expected answers: pieces alone first, then cells,
// neighbours and positions on a grid built by hand. The piece tests need no grid and use K to turn
// plain numbers into kinds, so a loop can sweep 0 to 73. The grid tests call Build before anything
// else, because it fills the loader and board they share and PutItem looks its cell up on that
// board. Cells, tiles and pieces are linked by hand in both directions, and later steps change
// those links or kinds in place to reach the edge cases.
ITEM_TYPE K(int v) { return static_cast<ITEM_TYPE>(v); }

// A bare grid of cells with tiles, the way generation lays it out, for the geometry queries.
class ModelGrid : public EngineTest {
protected:
    // Null until Build runs. It holds the grid's size, and tests also write the item layer through
    // it.
    LevelLoader* loader = nullptr;
    Board* board = nullptr;

    // Sets the size on the loader before making the board, then adds the cells.
    void Build(int rows, int columns, TILE_TYPE tileType = TILE_TYPE::LIGHT_TILE) {
        loader = engine::CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        loader->row = rows;
        loader->column = columns;
        board = engine::CreateObject("Board")->AddComponent<Board>();
        board->enabled = false;  // only the grid is under test: the turn flow stays asleep
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                auto* cell = engine::CreateObject("Node", board->entity());
                Node* node = cell->AddComponent<Node>();
                node->board = board;
                node->i = i;
                node->j = j;
                Tile* tile = engine::CreateObject("Tile", cell)->AddComponent<Tile>();
                tile->type = tileType;
                tile->node = node;
                node->tile = tile;
                // Cells must be added row by row, since a cell is found by i * columns + j: with 4
                // columns, cell (1, 2) is entry 6.
                board->nodes.emplace_back(node);
            }
        }
    }

    // The cell must exist, as the result of GetNode is used unchecked. The position is relative to
    // the cell, and a second piece put in the same cell takes over node->item while the first
    // stays as a child object.
    Item* PutItem(int i, int j, ITEM_TYPE type, engine::Vector3 position = {}) {
        Node* node = board->GetNode(i, j);
        auto* piece = engine::CreateObject("Item", node->entity());
        piece->localPosition = position;
        Item* item = piece->AddComponent<Item>();
        item->type = type;
        item->node = node;
        item->board = board;
        node->item = item;
        return item;
    }
};

// ---- kinds -------------------------------------------------------------------------------

TEST(ModelItemKinds, PredicatesOverEveryKind) {
    // Each predicate against the sets the catalogue lists, over all 74 kinds.
    const std::set<int> cookies = {3, 7, 11, 15, 19, 23};
    // Both ends are included, so range(54, 73) gives 20 kinds.
    auto range = [](int a, int b) {
        std::set<int> s;
        for (int v = a; v <= b; ++v) s.insert(v);
        return s;
    };
    const std::set<int> collectibles = range(54, 73), gingerbread = range(29, 34), chocolate = range(35, 40),
                        rock = range(42, 47), xBreakers = range(48, 53);
    // Coloured kinds come in runs of four starting at 3: cookie, column, row, bomb. The first
    // colour is 3, 4, 5, 6 and the next starts at 7.
    const std::set<int> bombs = {6, 10, 14, 18, 22, 26}, columns = {4, 8, 12, 16, 20, 24},
                        rowBreakers = {5, 9, 13, 17, 21, 25};
    for (int v = 0; v <= 73; ++v) {
        SCOPED_TRACE("kind " + std::to_string(v));
        // A new piece for each kind, tied to no cell, so the answers can depend only on its type.
        Item item;
        item.type = K(v);
        EXPECT_EQ(item.IsCookie(), cookies.count(v) == 1);
        EXPECT_EQ(item.IsCollectible(), collectibles.count(v) == 1);
        EXPECT_EQ(item.IsGingerbread(), gingerbread.count(v) == 1);
        EXPECT_EQ(item.IsMarshmallow(), v == 27);
        EXPECT_EQ(item.IsChocolate(), chocolate.count(v) == 1);
        EXPECT_EQ(item.IsRockCandy(), rock.count(v) == 1);
        EXPECT_EQ(item.Destroyable(), collectibles.count(v) == 0);
        // Worked out by exclusion, so gingerbread, the breakers and kinds in no set, such as 28
        // and 41, are all expected to match.
        bool matchable = v != 2 && v != 27 && !chocolate.count(v) && !rock.count(v) && !collectibles.count(v);
        EXPECT_EQ(item.Matchable(), matchable);
        EXPECT_EQ(item.Movable(), !chocolate.count(v) && !rock.count(v));  // no cell, so no cage
        EXPECT_EQ(Item::IsBombBreaker(K(v)), bombs.count(v) == 1);
        EXPECT_EQ(Item::IsXBreaker(K(v)), xBreakers.count(v) == 1);
        EXPECT_EQ(Item::IsColumnBreaker(K(v)), columns.count(v) == 1);
        EXPECT_EQ(Item::IsRowBreaker(K(v)), rowBreakers.count(v) == 1);
        // The four sets share no kind, so the sum is 1 for a breaker and 0 for the rest.
        EXPECT_EQ(Item::IsBreaker(K(v)),
                  bombs.count(v) + xBreakers.count(v) + columns.count(v) + rowBreakers.count(v) == 1);
    }
}

TEST(ModelItemKinds, ConversionsKeepTheColourAndRefuseOtherKinds) {
    for (int v = 0; v <= 73; ++v) {
        SCOPED_TRACE("kind " + std::to_string(v));
        // Integer division gives the four kinds of a run one colour: 3 to 6 give 1, and 23 to 26
        // give 6. The x breakers 48 to 53 map to 1 to 6 as well, and 0 marks a kind without a
        // colour.
        int color = (v >= 3 && v <= 26) ? (v + 1) / 4 : (v >= 48 && v <= 53) ? v - 47 : 0;
        // Without a colour the number passed in is meaningless (4 * 0 - 1 is -1), so it is dropped
        // before K sees it.
        auto expect = [&](int kind) { return color ? K(kind) : ITEM_TYPE::NONE; };
        EXPECT_EQ(Item::GetCookie(K(v)), expect(4 * color - 1));
        EXPECT_EQ(Item::GetColumnBreaker(K(v)), expect(4 * color));
        EXPECT_EQ(Item::GetRowBreaker(K(v)), expect(4 * color + 1));
        EXPECT_EQ(Item::GetBombBreaker(K(v)), expect(4 * color + 2));
        // The x breakers sit in a block of their own after 47, outside the runs of four: colour 4
        // has cookie 15 but x breaker 51.
        EXPECT_EQ(Item::GetXBreaker(K(v)), expect(47 + color));
    }
    struct Case {
        ITEM_TYPE got, want;
    } cases[] = {
        {Item::GetBombBreaker(ITEM_TYPE::MARSHMALLOW), ITEM_TYPE::NONE},
        {Item::GetCookie(ITEM_TYPE::COOKIE_RAINBOW), ITEM_TYPE::NONE},
        {Item::GetXBreaker(ITEM_TYPE::GINGERBREAD_2), ITEM_TYPE::NONE},
        {Item::GetColumnBreaker(ITEM_TYPE::COOKIE_4_X_BREAKER), ITEM_TYPE::COOKIE_4_COLUMN_BREAKER},
        {Item::GetRowBreaker(ITEM_TYPE::COOKIE_6_ROW_BREAKER), ITEM_TYPE::COOKIE_6_ROW_BREAKER},
        {Item::GetCookie(ITEM_TYPE::COOKIE_5_BOMB_BREAKER), ITEM_TYPE::COOKIE_5},
        {Item::GetXBreaker(ITEM_TYPE::ROCK_CANDY_1), ITEM_TYPE::NONE},
    };
    // The sweep above knows only numbers; these cases tie the named kinds to the same rules,
    // including a row breaker that converts to itself.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ModelItemKinds, ColRowBreakerFollowsTheLongerAxisAndTiesGoToColumns) {
    struct Case {
        engine::Vector3 direction;
        ITEM_TYPE want;
    } cases[] = {
        {{0.5f, -0.5f, 0}, ITEM_TYPE::COOKIE_3_COLUMN_BREAKER},  // equal magnitudes
        {{-0.96f, 0, 0}, ITEM_TYPE::COOKIE_3_ROW_BREAKER},
        {{0.96f, 0.2f, 0}, ITEM_TYPE::COOKIE_3_ROW_BREAKER},
        {{0, 0.96f, 0}, ITEM_TYPE::COOKIE_3_COLUMN_BREAKER},
        {{0.1f, -0.96f, 0}, ITEM_TYPE::COOKIE_3_COLUMN_BREAKER},
        {{0, 0, 0}, ITEM_TYPE::COOKIE_3_COLUMN_BREAKER},
    };
    // Only magnitudes count, so -0.96 across still gives a row breaker. A zero direction is a tie
    // and gives a column breaker.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction.x) + "," + std::to_string(c.direction.y));
        EXPECT_EQ(Item::GetColRowBreaker(ITEM_TYPE::COOKIE_3, c.direction), c.want);
    }
    // The direction is plainly sideways, so NONE here comes from the piece having no colour.
    EXPECT_EQ(Item::GetColRowBreaker(ITEM_TYPE::MARSHMALLOW, {1, 0, 0}), ITEM_TYPE::NONE);
}

// ---- cells -------------------------------------------------------------------------------

TEST_F(ModelGrid, CellsOutsideTheGridAreNone) {
    // Unequal sides expose swapped rows and columns. The column needs its own bound too: (0, 7)
    // works out to entry 7, which is really cell (1, 0).
    Build(9, 7);
    struct Case {
        int i, j;
        bool present;
    } cases[] = {{-1, 0, false}, {0, -1, false}, {0, 7, false}, {9, 0, false},
                 {0, 0, true},   {8, 6, true},   {8, 0, true},  {0, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
        Node* n = board->GetNode(c.i, c.j);
        ASSERT_EQ(n != nullptr, c.present);
        if (n) {
            EXPECT_EQ(n->i, c.i);
            EXPECT_EQ(n->j, c.j);
            // Order counts along the rows, so the last cell (8, 6) is 8 * 7 + 6 = 62 of 63 cells.
            EXPECT_EQ(n->OrderOnBoard(), c.i * 7 + c.j);
            EXPECT_EQ(board->NodeOrder(c.i, c.j), c.i * 7 + c.j);
        }
    }
}

TEST_F(ModelGrid, GetNodeBeforeTheCellsExistIsNone) {
    Build(3, 3);
    // The loader still says 3 x 3, so (1, 1) is within the stated size; the lookup must also cope
    // with an empty list.
    board->nodes.clear();
    EXPECT_EQ(board->GetNode(1, 1), nullptr);
}

TEST_F(ModelGrid, NeighboursOfCornersAndMiddle) {
    // Row 0 is the top. Neighbours must not wrap round an edge: the entry after (0, 3) is (1, 0),
    // yet (0, 3) has no right neighbour.
    Build(3, 4);
    auto at = [&](int i, int j) { return board->GetNode(i, j); };
    struct Case {
        int i, j;
        Node *left, *right, *top, *bottom, *topLeft, *topRight, *bottomLeft, *bottomRight;
    } cases[] = {
        {0, 0, nullptr, at(0, 1), nullptr, at(1, 0), nullptr, nullptr, nullptr, at(1, 1)},
        {0, 3, at(0, 2), nullptr, nullptr, at(1, 3), nullptr, nullptr, at(1, 2), nullptr},
        {2, 0, nullptr, at(2, 1), at(1, 0), nullptr, nullptr, at(1, 1), nullptr, nullptr},
        {2, 3, at(2, 2), nullptr, at(1, 3), nullptr, at(1, 2), nullptr, nullptr, nullptr},
        {1, 1, at(1, 0), at(1, 2), at(0, 1), at(2, 1), at(0, 0), at(0, 2), at(2, 0), at(2, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
        Node* n = at(c.i, c.j);
        EXPECT_EQ(n->LeftNeighbor(), c.left);
        EXPECT_EQ(n->RightNeighbor(), c.right);
        EXPECT_EQ(n->TopNeighbor(), c.top);
        EXPECT_EQ(n->BottomNeighbor(), c.bottom);
        EXPECT_EQ(n->TopLeftNeighbor(), c.topLeft);
        EXPECT_EQ(n->TopRightNeighbor(), c.topRight);
        EXPECT_EQ(n->BottomLeftNeighbor(), c.bottomLeft);
        EXPECT_EQ(n->BottomRightNeighbor(), c.bottomRight);
    }
}

TEST_F(ModelGrid, TileKindDecidesWhatACellHolds) {
    Build(1, 1);
    Node* n = board->GetNode(0, 0);
    struct Case {
        TILE_TYPE type;
        bool store, through, noTile;
    } cases[] = {
        {TILE_TYPE::NONE, false, false, true},
        {TILE_TYPE::PASS_THROUGH, false, true, true},
        {TILE_TYPE::LIGHT_TILE, true, true, false},
        {TILE_TYPE::DARD_TILE, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The same tile is changed in place each round, so the cell's answers have to follow its
        // current type.
        n->tile->type = c.type;
        EXPECT_EQ(n->CanStoreItem(), c.store);
        EXPECT_EQ(n->CanGoThrough(), c.through);
        EXPECT_EQ(n->tile->NoTile(), c.noTile);
        EXPECT_EQ(n->tile->TileNode(n), c.store);
    }
    // The tile is still the last case, DARD_TILE, so the false comes from the null cell alone.
    EXPECT_FALSE(n->tile->TileNode(nullptr));
    engine::Destroy(n->tile->entity());
    // The frame lets the destruction take effect. The cell's link to the tile is not cleared by
    // hand, so the cell has to notice the loss itself.
    Frames(1);
    EXPECT_FALSE(n->CanStoreItem());  // a cell without a tile holds nothing
    EXPECT_FALSE(n->CanGoThrough());
}

TEST_F(ModelGrid, ACagedPieceIsNeverMovable) {
    Build(1, 2);
    struct Case {
        ITEM_TYPE type;
        bool free;
    } cases[] = {{ITEM_TYPE::COOKIE_2, true},      {ITEM_TYPE::MARSHMALLOW, true},
                 {ITEM_TYPE::COLLECTIBLE_7, true}, {ITEM_TYPE::COOKIE_RAINBOW, true},
                 {ITEM_TYPE::CHOCOLATE_3_LAYER, false}, {ITEM_TYPE::ROCK_CANDY_4, false}};
    Item* loose = PutItem(0, 0, ITEM_TYPE::NONE);
    Item* caged = PutItem(0, 1, ITEM_TYPE::NONE);
    Node* cagedCell = board->GetNode(0, 1);
    Cage* cage = engine::CreateObject("Cage", cagedCell->entity())->AddComponent<Cage>();
    cage->type = CAGE_TYPE::CAGE_1;
    // The cage is linked from the cell and not from the piece, so a piece learns of it through its
    // cell.
    cagedCell->cage = cage;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Both pieces get the same kind, which leaves the cage as the only difference between
        // them.
        loose->type = caged->type = c.type;
        EXPECT_EQ(loose->Movable(), c.free);
        EXPECT_FALSE(caged->Movable());
    }
    cage->type = CAGE_TYPE::NONE;  // a cage record of kind NONE holds nothing back
    // The loop ends on ROCK_CANDY_4, which cannot move even without a cage, so a free kind is
    // needed to show the cage letting go.
    caged->type = ITEM_TYPE::COOKIE_1;
    EXPECT_TRUE(caged->Movable());
}

TEST_F(ModelGrid, OriginCookieTypeReadsTheItemLayerAtTheCell) {
    Build(2, 3);
    // Listed row by row for 2 rows of 3: (0, 1) reads entry 1, (1, 0) entry 3 and (1, 2) entry 5.
    // COOKIE_4 is absent from the list, so an answer taken from the piece's current type would
    // fail.
    loader->itemLayerData = {ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_RAMDOM, ITEM_TYPE::NONE,
                             ITEM_TYPE::MARSHMALLOW, ITEM_TYPE::COOKIE_RAMDOM, ITEM_TYPE::COOKIE_6};
    EXPECT_EQ(PutItem(0, 1, ITEM_TYPE::COOKIE_4)->OriginCookieType(), ITEM_TYPE::COOKIE_RAMDOM);
    EXPECT_EQ(PutItem(1, 0, ITEM_TYPE::COOKIE_4)->OriginCookieType(), ITEM_TYPE::MARSHMALLOW);
    EXPECT_EQ(PutItem(1, 2, ITEM_TYPE::COOKIE_4)->OriginCookieType(), ITEM_TYPE::COOKIE_6);
    loader->itemLayerData.resize(2);  // a description shorter than the grid reads as NONE
    EXPECT_EQ(board->GetNode(1, 2)->item->OriginCookieType(), ITEM_TYPE::NONE);
}

TEST_F(ModelGrid, ListItemsHasOneEntryPerCellAndEmptyCellsStayEmpty) {
    Build(2, 2);
    Item* a = PutItem(0, 1, ITEM_TYPE::COOKIE_1);
    Item* b = PutItem(1, 0, ITEM_TYPE::COOKIE_2);
    auto items = board->GetListItems();
    // Stops the test on a wrong size before the entries are indexed. Entry i * 2 + j puts (0, 1)
    // at 1 and (1, 0) at 2.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[0]);
    EXPECT_EQ(items[1].get(), a);
    EXPECT_EQ(items[2].get(), b);
    EXPECT_FALSE(items[3]);
    engine::Destroy(a->entity());
    Frames(1);
    EXPECT_FALSE(items[1]);  // entries are weak: a destroyed piece reads as empty
}

TEST_F(ModelGrid, ColumnFirstItemPositionWalksDownTheColumn) {
    Build(4, 2);
    PutItem(2, 1, ITEM_TYPE::COOKIE_1, {0.25f, 0.5f, 0});
    engine::Vector3 cell = board->GetNode(2, 1)->entity()->position();
    // The search starts at row 0 and passes two empty cells before it meets the piece in row 2.
    // The result is the piece's own position, offset included, not the cell's.
    EXPECT_EQ(board->ColumnFirstItemPosition(0, 1), cell + engine::Vector3(0.25f, 0.5f, 0));
    // The starting row itself is part of the search.
    EXPECT_EQ(board->ColumnFirstItemPosition(2, 1), cell + engine::Vector3(0.25f, 0.5f, 0));
    EXPECT_EQ(board->ColumnFirstItemPosition(3, 1), engine::Vector3::Zero());  // nothing at or below
    EXPECT_EQ(board->ColumnFirstItemPosition(0, 0), engine::Vector3::Zero());  // an empty column
}

// ---- positions ---------------------------------------------------------------------------

void ExpectNear(engine::Vector3 got, engine::Vector3 want) {
    // Multiples of 0.96 are not exact in floating point, so positions are compared within a small
    // tolerance.
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(ModelGrid, CellPositionsOnANineByNineGrid) {
    Build(9, 9);
    struct Case {
        int i, j;
        engine::Vector3 want;
    } cases[] = {
        {0, 0, {-3.84f, 3.84f, 0}}, {8, 8, {3.84f, -3.84f, 0}}, {0, 8, {3.84f, 3.84f, 0}},
        {8, 0, {-3.84f, -3.84f, 0}}, {4, 4, {0, 0, 0}},          {2, 5, {0.96f, 1.92f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
        // Cells are 0.96 apart and centred on the middle cell (4, 4): (2, 5) is one step right and
        // two up, giving 0.96 and 1.92.
        ExpectNear(board->NodeLocalPosition(c.i, c.j), c.want);
    }
    // Not interchangeable with NodeLocalPosition(0, 0): its y is 2.84 where the other gives 3.84.
    // It is read after the calls above because they fill it.
    ExpectNear(board->firstNodePosition, {-3.84f, 2.84f, 0});  // cached on first use
}

TEST_F(ModelGrid, CellPositionsOnAnUnevenGridAndAtAScale) {
    Build(5, 6);  // 6 columns, 5 rows: centred sideways, top row 1.92 above the origin
    // Six columns put the first one 2.5 steps left of centre, 2.5 * 0.96 = 2.4; five rows put the
    // top one 2 steps up, 1.92.
    ExpectNear(board->NodeLocalPosition(0, 0), {-2.4f, 1.92f, 0});
    ExpectNear(board->NodeLocalPosition(4, 5), {2.4f, -1.92f, 0});
    board->localScale = {0.5f, 0.5f, 1};
    // The scale changed after positions had already been asked for, so it must be applied on each
    // call and not kept from the first: 2.4 * 0.5 = 1.2.
    ExpectNear(board->NodeLocalPosition(0, 0), {-1.2f, 0.96f, 0});
}

TEST_F(ModelGrid, TheBoardLogsBothScreenRatiosAsItStarts) {
    struct Case {
        int width, height;
        const char* line;
    } cases[] = {
        {720, 1280, "1 across, 1 down"},
        {1080, 1920, "1.5 across, 1.5 down"},
        {720, 1600, "1 across, 1.25 down"},  // narrower than 9:16
        {1440, 1280, "2 across, 1 down"},    // wider
    };
    Build(9, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines;
        // Set after Build, so only lines logged from here on are collected.
        engine::Log::SetSink([&](const std::string& l) { lines.push_back(l); });
        engine::Screen::SetSize(c.width, c.height);
        board->entity()->localScale = engine::Vector3::One();
        // Called directly because Build leaves the board disabled. The screen size has to be set
        // first, since the ratios come from it: 1600 / 1280 gives 1.25 down.
        board->ScaleToScreen();
        // The sink refers to the local list, so it is removed before the list goes away, and ahead
        // of the ASSERT, which can leave the test early.
        engine::Log::SetSink(nullptr);
        ASSERT_EQ(lines.size(), 1u);
        // The line says what its numbers are.
        EXPECT_EQ(lines[0], std::string("Board: screen ratios to 720 x 1280 are ") + c.line);
    }
}

}  // namespace
