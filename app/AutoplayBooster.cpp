// The bots' taps: now and then an idle turn taps a booster button with stock left and then the
// piece (or, for the oven, the two pieces) it works on, the way a finger does; and a tutorial
// page with a button is tapped on.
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

void GiveBotBoosters(int amount) {
    GameData* data = GameData::instance.get();
    if (!data) return;
    const BOOSTER_TYPE kinds[] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER,
                                  BOOSTER_TYPE::RAINBOW_BREAKER, BOOSTER_TYPE::OVEN_BREAKER};
    int* stocks[] = {&data->singleBreaker, &data->rowBreaker, &data->columnBreaker, &data->rainbowBreaker,
                     &data->ovenBreaker};
    for (size_t k = 0; k < 5; ++k) {
        if (*stocks[k] < amount) *stocks[k] = amount;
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

bool AutoplayBot::TapLessonButton() {
    Help* lesson = Help::Running();
    GameObject* page = lesson ? lesson->current.get() : nullptr;
    if (!page || !page->activeInHierarchy()) return false;
    std::vector<UIButton*> buttons;
    page->GetComponentsInChildren(buttons);
    // A labelled button (next, skip, got it); the page's dim takes touches too but says nothing.
    for (UIButton* b : buttons)
        if (b->interactable && b->gameObject()->activeInHierarchy() && b->gameObject()->GetComponentInChildren<UIText>()) {
            taps_.push_back(Camera::main().WorldToScreenPoint(ScenePointOf(b->gameObject())));
            RunTaps();
            return true;
        }
    return false;
}

bool AutoplayBot::TryBooster(Board& board) {
    Booster* bar = Booster::instance.get();
    GameData* data = GameData::instance.get();
    if (!bar || !data || boosterEvery < 1) return false;
    const BOOSTER_TYPE kinds[] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER,
                                  BOOSTER_TYPE::RAINBOW_BREAKER, BOOSTER_TYPE::OVEN_BREAKER};
    if (board.booster != BOOSTER_TYPE::NONE || random_.Range(0, boosterEvery) != 0) return false;

    UIButton* buttons[] = {bar->singleBooster.get(), bar->rowBooster.get(), bar->columnBooster.get(),
                           bar->rainbowBooster.get(), bar->ovenBooster.get()};
    std::vector<size_t> usable;
    for (size_t k = 0; k < 5; ++k)
        if (buttons[k] && buttons[k]->gameObject()->activeInHierarchy() && buttons[k]->interactable &&
            Booster::Stock(kinds[k]) > 0)
            usable.push_back(k);
    if (usable.empty()) return false;
    size_t k = usable[static_cast<size_t>(random_.Range(0, static_cast<int>(usable.size())))];

    // The pieces the booster will take: a plain cookie for the rainbow, anything movable for the
    // oven, anything but a collectible for the rest.
    std::vector<Item*> pieces;
    for (const auto& h : board.GetListItems()) {
        Item* p = h.get();
        if (!p || p->destroying || p->dropping) continue;
        bool fits = kinds[k] == BOOSTER_TYPE::RAINBOW_BREAKER ? p->IsCookie()
                    : kinds[k] == BOOSTER_TYPE::OVEN_BREAKER  ? p->Movable()
                                                              : !p->IsCollectible();
        if (fits) pieces.push_back(p);
    }
    const size_t wanted = kinds[k] == BOOSTER_TYPE::OVEN_BREAKER ? 2 : 1;
    if (pieces.size() < wanted) return false;

    taps_.push_back(Camera::main().WorldToScreenPoint(ScenePointOf(buttons[k]->gameObject())));
    for (size_t n = 0; n < wanted; ++n) {
        size_t pick = static_cast<size_t>(random_.Range(0, static_cast<int>(pieces.size())));
        taps_.push_back(Camera::main().WorldToScreenPoint(pieces[pick]->gameObject()->position()));
        pieces.erase(pieces.begin() + static_cast<long>(pick));
    }
    RunTaps();
    return true;
}
