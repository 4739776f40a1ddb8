// The bots' taps: now and then an idle turn taps a booster button with stock left and then the
// piece (or, for the oven, the two pieces) it works on, the way a finger does; and a tutorial
// page with a button is tapped on.
#include <optional>
#include <vector>

#include "app/Autoplay.h"
#include "match3/Board.h"
#include "match3/Booster.h"
#include "match3/Item.h"
#include "match3/Node.h"
#include "match3/UITarget.h"
#include "meta/Help.h"
#include "progress/GameData.h"

using namespace engine;

void GiveBotStock(const BotStock& stock) {
    GameData* data = GameData::instance.get();
    if (!data || stock.kind == BotStock::Kind::FRESH) return;
    const int amount = stock.kind == BotStock::Kind::EACH ? stock.each : 0;
    const BOOSTER_TYPE kinds[] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER,
                                  BOOSTER_TYPE::RAINBOW_BREAKER, BOOSTER_TYPE::OVEN_BREAKER};
    int* stocks[] = {&data->singleBreaker, &data->rowBreaker, &data->columnBreaker, &data->rainbowBreaker,
                     &data->ovenBreaker};
    for (size_t k = 0; k < 5; ++k) {
        *stocks[k] = amount;
        if (Booster* bar = Booster::instance.get()) bar->SetAmount(kinds[k], *stocks[k]);
    }
}

bool AutoplayBot::RunTaps() {
    if (tapDown_) {
        Vector3 p = taps_.front();
        Input::Queue({InputEvent::Type::PointerUp, p.x, p.y});
        taps_.erase(taps_.begin());
        tapDown_ = false;
        return true;
    }
    if (taps_.empty()) return false;
    Vector3 p = taps_.front();
    Input::Queue({InputEvent::Type::PointerDown, p.x, p.y});
    tapDown_ = true;
    return true;
}

namespace {

// Where a finger taps a booster `button`, if the tap would reach it: a dialog in front (its dim
// takes every touch on the interface, even a clear one such as the praise's) keeps it from it.
std::optional<Vector3> ReachablePointOf(const UIButton* button) {
    if (!button) return std::nullopt;
    const Vector3 p = Camera::main().WorldToScreenPoint(ScenePointOf(button->entity()));
    for (const Entity* o = UI::Raycast(p); o; o = o->parent())
        if (o == button->entity()) return p;
    return std::nullopt;
}

}  // namespace

bool AutoplayBot::TapLessonButton() {
    Help* lesson = Help::Running();
    Entity* page = lesson ? lesson->current.get() : nullptr;
    if (!page || !page->activeInHierarchy()) return false;
    std::vector<UIButton*> buttons;
    page->GetComponentsInChildren(buttons);
    // A labelled button (next, skip, got it); the page's dim takes touches too but says nothing.
    for (UIButton* b : buttons)
        if (b->interactable && b->entity()->activeInHierarchy() && b->entity()->GetComponentInChildren<UIText>()) {
            taps_.push_back(Camera::main().WorldToScreenPoint(ScenePointOf(b->entity())));
            RunTaps();
            return true;
        }
    return false;
}

namespace {

const BOOSTER_TYPE kKinds[] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER,
                               BOOSTER_TYPE::RAINBOW_BREAKER, BOOSTER_TYPE::OVEN_BREAKER};

UIButton* ButtonOf(Booster& bar, size_t k) {
    UIButton* buttons[] = {bar.singleBooster.get(), bar.rowBooster.get(), bar.columnBooster.get(),
                           bar.rainbowBooster.get(), bar.ovenBooster.get()};
    return buttons[k];
}

