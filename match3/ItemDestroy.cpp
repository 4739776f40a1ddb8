// Pieces leaving the board: the shrink, what a destroyed piece does to its cell and neighbours,
// its score and replacement, and the two obstacles that sit on a cell (waffle, cage).
//
// The counters matter more than anything here: the cascade waits for destroyingItems and
// droppingItems to reach zero, so every increment has exactly one decrement.
#include "engine/Particles.h"
#include "engine/Tween.h"
#include "match3/Board.h"
#include "match3/BoardTuning.h"
#include "match3/Cage.h"
#include "match3/Item.h"
#include "match3/Node.h"
#include "match3/PieceTemplates.h"
#include "match3/TemplateSprite.h"
#include "match3/UITop.h"
#include "match3/Waffle.h"
#include "ui/AudioManager.h"

namespace {

using Sound = void (AudioManager::*)();
void Play(Sound sound) {
    if (AudioManager* audio = AudioManager::instance.get()) (audio->*sound)();
}

void ShowEffect(const std::string& path, engine::Vector3 where) {
    if (!path.empty()) engine::ParticlePool::Spawn(path, where);
}

bool IsObstacleLike(const Item& piece) {
    return piece.IsMarshmallow() || piece.IsCollectible() || piece.IsGingerbread() || piece.IsChocolate() ||
           piece.IsRockCandy();
}

}  // namespace

// ---- the entry point ------------------------------------------------------------------------

bool Item::Destroy(bool forced) {
    // Only an exit box takes a collectible; explosions and matches pass it by.
    if (IsCollectible() && !forced) return false;
    if (destroying) return false;
    destroying = true;
    Node* cell = node.get();
    if (cell && cell->cage) {
        cell->CageExplode();
        return true;
    }
    if (Board* b = board.get()) ++b->destroyingItems;
    engine::Handle<Item> self(this);
    // The start work runs in a later tween phase, so a whole wave is marked before any of it.
    engine::Tweens::ScaleTo(entity(), engine::Vector3::Zero(), TuningDestroyTime())
        .SetEase(engine::Ease::Linear)
        .OnStart([self] {
            if (Item* piece = self.get()) piece->OnStartDestroy();
        })
        .OnComplete([self] {
            if (Item* piece = self.get()) piece->OnCompleteDestroy();
        });
    return true;
}

void Item::OnStartDestroy() {
    if (Node* cell = node.get()) cell->WaffleExplode();
    Board* b = board.get();
    if (b) b->CollectItem(this);
    if (b) b->DestroyNeighborItems(this);

    switch (effect) {
        case BREAKER_EFFECT::BIG_ROW_BREAKER: BigRowBreakerExplosion(); return;
        case BREAKER_EFFECT::BIG_COLUMN_BREAKER: BigColumnBreakerExplosion(); return;
        case BREAKER_EFFECT::CROSS: CrossBreakerExplosion(); return;
        case BREAKER_EFFECT::CROSS_X_BREAKER: CrossXBreakerExplosion(); return;
        case BREAKER_EFFECT::BOMB_X_BREAKER: BombXBreakerExplosion(); return;
        case BREAKER_EFFECT::NONE: return;  // vanishes without an effect of its own
        case BREAKER_EFFECT::NORMAL: break;
    }
    if (IsCookie()) CookieExplosion();
    else if (IsGingerbread()) GingerbreadExplosion();
    else if (IsMarshmallow()) MarshmallowExplosion();
    else if (IsChocolate()) ChocolateExplosion();
    else if (IsRockCandy()) RockCandyExplosion();
    else if (IsCollectible()) CollectibleExplosion();
    else if (IsBombBreaker(type)) BombBreakerExplosion();
    else if (IsXBreaker(type)) XBreakerExplosion();
    else if (type == ITEM_TYPE::COOKIE_RAINBOW) RainbowExplosion();
    else if (IsColumnBreaker(type)) ColumnBreakerExplosion();
    else if (IsRowBreaker(type)) RowBreakerExplosion();
}

void Item::OnCompleteDestroy() {
    Board* b = board.get();
    Node* cell = node.get();

    if (b) {
        int perPiece = b->state == GAME_STATE::PRE_WIN_AUTO_PLAYING ? TuningFinishedScoreItem() : TuningScoreItem();
        b->score += b->dropTime * perPiece;
        if (::UITop* top = b->UITop.get()) {
            top->UpdateProgressBar(b->score);
            top->UpdateScoreAmount(b->score);
        }
        b->UpdateScoreTargets();
    }

    // The cell lets go of this piece first, so a replacement that cannot be made leaves it empty.
    if (cell && cell->item == this) cell->item.reset();
    ITEM_TYPE replacement = ITEM_TYPE::NONE;
    if (next != ITEM_TYPE::NONE) {
        if (nextSound) {
            if (IsBombBreaker(next) || IsXBreaker(next)) Play(&AudioManager::BombBreakerAudio);
            else if (IsColumnBreaker(next) || IsRowBreaker(next)) Play(&AudioManager::ColRowBreakerAudio);
            else if (next == ITEM_TYPE::COOKIE_RAINBOW) Play(&AudioManager::RainbowAudio);
        }
        replacement = next;
    } else if (type >= ITEM_TYPE::CHOCOLATE_2_LAYER && type <= ITEM_TYPE::CHOCOLATE_6_LAYER) {
        // Each hit takes one layer off; five and six layers step down like the rest.
        replacement = ToItemType(ToInt(type) - 1);
    }
    if (replacement != ITEM_TYPE::NONE && cell) {
        if (Item* fresh = cell->GenerateItem(replacement); fresh && b)
            fresh->entity()->SetPosition(b->NodeLocalPosition(cell->i, cell->j));
    }

    if (destroying) {
        if (b) --b->destroyingItems;
        if (dropping) {
            // Its fall will never complete.
            dropping = false;
            if (b) --b->droppingItems;
        }
        engine::Destroy(entity());
    }
}

