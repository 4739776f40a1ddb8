// Collectibles and marshmallows: what a refill may bring in, and the exits where a collectible
// leaves the board. Matches and blasts pass a collectible by; only an exit takes it.
#include <algorithm>

#include "engine/Render.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/PieceTemplates.h"
#include "match3/TemplateSprite.h"

namespace {

// Like the level's target settings, but `left` points into the board: lowering a value through it
// lowers the board's own counter. Use it only while that board exists.
struct TargetSlots {
    TARGET_TYPE type[4];
    int color[4];
    int* left[4];
};

TargetSlots SlotsOf(const LevelLoader& level, Board& board) {
    return {{level.target1Type, level.target2Type, level.target3Type, level.target4Type},
            {level.target1Color, level.target2Color, level.target3Color, level.target4Color},
            {&board.target1Left, &board.target2Left, &board.target3Left, &board.target4Left}};
}

bool HasTarget(const LevelLoader& level, TARGET_TYPE kind) {
    for (TARGET_TYPE t : {level.target1Type, level.target2Type, level.target3Type, level.target4Type})
        if (t == kind) return true;
    return false;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Separates two kinds of "nothing": no value when the level has no collectible target, an empty
// list when it has one but no more may come in now, because the board is at its limit or already
// holds enough.
std::optional<std::vector<ITEM_TYPE>> Board::CheckGenerateCollectible() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level || !HasTarget(*level, TARGET_TYPE::COLLECTIBLE)) return std::nullopt;
    std::vector<ITEM_TYPE> kinds;
    if (CollectibleOnBoard(0) < level->collectibleMaxOnBoard) {
        TargetSlots slots = SlotsOf(*level, *this);
        for (int k = 0; k < 4; ++k) {
            if (slots.type[k] != TARGET_TYPE::COLLECTIBLE) continue;
            // Pieces already on the board count as on their way: with 3 left and 1 on the board,
            // the colour gets two entries.
            int c = slots.color[k];
            // The kinds missing most are drawn most often: one entry per missing piece.
            for (int n = CollectibleOnBoard(c); n < *slots.left[k]; ++n) kinds.push_back(ColorToCollectible(c));
        }
    }
    return kinds;
}

// Colours 1 to 20 map to consecutive item types, so colour 1 is COLLECTIBLE_1 and colour 3 lies
// two after it. The enum values must stay in that order without gaps.
ITEM_TYPE Board::ColorToCollectible(int color) {
    if (color < 1 || color > 20) return ITEM_TYPE::NONE;
    return ToItemType(ToInt(ITEM_TYPE::COLLECTIBLE_1) + color - 1);
}

// Colour 0 counts collectibles of every colour.
int Board::CollectibleOnBoard(int color) const {
    int count = 0;
    for (const auto& entry : GetListItems())
        if (Item* piece = entry.get(); piece && piece->IsCollectible() && (color == 0 || piece->color == color)) ++count;
    return count;
}

// Takes at most one collectible per call and returns true if it did, so several waiting at exits
// need several calls.
bool Board::CollectCollectible() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level || !HasTarget(*level, TARGET_TYPE::COLLECTIBLE)) return false;
    TargetSlots slots = SlotsOf(*level, *this);
    for (const auto& entry : GetListItems()) {
        Item* piece = entry.get();
        // A piece already being destroyed may still be in the list; skipping it keeps it from
        // being counted twice.
        if (!piece || !piece->IsCollectible() || piece->destroying) continue;
        Node* cell = piece->node.get();
        if (!cell) continue;
        // There are two sorts of exit: the bottom row of a marked column, and a single marked
        // cell, which may lie anywhere on the grid.
        bool atExit = (cell->i == level->row - 1 && Contains(level->collectibleCollectColumnMarkers, cell->j)) ||
                      Contains(level->collectibleCollectNodeMarkers, NodeOrder(cell->i, cell->j));
        if (!atExit) continue;
        for (int k = 0; k < 4; ++k) {
            if (slots.type[k] != TARGET_TYPE::COLLECTIBLE || slots.color[k] != piece->color || *slots.left[k] < 1)
                continue;
            --*slots.left[k];
            engine::Entity* icon = engine::CreateObject("Flying Collectible");
            // The position is read before the piece is destroyed below.
            icon->SetPosition(piece->entity()->position());
            if (engine::Drawing::WillDraw()) {
                auto* sprite = icon->AddComponent<engine::SpriteRenderer>();
                sprite->SetSprite(TemplateSpriteImage(ItemTemplatePath(ColorToCollectible(piece->color))));
                sprite->sortingLayerName = "On Top UI";
            }
            StartRoutine(CollectItemAnim(icon, k + 1));
            piece->Destroy(true);
            return true;
        }
        // Its target is complete: it waits on the exit for good.
    }
    return false;
}

// Allows a new marshmallow while the board holds fewer than are still wanted plus the level's
// surplus. With 5 left and a surplus of 2, the seventh may come in but not an eighth. Once the
// target is met, the surplus alone sets the limit.
bool Board::CheckGenerateMarshmallow() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level || !HasTarget(*level, TARGET_TYPE::MARSHMALLOW)) return false;
    TargetSlots slots = SlotsOf(*level, *this);
    int wanted = 0;
    for (int k = 0; k < 4; ++k)
        if (slots.type[k] == TARGET_TYPE::MARSHMALLOW) wanted += *slots.left[k];
    return MarshmallowOnBoard() < level->marshmallowMoreThanTarget + wanted;
}

int Board::MarshmallowOnBoard() const {
    int count = 0;
    for (const auto& entry : GetListItems())
        if (Item* piece = entry.get(); piece && piece->IsMarshmallow()) ++count;
    return count;
}
