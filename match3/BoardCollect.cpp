// Target bookkeeping as far as the board needs it today: a destroyed piece, a waffle level or a
// broken cage lowers the first open target slot it counts for. The flying icons, the collectible
// exits and the refill checks for collectibles and marshmallows arrive with the target bar and
// the collectible rules, which replace this file.
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"

namespace {

// Lowers the first slot of `kind` (and, for cookies, of `color`) that is still open.
bool CountFor(Board& board, TARGET_TYPE kind, int color) {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return false;
    TARGET_TYPE types[] = {level->target1Type, level->target2Type, level->target3Type, level->target4Type};
    int colors[] = {level->target1Color, level->target2Color, level->target3Color, level->target4Color};
    int* left[] = {&board.target1Left, &board.target2Left, &board.target3Left, &board.target4Left};
    for (int k = 0; k < 4; ++k) {
        if (types[k] != kind || *left[k] < 1) continue;
        if (kind == TARGET_TYPE::COOKIE && colors[k] != color) continue;
        --*left[k];
        return true;
    }
    return false;
}

}  // namespace

void Board::CollectItem(Item* item) {
    if (!item) return;
    ITEM_TYPE t = item->type;
    if (item->IsCookie()) CountFor(*this, TARGET_TYPE::COOKIE, item->color);
    else if (item->IsGingerbread()) CountFor(*this, TARGET_TYPE::GINGERBREAD, 0);
    else if (item->IsMarshmallow()) CountFor(*this, TARGET_TYPE::MARSHMALLOW, 0);
    else if (item->IsChocolate()) CountFor(*this, TARGET_TYPE::CHOCOLATE, 0);
    else if (Item::IsColumnBreaker(t) || Item::IsRowBreaker(t)) CountFor(*this, TARGET_TYPE::COLUMN_ROW_BREAKER, 0);
    else if (Item::IsBombBreaker(t)) CountFor(*this, TARGET_TYPE::BOMB_BREAKER, 0);
    else if (Item::IsXBreaker(t)) CountFor(*this, TARGET_TYPE::X_BREAKER, 0);
    else if (t == ITEM_TYPE::COOKIE_RAINBOW) CountFor(*this, TARGET_TYPE::RAINBOW, 0);
    else if (item->IsRockCandy()) CountFor(*this, TARGET_TYPE::ROCK_CANDY, 0);
}

void Board::CollectWaffle(Waffle*) { CountFor(*this, TARGET_TYPE::WAFFLE, 0); }

void Board::CollectCage(Cage*) { CountFor(*this, TARGET_TYPE::CAGE, 0); }

std::optional<std::vector<ITEM_TYPE>> Board::CheckGenerateCollectible() { return std::nullopt; }

bool Board::CheckGenerateMarshmallow() { return false; }
