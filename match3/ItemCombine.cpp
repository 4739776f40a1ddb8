// Two special pieces swapped into each other. Each operation checks that the pair is its own and
// does nothing otherwise, so the swap can simply offer the pair to all seven in turn. By the time
// they run the swap has already exchanged the cells: the dragged piece sits where the other was.
#include "engine/Render.h"
#include "engine/Tween.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "progress/Configure.h"

namespace {

bool IsRainbow(const Item* p) { return p->type == ITEM_TYPE::COOKIE_RAINBOW; }
bool IsStripe(const Item* p) { return Item::IsColumnBreaker(p->type) || Item::IsRowBreaker(p->type); }
bool IsBomb(const Item* p) { return Item::IsBombBreaker(p->type); }
bool IsX(const Item* p) { return Item::IsXBreaker(p->type); }

// The pair as (one of kind A, one of kind B) whichever way round it was swapped; false when the
// pair is not of these kinds.
template <class A, class B>
bool Sort(Item* thisItem, Item* otherItem, A isA, B isB, Item*& a, Item*& b) {
    if (isA(thisItem) && isB(otherItem)) {
        a = thisItem;
        b = otherItem;
        return true;
    }
    if (isA(otherItem) && isB(thisItem)) {
        a = otherItem;
        b = thisItem;
        return true;
    }
    return false;
}

void Cascade(Item* piece) {
    if (Board* b = piece->board.get()) b->StartCascade();
}

// A spent breaker that only goes along for the ride: it keeps its picture but is destroyed like
// a plain cookie, so it adds no blast of its own.
void Disarm(Item* piece) { piece->type = Item::GetCookie(piece->type); }

float ChangingTime() { return Configure::instance ? Configure::instance->changingTime : 0.4f; }

}  // namespace

void Item::RainbowDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem) return;
    if (thisItem->IsCollectible() || otherItem->IsCollectible()) return;
    if (IsRainbow(thisItem) && IsRainbow(otherItem)) {
        if (Board* b = thisItem->board.get()) b->DoubleRainbowDestroy();
        thisItem->Destroy(false);
        otherItem->Destroy(false);
        return;
    }
    Item* rainbow = nullptr;
    Item* partner = nullptr;
    if (!Sort(thisItem, otherItem, IsRainbow, [](const Item*) { return true; }, rainbow, partner)) return;
    if (partner->IsCookie()) {
        rainbow->DestroyItemsSameColor(partner->color);
        rainbow->Destroy(false);
    } else if (IsBreaker(partner->type)) {
        // The swapped breaker itself stays: only the plain cookies of its colour are turned.
        rainbow->ChangeItemsType(partner->color, partner->type);
        rainbow->Destroy(false);
    }
}

void Item::TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem || !IsStripe(thisItem) || !IsStripe(otherItem)) return;
    // One cross through the dragged piece; the other stripe melts into it.
    thisItem->effect = BREAKER_EFFECT::CROSS;
    otherItem->effect = BREAKER_EFFECT::NONE;
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    Cascade(thisItem);
}

void Item::TwoBombBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem || !IsBomb(thisItem) || !IsBomb(otherItem)) return;
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    Cascade(thisItem);
}

void Item::TwoXBreakerDestory(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem || !IsX(thisItem) || !IsX(otherItem)) return;
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    Cascade(thisItem);
}

void Item::ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem) return;
    Item* stripe = nullptr;
    Item* bomb = nullptr;
    if (!Sort(thisItem, otherItem, IsStripe, IsBomb, stripe, bomb)) return;
    stripe->effect = IsRowBreaker(stripe->type) ? BREAKER_EFFECT::BIG_ROW_BREAKER : BREAKER_EFFECT::BIG_COLUMN_BREAKER;
    Disarm(bomb);
    // The cascade starts once the stripe has grown and gone off.
    stripe->ChangeToBig();
}

void Item::ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem) return;
    Item* stripe = nullptr;
    Item* x = nullptr;
    if (!Sort(thisItem, otherItem, IsStripe, IsX, stripe, x)) return;
    thisItem->effect = BREAKER_EFFECT::CROSS_X_BREAKER;
    Disarm(otherItem);
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    Cascade(thisItem);
}

void Item::BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem) return;
    Item* bomb = nullptr;
    Item* x = nullptr;
    if (!Sort(thisItem, otherItem, IsBomb, IsX, bomb, x)) return;
    thisItem->effect = BREAKER_EFFECT::BOMB_X_BREAKER;
    Disarm(otherItem);
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    Cascade(thisItem);
}

// ---- the growth before a big stripe --------------------------------------------------------------

void Item::ChangeToBig() {
    if (changing) return;
    changing = true;
    if (auto* picture = entity()->GetComponent<engine::SpriteRenderer>()) picture->sortingLayerName = "Effect";
    engine::Handle<Item> self(this);
    engine::Handle<Board> owner = board;
    engine::Vector3 from = entity()->localScale;
    const engine::Vector3 to{2.5f, 2.5f, 0};
    // The growth belongs to the board, not the piece: should the piece be taken by something else
    // while it grows, the cascade still starts and the turn still ends.
    engine::Entity* host = owner ? owner->entity() : entity();
    engine::Tweens::Value(host, 0, 1, ChangingTime(),
                          [self, from, to](float t) {
                              Item* piece = self.get();
                              if (piece && !piece->destroying) piece->entity()->localScale = from + (to - from) * t;
                          })
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, owner] {
            if (Item* piece = self.get()) piece->CompleteChangeToBig();
            else if (Board* b = owner.get()) b->StartCascade();
        });
}

void Item::CompleteChangeToBig() {
    Board* b = board.get();
    // Its effect picks the big explosion.
    Destroy(false);
    if (b) b->StartCascade();
}
