// The check a board gets whenever a turn hands it back to the player: each way a board can be out
// of order is reported, naming the cell, and a board at rest passes.
#include <functional>

#include "BoardFixture.h"

namespace {

struct Fault {
    const char* what;
    std::function<void(Board&)> breakIt;
    const char* reported;  // "" for a board that is in order
};

}  // namespace

TEST_F(BoardTest, TheRestCheckNamesEveryWayABoardCanBeOutOfOrder) {
    const Fault faults[] = {
        {"a board at rest", [](Board&) {}, ""},
        {"a fillable cell left empty",
         [](Board& b) {
             Node* cell = b.GetNode(2, 1);
             engine::Destroy(cell->item->gameObject());
             cell->item.reset();
         },
         "cell (2, 1) is empty but can be filled"},
        {"a fall still counted", [](Board& b) { b.droppingItems = 1; }, "droppingItems is 1"},
        {"a cascade still counted", [](Board& b) { b.matching = 2; }, "matching is 2"},
        {"a piece shown a cell above its own",
         [](Board& b) {
             Item* piece = b.GetNode(2, 2)->item.get();
             piece->gameObject()->SetPosition(b.NodeLocalPosition(1, 2));
         },
         "the piece of cell (2, 2) is shown -1 cells below"},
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
