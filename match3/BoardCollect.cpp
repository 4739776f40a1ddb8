// Targets: which destroyed piece, waffle level or cage counts for which slot, and the little icon
// that flies from the board to its slot in the target bar. A score target is met once the score
// reaches its amount.
#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "match3/Board.h"
#include "match3/Cage.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/PieceTemplates.h"
#include "match3/TemplateSprite.h"
#include "match3/UITarget.h"
#include "match3/Waffle.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"

using namespace engine;

namespace {

// The level's four target slots side by side, so that they can be searched in a loop. Index k
// stands for slot number k + 1. These are copies of the level's settings; what is still to collect
// lives on the board and is reached through LeftOf.
struct Slots {
    TARGET_TYPE type[4];
    int color[4];
    int amount[4];
};

Slots SlotsOf(const LevelLoader& level) {
    return {{level.target1Type, level.target2Type, level.target3Type, level.target4Type},
            {level.target1Color, level.target2Color, level.target3Color, level.target4Color},
            {level.target1Amount, level.target2Amount, level.target3Amount, level.target4Amount}};
}

// Points at the board's own counter, so a write through it changes the board. k must be 0 to 3, as
// it indexes the array unchecked.
int* LeftOf(Board& board, int k) {
    int* left[] = {&board.target1Left, &board.target2Left, &board.target3Left, &board.target4Left};
    return left[k];
}

// Lowers the first open slot of `kind` (for cookies, of the piece's colour); its number 1..4, or
// 0 when no slot takes the piece.
int CountFor(Board& board, TARGET_TYPE kind, int color) {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return 0;
    Slots slots = SlotsOf(*level);
    for (int k = 0; k < 4; ++k) {
        // A slot already at zero is passed over, so two slots of the same kind fill one after the
        // other: with 0 and 5 left, the second drops to 4 and its number is returned. A counter
        // never goes below zero here.
        if (slots.type[k] != kind || *LeftOf(board, k) < 1) continue;
        if (kind == TARGET_TYPE::COOKIE && slots.color[k] != color) continue;
        // The count drops at once, before the icon flies. The target bar is told only when the
        // icon lands, so for a moment the two may differ.
        --*LeftOf(board, k);
        return k + 1;
    }
    return 0;
}

// Which template's picture an icon shows, for a piece of `color`; asked only when it is shown.
using TemplatePath = std::string (*)(int color);

// A sprite-only copy of the template's picture, above the board, where the counted thing was.
Entity* MakeIcon(const char* name, Vector3 where, TemplatePath templ, int color) {
    Entity* icon = CreateObject(name);
    icon->SetPosition(where);
    // Unseen, the icon is only what flies to the target and counts it there.
    if (!Drawing::WillDraw()) return icon;
    auto* sprite = icon->AddComponent<SpriteRenderer>();
    sprite->sortingLayerName = "On Top UI";
    // An icon whose template is missing, or has no sprite entry, still flies and still reports to
    // its slot; it just has no picture.
    if (const Json* t = Resources::LoadTemplate(templ(color))) {
        const Json& s = t->contains("sprite") ? (*t)["sprite"] : Json::object();
        if (s.is_object()) {
            if (s.contains("image") && s["image"].is_string()) sprite->SetSprite(s["image"].get<std::string>());
            if (s.contains("size")) sprite->size = ReadSize(s["size"]);
        }
    }
    return icon;
}

// A three-key curve: flat at both ends, the middle key's tangent smoothed over its neighbours.
float Curve(float a, float mid, float b, float d) {
    constexpr float half = 0.2f;
    // The slope through the middle key is that of the straight line between the two ends: from 0
    // to 4 over a width of 0.4 it is 10.
    const float midSlope = (b - a) / (2 * half);
    auto hermite = [](float p0, float m0, float p1, float m1, float t, float h) {
        float t2 = t * t, t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * p1 +
               (t3 - t2) * h * m1;
    };
    if (d <= 0) return a;
    if (d >= 2 * half) return b;
    // Each half is a cubic over t from 0 to 1, which is why the slopes are multiplied by the
    // half's width. Both halves give mid at 0.2, with the same slope, so the path has no kink.
    // With a = 0, mid = 1 and b = 4, d = 0.1 gives 0.5 * 1 - 0.125 * 0.2 * 10 = 0.25.
    if (d < half) return hermite(a, 0, mid, midSlope, d / half, half);
    return hermite(mid, midSlope, b, 0, (d - half) / half, half);
}

}  // namespace

