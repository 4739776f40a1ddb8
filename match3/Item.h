#pragma once
// One piece on the board: its kind, colour and the bookkeeping of swaps, falls and destruction.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "match3/ItemType.h"

class Board;
class Node;

class Item final : public engine::Component {
public:
    engine::Handle<Board> board;
    engine::Handle<Node> node;     // the cell this piece belongs to; changes on swap and fall
    int color = 0;                 // colour code 1..6, collectible number 1..20, 0 when colourless
    ITEM_TYPE type = ITEM_TYPE::NONE;
    ITEM_TYPE next = ITEM_TYPE::NONE;  // what takes this piece's place once it is destroyed
    BREAKER_EFFECT effect = BREAKER_EFFECT::NORMAL;
    bool drag = false;
    bool nextSound = true;
    bool destroying = false;
    // Set with `destroying` on a piece whose cage just broke: it stays in its cell and only
    // shrugs off hits until the grace ends; nothing of it is left to finish.
    bool cageGrace = false;
    bool dropping = false;
    bool changing = false;
    engine::Vector3 mousePostion{};
    engine::Vector3 deltaPosition{};
    engine::Vector3 swapDirection{};
    engine::Handle<Node> neighborNode;
    engine::Handle<Item> swapItem;
    std::vector<engine::Vector3> dropPath;
    engine::Handle<Node> fallingTo;  // the cell the running fall ends at

    // Predicates on this piece's own kind (inline: the searches ask them of every cell).
    bool IsCookie() const { return KindIn(type, 3, 26) && (ToInt(type) + 1) % 4 == 0; }
    bool IsCollectible() const { return KindIn(type, 54, 73); }
    bool IsGingerbread() const { return KindIn(type, 29, 34); }
    bool IsMarshmallow() const { return type == ITEM_TYPE::MARSHMALLOW; }
    bool IsChocolate() const { return KindIn(type, 35, 40); }
    bool IsRockCandy() const { return KindIn(type, 42, 47); }
    bool Destroyable() const { return !IsCollectible(); }
    bool Matchable() const {
        return type != ITEM_TYPE::COOKIE_RAINBOW && !IsMarshmallow() && !IsChocolate() && !IsRockCandy() &&
               !IsCollectible();
    }
    // A caged piece stays put whatever its kind.
    bool Movable() const;

    // Tests and conversions of any kind.
    static bool IsBombBreaker(ITEM_TYPE check) { return KindIn(check, 6, 26) && ToInt(check) % 4 == 2; }
    static bool IsXBreaker(ITEM_TYPE check) { return KindIn(check, 48, 53); }
    static bool IsColumnBreaker(ITEM_TYPE check) { return KindIn(check, 4, 24) && ToInt(check) % 4 == 0; }
    static bool IsRowBreaker(ITEM_TYPE check) { return KindIn(check, 5, 25) && ToInt(check) % 4 == 1; }
    static bool IsBreaker(ITEM_TYPE check) {
        return IsBombBreaker(check) || IsXBreaker(check) || IsColumnBreaker(check) || IsRowBreaker(check);
    }
    // The conversions work on plain cookies and on column, row, bomb and X breakers; any other
    // kind gives NONE.
    static ITEM_TYPE GetCookie(ITEM_TYPE check);
    static ITEM_TYPE GetColumnBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetRowBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetBombBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetXBreaker(ITEM_TYPE check);
    // A mostly sideways drag makes a row breaker; up, down or a tie makes a column breaker.
    static ITEM_TYPE GetColRowBreaker(ITEM_TYPE check, engine::Vector3 direction);

    // The kind the level file placed on this piece's cell.
    ITEM_TYPE OriginCookieType() const;

    // ---- changes of kind in place (NodeFactory.cpp) ----------------------------------------------
    // Plain cookie of that colour (1..6) with its picture; `color` itself is left to the caller.
    void ChangeSpriteAndType(int itemColor);
    void ChangeToRainbow();
    void ChangeToBombBreaker();
    void ChangeToXBreaker();
    void ChangeToColRowBreaker();
    void SetRandomNextType();
    // A new random colour of the level, unlike `except` and the pieces above, left and right.
    void GenerateColor(int except);

