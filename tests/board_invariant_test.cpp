// The check a board gets whenever a turn hands it back to the player: each way a board can be out
// of order is reported, naming the cell, and a board at rest passes.
#include <functional>

#include "PlayFixture.h"
#include "match3/Cage.h"

using BoardInvariant = BoardTest;
using BoardInvariantInPlay = PlayTest;

namespace {

struct Fault {
    const char* what;
    std::function<void(Board&)> breakIt;
    const char* reported;  // "" for a board that is in order
};

}  // namespace

TEST_F(BoardInvariant, TheRestCheckNamesEveryWayABoardCanBeOutOfOrder) {
    const Fault faults[] = {
        {"a board at rest", [](Board&) {}, ""},
        {"a fillable cell left empty",
         [](Board& b) {
             Node* cell = b.GetNode(2, 1);
             engine::Destroy(cell->item->entity());
             cell->item.reset();
         },
         "cell (2, 1) is empty but can be filled"},
        {"a destruction still counted", [](Board& b) { b.destroyingItems = 1; }, "destroyingItems is 1"},
        {"a fall still counted", [](Board& b) { b.droppingItems = 1; }, "droppingItems is 1"},
        {"a flight still counted", [](Board& b) { b.flyingItems = 1; }, "flyingItems is 1"},
        {"a cascade still counted", [](Board& b) { b.matching = 2; }, "matching is 2"},
        {"a piece shown a cell above its own",
         [](Board& b) {
             Item* piece = b.GetNode(2, 2)->item.get();
             piece->entity()->SetPosition(b.NodeLocalPosition(1, 2));
         },
         "the piece of cell (2, 2) is shown -1 cells below"},
        {"a piece in a cell that holds none",
         [](Board& b) { b.GetNode(0, 2)->tile->type = TILE_TYPE::NONE; },
         "cell (0, 2) cannot hold a piece but holds one"},
        {"a piece that names another cell as its own",
         [](Board& b) { b.GetNode(2, 0)->item->node = b.GetNode(2, 1); },
         "the piece of cell (2, 0) belongs elsewhere"},
        {"a piece drawn under the board instead of its cell",
         [](Board& b) { b.GetNode(1, 2)->item->entity()->SetParent(b.entity(), true); },
         "the piece of cell (1, 2) is drawn under another object"},
        {"a piece still being destroyed", [](Board& b) { b.GetNode(1, 1)->item->destroying = true; },
         "the piece of cell (1, 1) is still being destroyed"},
        {"a piece still falling", [](Board& b) { b.GetNode(0, 0)->item->dropping = true; },
         "the piece of cell (0, 0) is still falling"},
        {"a piece held by two cells",
         // The lower cell's own piece is left over, still drawn on the board.
         [](Board& b) { b.GetNode(1, 1)->item = b.GetNode(0, 1)->item; },
         "is held twice"},
        {"a piece over another that no cell holds",
         // The factory's new piece takes the cell; the old one stays drawn under it.
         [](Board& b) { b.GetNode(1, 0)->GenerateItem(ITEM_TYPE::COOKIE_2); },
         "a piece no cell holds is left on the board at (1, 0)"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        engine::Engine::ResetForTest();
        SetUp();
        LevelPicture p;
        p.items = {"B G R", "O P Y", "G R B"};
        Build(p);
        f.breakIt(*board);
        const std::string found = board->BrokenInvariant();
        if (*f.reported == '\0') EXPECT_EQ(found, "");
        else EXPECT_NE(found.find(f.reported), std::string::npos) << found;
    }
}

// A broken cage leaves its piece in the cell, shielded from further hits for a moment. A turn
// whose only work is to break the cage ends inside that moment, and the board is in order then.
TEST_F(BoardInvariantInPlay, ATurnThatBreaksACageEndsInOrderWhileItsPieceIsShielded) {
    struct Case {
        const char* what;
        void (Booster::*click)();
    };
    const Case cases[] = {
        {"a single booster on the caged piece", &Booster::SingleBoosterClick},
        {"a row booster through the caged piece, last in its row", &Booster::RowBoosterClick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        configure->destroyTime = 0.3f;  // as the game's settings have it: longer than a turn with nothing to clear
        data->singleBreaker = data->rowBreaker = 2;
        loader->level = 30;
        LevelPicture p;
        p.items = {"B G O P", "O P B G", "G B P O", "P O G B"};
        p.cages = {"0 0 0 0", "0 0 0 0", "0 0 0 1", "0 0 0 0"};
        p.cookies = "1,1,1,1,0,0";
        p.target1 = "1,100000";
        Play(p, 10);
        board->checkTurnEnds = true;
        Booster* bar = AddBoosterBar();
        engine::Handle<Item> caged = board->GetNode(2, 3)->item;
        ASSERT_TRUE(board->GetNode(2, 3)->cage);
        (bar->*c.click)();
        Tap(2, 3);
        UntilTurnEnds();
        EXPECT_FALSE(board->GetNode(2, 3)->cage) << "the cage is broken";
        EXPECT_EQ(board->GetNode(2, 3)->item.get(), caged.get()) << "the cage took the hit, its piece stays";
        EXPECT_EQ(board->brokenInvariant, "");
        EXPECT_EQ(board->BrokenInvariant(), "");
        Seconds(0.5);
        EXPECT_EQ(board->brokenInvariant, "");
    }
}