// Sorts the piece into one target kind by the first test that fits, then lowers a slot and sends
// an icon to it. A piece that fits no test, or whose slots are all met, leaves the counters alone
// and no icon appears.
void Board::CollectItem(Item* item) {
    if (!item) return;
    const ITEM_TYPE t = item->type;
    TARGET_TYPE kind;
    const char* name;
    TemplatePath templ;
    if (item->IsCookie()) {
        kind = TARGET_TYPE::COOKIE, name = "Flying Cookie", templ = [](int c) { return CookieTemplatePath(c); };
    } else if (item->IsGingerbread()) {
        kind = TARGET_TYPE::GINGERBREAD, name = "Flying Gingerbread", templ = [](int) { return Configure::GingerbreadGeneric(); };
    } else if (item->IsMarshmallow()) {
        kind = TARGET_TYPE::MARSHMALLOW, name = "Flying Marshmallow", templ = [](int) { return Configure::Marshmallow(); };
    } else if (item->IsChocolate()) {
        kind = TARGET_TYPE::CHOCOLATE, name = "Flying Chocolate", templ = [](int) { return Configure::Chocolate1(); };
    } else if (Item::IsColumnBreaker(t) || Item::IsRowBreaker(t)) {
        kind = TARGET_TYPE::COLUMN_ROW_BREAKER, name = "Flying Column Row Breaker",
        templ = [](int) { return Configure::ColumnRowBreaker(); };
    } else if (Item::IsBombBreaker(t)) {
        kind = TARGET_TYPE::BOMB_BREAKER, name = "Flying Bomb Breaker", templ = [](int) { return Configure::GenericBombBreaker(); };
    } else if (Item::IsXBreaker(t)) {
        kind = TARGET_TYPE::X_BREAKER, name = "Flying X Breaker", templ = [](int) { return Configure::GenericXBreaker(); };
    } else if (t == ITEM_TYPE::COOKIE_RAINBOW) {
        kind = TARGET_TYPE::RAINBOW, name = "Flying Rainbow", templ = [](int) { return Configure::CookieRainbow(); };
    } else if (item->IsRockCandy()) {
        kind = TARGET_TYPE::ROCK_CANDY, name = "Flying Rock Candy", templ = [](int) { return Configure::RockCandyGeneric(); };
    } else {
        return;
    }
    const int order = CountFor(*this, kind, item->color);
    if (order == 0) return;
    // The icon takes a copy of the piece's position and is an object of its own, so its flight
    // doesn't depend on the piece staying on the board.
    Entity* icon = MakeIcon(name, item->entity()->position(), templ, item->color);
    StartRoutine(CollectItemAnim(icon, order));
}

void Board::CollectWaffle(Waffle* waffle) {
    if (!waffle) return;
    // The colour 0 is only a filler: CountFor compares colours for cookies alone.
    const int order = CountFor(*this, TARGET_TYPE::WAFFLE, 0);
    if (order == 0) return;
    Entity* icon = MakeIcon("Flying Waffle", waffle->entity()->position(), [](int) { return Configure::Waffle1(); }, 0);
    icon->localScale = {0.75f, 0.75f, 0};
    StartRoutine(CollectItemAnim(icon, order));
}

void Board::CollectCage(Cage* cage) {
    if (!cage) return;
    const int order = CountFor(*this, TARGET_TYPE::CAGE, 0);
    if (order == 0) return;
    Entity* icon = MakeIcon("Flying Cage", cage->entity()->position(), [](int) { return Configure::Cage1(); }, 0);
    icon->localScale = {0.75f, 0.75f, 0};
    StartRoutine(CollectItemAnim(icon, order));
}

// Flies one icon to slot `order` (1 to 4) and reports its arrival. The slot's counter has already
// been lowered by the caller, so nothing is counted here.
Routine Board::CollectItemAnim(Handle<Entity> item, int order) {
    co_await FixedStep{};
    // The icon is looked up after the wait because it may have gone in the meantime. Leaving here
    // comes before flyingItems is raised, so the count stays balanced.
    Entity* icon = item.get();
    if (!icon) co_return;
    const Handle<Entity>* targets[] = {&target1, &target2, &target3, &target4};
    Entity* dest = order >= 1 && order <= 4 ? targets[order - 1]->get() : nullptr;
    ++flyingItems;
    const Vector3 from = icon->position();
    // Without a target object the icon ends where it began, but the flight still runs its full
    // time and still reports to the bar.
    const Vector3 to = dest ? ScenePointOf(dest) : from;
    // The sideways swing and the dip only change looks.
    const float midX = from.x + Random::Visual().Range(-2.0f, 2.0f);
    const float midY = from.y + Random::Visual().Range(-1.0f, 0.0f);
    // Despite its name, a larger value makes the flight longer. The icon itself is already
    // counted: a lone one gets 2.25 and takes 0.9 s, a second one in the air gets 2.5 and takes 1
    // s, so icons sent together arrive spread out.
    const float speed = static_cast<float>(flyingItems) * 0.25f + 2.0f;
    Handle<Board> self(this);
    // The value runs from 0 to 0.4, the full width of Curve. The callbacks hold handles instead of
    // raw pointers, since the board or the icon may be gone before the flight ends.
    Tweens::Value(icon, 0, 0.4f, 0.4f * speed,
                  [item, from, to, midX, midY](float d) {
                      if (Entity* o = item.get())
                          o->SetPosition({Curve(from.x, midX, to.x, d), Curve(from.y, midY, to.y, d), 0});
                  })
        .SetName("CollectItemAnim")
        .OnComplete([self, item, order] {
            if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySingleSound(audio->collectTarget);
            Board* board = self.get();
            if (board && board->UITarget) board->UITarget->UpdateTargetAmount(order);
            if (Entity* o = item.get()) engine::Destroy(o);
            // Matches the increment at the start of the flight, so flyingItems tells how many
            // icons are still under way.
            if (board) --board->flyingItems;
        });
}

// Works out what is left from the current score instead of counting down, so repeated calls do no
// harm. With an amount of 5000, a score of 4200 leaves 800 and a score of 5300 leaves 0.
void Board::UpdateScoreTargets() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return;
    Slots slots = SlotsOf(*level);
    for (int k = 0; k < 4; ++k) {
        if (slots.type[k] != TARGET_TYPE::SCORE) continue;
        int left = std::max(0, slots.amount[k] - score);
        // An unchanged slot is skipped, so the bar is told only about real changes, such as the
        // one that reaches 0.
        if (left == *LeftOf(*this, k)) continue;
        *LeftOf(*this, k) = left;
        if (UITarget) UITarget->UpdateScoreTarget(k + 1, left);
    }
}