    // ---- destruction (ItemDestroy.cpp) ----------------------------------------------------------
    // The one way off the board. Returns at once; the shrink animation carries the rest. True when
    // this call started the piece's destruction (it was not leaving already, and it may be taken).
    bool Destroy(bool forced);
    void OnStartDestroy();
    void OnCompleteDestroy();
    // Clears `destroying` (and `cageGrace`) after the cage grace period; run by the cell, so it
    // holds a handle.
    static engine::Routine ResetDestroying(engine::Handle<Item> item);
    void CookieExplosion();
    void GingerbreadExplosion();
    void MarshmallowExplosion();
    void ChocolateExplosion();
    void RockCandyExplosion();
    void CollectibleExplosion();
    // Breaker explosions, reached from OnStartDestroy (ItemExplosion.cpp).
    void BombBreakerExplosion();
    void XBreakerExplosion();
    void ColumnBreakerExplosion();
    void RowBreakerExplosion();
    void BigColumnBreakerExplosion();
    void BigRowBreakerExplosion();
    void CrossBreakerExplosion();
    void RainbowExplosion();
    void BombXBreakerExplosion();
    void CrossXBreakerExplosion();

    // ---- areas and board-wide clears (ItemExplosion.cpp, BoardWideClears.cpp) -------------------
    // The areas of the explosions; -1 means this piece's own column or row.
    void BombBreakerDestroy();
    void XBreakerDestroy();
    void ColumnDestroy(int col);
    void RowDestroy(int row);
    // Every piece of the colour, one every 0.1 s.
    void DestroyItemsSameColor(int color);
    // Every plain cookie of the colour becomes a breaker of that kind; they go off one at a time.
    void ChangeItemsType(int color, ITEM_TYPE changeToType);
    // The growth of a stripe before its big explosion (ItemCombine.cpp).
    void ChangeToBig();
    void CompleteChangeToBig();

    // ---- two special pieces swapped together (ItemCombine.cpp) ----------------------------------
    // thisItem is the dragged piece, already in the other's former cell. Each does nothing unless
    // the pair is its own, so the swap offers every pair to all seven in this order.
    static void RainbowDestroy(Item* thisItem, Item* otherItem);
    static void TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem);
    static void TwoBombBreakerDestroy(Item* thisItem, Item* otherItem);
    static void TwoXBreakerDestory(Item* thisItem, Item* otherItem);
    static void ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem);
    static void ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem);
    static void BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem);

    // ---- gingerbread men (BoardGingerbread.cpp) --------------------------------------------------
    // Turns this piece, whatever it is, into the gingerbread man of that kind, in place.
    void ChangeToGingerbread(ITEM_TYPE check);

    // ---- falling (BoardDrop.cpp) ----------------------------------------------------------------
    void Drop();
    // The straight fall from where the piece is shown to `home`, the position of `cell`; `counted`
    // when the piece is on the board's fall counter already (a fall aimed again).
    void FallTo(Board& b, Node* cell, engine::Vector3 shownAt, engine::Vector3 home, bool counted);
    void OnStartDrop();
    void OnCompleteDrop();

    // ---- touches and swaps (BoardInput.cpp) ------------------------------------------------------
    // One frame of a drag: the board calls it while `drag` is set.
    void FollowDrag();
    engine::Vector3 GetMousePosition() const;
    void SwapDirection(engine::Vector3 delta);
    void Swap(bool forced);
    void OnStartSwap();
    void OnCompleteSwap(bool forced);
    void SwapItem();
    void OnStartSwapBack();
    void OnCompleteSwapBack();
    void SwapItemBack();
    void Reset();
    bool CheckHelpSwapable(SWAP_DIRECTION direction);
    // The tutorial's scripted swaps: whether the drag of `cell` that way is the one the tutorial
    // shows at that level and step (any drag passes outside the scripted steps).
    static bool HelpSwapAccepted(int level, int step, SWAP_DIRECTION direction, int cell);

    void Deserialize(const engine::Json& fields) override;
};