// The pieces a booster will take: a plain cookie for the rainbow, anything movable for the oven,
// anything but a collectible for the rest. The oven's first choice is not a second one.
std::vector<Item*> PiecesFor(const Board& board, BOOSTER_TYPE kind) {
    std::vector<Item*> pieces;
    const Item* chosen = board.ovenTouchItem.get();
    for (const auto& h : board.GetListItems()) {
        Item* p = h.get();
        if (!p || p->destroying || p->dropping || (kind == BOOSTER_TYPE::OVEN_BREAKER && p == chosen)) continue;
        bool fits = kind == BOOSTER_TYPE::RAINBOW_BREAKER ? p->IsCookie()
                    : kind == BOOSTER_TYPE::OVEN_BREAKER  ? p->Movable()
                                                          : !p->IsCollectible();
        if (fits) pieces.push_back(p);
    }
    return pieces;
}

}  // namespace

void AutoplayBot::QueuePieceTaps(std::vector<Item*> pieces, size_t wanted) {
    for (size_t n = 0; n < wanted; ++n) {
        size_t pick = static_cast<size_t>(random_.Range(0, static_cast<int>(pieces.size())));
        taps_.push_back(Camera::main().WorldToScreenPoint(pieces[pick]->entity()->position()));
        pieces.erase(pieces.begin() + static_cast<long>(pick));
    }
}

bool AutoplayBot::TryBooster(Board& board) {
    Booster* bar = Booster::instance.get();
    GameData* data = GameData::instance.get();
    if (!bar || !data || boosterEvery < 1) return false;
    if (board.booster != BOOSTER_TYPE::NONE || random_.Range(0, boosterEvery) != 0) return false;

    std::vector<size_t> usable;
    for (size_t k = 0; k < 5; ++k) {
        UIButton* button = ButtonOf(*bar, k);
        if (button && button->entity()->activeInHierarchy() && button->interactable && Booster::Stock(kKinds[k]) > 0)
            usable.push_back(k);
    }
    if (usable.empty()) return false;
    size_t k = usable[static_cast<size_t>(random_.Range(0, static_cast<int>(usable.size())))];

    std::vector<Item*> pieces = PiecesFor(board, kKinds[k]);
    const size_t wanted = kKinds[k] == BOOSTER_TYPE::OVEN_BREAKER ? 2 : 1;
    if (pieces.size() < wanted) return false;
    // A button the tap would not reach leaves the booster unarmed, and the piece taps meant for
    // it would then choose a piece for tap-then-tap instead.
    const std::optional<Vector3> button = ReachablePointOf(ButtonOf(*bar, k));
    if (!button) return false;

    taps_.push_back(*button);
    QueuePieceTaps(std::move(pieces), wanted);
    RunTaps();
    return true;
}

bool AutoplayBot::FinishArmedBooster(Board& board) {
    if (board.booster == BOOSTER_TYPE::NONE) {
        armedRetries_ = 0;
        return false;
    }
    // A booster is armed while the board waits and no tap of ours is on its way: the taps that
    // were to finish it fell while the board was busy (a reshuffle that began as the button was
    // pressed), or someone else armed it. Every touch now goes to the booster, so a swap would
    // only feed it pieces by chance; the bot taps what the booster still needs instead, and puts
    // it back with its own button when it cannot.
    const BOOSTER_TYPE kind = board.booster;
    const size_t wanted = kind == BOOSTER_TYPE::OVEN_BREAKER && !board.ovenTouchItem ? 2 : 1;
    std::vector<Item*> pieces = PiecesFor(board, kind);
    Booster* bar = Booster::instance.get();
    size_t k = 0;
    while (k < 5 && kKinds[k] != kind) ++k;
    UIButton* button = bar && k < 5 ? ButtonOf(*bar, k) : nullptr;
    if (pieces.size() >= wanted && ++armedRetries_ <= 3) {
        QueuePieceTaps(std::move(pieces), wanted);
    } else if (button && button->entity()->activeInHierarchy() && button->interactable) {
        const std::optional<Vector3> p = ReachablePointOf(button);
        if (!p) return false;
        taps_.push_back(*p);
        armedRetries_ = 0;
    } else {
        return false;
    }
    RunTaps();
    return true;
}