engine::Routine Item::ResetDestroying(engine::Handle<Item> item) {
    co_await engine::Wait{TuningDestroyTime()};
    if (Item* piece = item.get()) piece->destroying = piece->cageGrace = false;
}

// ---- the look and sound of plain pieces ------------------------------------------------------

void Item::CookieExplosion() {
    Play(&AudioManager::CookieCrushAudio);
    ShowEffect(CookieExplosionPath(IsCookie() ? color : 0), entity()->position());
}

void Item::GingerbreadExplosion() {
    Play(&AudioManager::GingerbreadExplodeAudio);
    ShowEffect(CookieExplosionPath(IsGingerbread() ? ToInt(type) - ToInt(ITEM_TYPE::GINGERBREAD_1) + 1 : 0),
               entity()->position());
}

void Item::MarshmallowExplosion() {
    Play(&AudioManager::MarshmallowExplodeAudio);
    ShowEffect("Effects/Marshmallow Explosion", entity()->position());
}

void Item::ChocolateExplosion() {
    Play(&AudioManager::ChocolateExplodeAudio);
    ShowEffect("Effects/Chocolate Explosion", entity()->position());
}

void Item::RockCandyExplosion() {
    Play(&AudioManager::RockCandyExplodeAudio);
    ShowEffect(CookieExplosionPath(IsRockCandy() ? ToInt(type) - ToInt(ITEM_TYPE::ROCK_CANDY_1) + 1 : 0),
               entity()->position());
}

void Item::CollectibleExplosion() { Play(&AudioManager::CollectibleExplodeAudio); }

// ---- obstacles next to a destroyed piece -----------------------------------------------------

namespace {

// Pieces in the four cells around the source (top, right, bottom, left) that pass the test, or
// nothing when the source cannot hurt its neighbours: obstacles never start a chain among
// themselves, and the pre-win play-out spares them.
template <class Test>
std::vector<engine::Handle<Item>> Neighbours(Board& board, Item* source, Test test) {
    std::vector<engine::Handle<Item>> found;
    if (!source || IsObstacleLike(*source) || board.state == GAME_STATE::PRE_WIN_AUTO_PLAYING) return found;
    Node* cell = source->node.get();
    if (!cell) return found;
    for (Node* n : {cell->TopNeighbor(), cell->RightNeighbor(), cell->BottomNeighbor(), cell->LeftNeighbor()})
        if (n && n->item && test(*n->item)) found.push_back(n->item);
    return found;
}

void DestroyAll(const std::vector<engine::Handle<Item>>& pieces) {
    for (const auto& p : pieces)
        if (Item* piece = p.get()) piece->Destroy(false);
}

}  // namespace

void Board::DestroyNeighborItems(Item* item) {
    if (neighbourObstaclesMade == 0) return;
    DestroyMarshmallow(item);
    DestroyChocolate(item);
    DestroyRockCandy(item);
}

void Board::DestroyMarshmallow(Item* item) {
    DestroyAll(Neighbours(*this, item, [](const Item& p) { return p.IsMarshmallow(); }));
}

void Board::DestroyChocolate(Item* item) {
    DestroyAll(Neighbours(*this, item, [](const Item& p) { return p.IsChocolate(); }));
}

void Board::DestroyRockCandy(Item* item) {
    int color = item ? item->color : -1;
    DestroyAll(Neighbours(*this, item, [color](const Item& p) { return p.IsRockCandy() && p.color == color; }));
}

// ---- cell obstacles ------------------------------------------------------------------------

void Node::WaffleExplode() {
    Waffle* w = waffle.get();
    Item* piece = item.get();
    if (!w || !piece) return;
    // Only cookies, breakers and the rainbow wear a waffle down.
    if (!piece->IsCookie() && !Item::IsBreaker(piece->type) && piece->type != ITEM_TYPE::COOKIE_RAINBOW) return;
    Play(&AudioManager::WaffleExplodeAudio);
    if (Board* b = board.get()) b->CollectWaffle(w);
    switch (w->type) {
        case WAFFLE_TYPE::WAFFLE_3:
            CopyTemplateSprite(w->entity(), "Prefabs/Items/waffle_2");
            w->type = WAFFLE_TYPE::WAFFLE_2;
            break;
        case WAFFLE_TYPE::WAFFLE_2:
            CopyTemplateSprite(w->entity(), "Prefabs/Items/waffle_1");
            w->type = WAFFLE_TYPE::WAFFLE_1;
            break;
        default:
            engine::Destroy(w->entity());
            waffle.reset();
            break;
    }
}

void Node::CageExplode() {
    Cage* c = cage.get();
    if (!c) return;
    Item* piece = item.get();
    if (piece) {
        ITEM_TYPE cookie = Item::GetCookie(piece->type);
        if (cookie != ITEM_TYPE::NONE)
            ShowEffect(CookieExplosionPath(ItemColorOf(cookie)), piece->entity()->position());
    }
    if (Board* b = board.get()) b->CollectCage(c);
    Play(&AudioManager::CageExplodeAudio);
    engine::Destroy(c->entity());
    cage.reset();
    // The freed piece shrugs off further hits for a moment.
    if (piece) {
        piece->cageGrace = true;
        StartRoutine(Item::ResetDestroying(piece));
    }
}
