/*
 * Runs the map screen: it places the scrolled content, shows coins and stars, and opens the
 * dialogs. Scene data gives object paths, which Awake turns into handles; Start then settles a
 * pending prize, refreshes the level buttons and scrolls to the level last loaded or else the
 * current one. Update handles the pointer to the current level and the back key. Configure's
 * autoPopup asks for a start dialog, and LevelLoader carries the chosen level to it.
 */
#include "meta/map/MapScene.h"

#include <algorithm>

#include "match3/Board.h"
#include "bridge/utils/SdkCallPoints.h"
#include "engine/Localization.h"
#include "match3/LevelLoader.h"
#include "meta/Help.h"
#include "meta/PrizeJournal.h"
#include "meta/map/MapPath.h"
#include "meta/map/UILevel.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

Handle<MapScene> MapScene::instance;

namespace {

// The pointer is the first child of the Help object; the Help object itself stays active.
void HideMapPointer() {
    if (Entity* help = Find("Help"); help && !help->children().empty()) help->children()[0]->SetActive(false);
}
}  // namespace

void MapScene::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    // Only the paths are kept here; the objects are looked up in Awake. Entries that are missing
    // or not strings are skipped.
    for (const char* link : {"coinText", "starText", "foundTarget", "levels", "scrollContent", "levelPopup", "shopPopup",
                             "lifePopup", "dailyRewardsPopup", "luckySpinPopup", "packagePopup", "settings"})
        if (auto it = f.find(link); it != f.end() && it->is_string()) links_.emplace_back(link, it->get<std::string>());
}

void MapScene::ResolveLinks() {
    for (const auto& [field, path] : links_) {
        Entity* o = FindPath(path);
        if (!o) {
            Log::Info("MapScene: ", field, " names \"", path, "\", which is not in the scene");
            continue;
        }
        // Labels may sit on a child of the named object, but a dialog's PopupOpener must be on the
        // object itself. A missing component leaves the handle empty, and its users check for
        // that.
        if (field == "coinText") coinText = o->GetComponentInChildren<UIText>();
        else if (field == "starText") starText = o->GetComponentInChildren<UIText>();
        else if (field == "foundTarget") foundTarget = o;
        else if (field == "levels") levels = o;
        else if (field == "scrollContent") scrollContent = o;
        else if (field == "levelPopup") levelPopup = o->GetComponent<PopupOpener>();
        else if (field == "shopPopup") shopPopup = o->GetComponent<PopupOpener>();
        else if (field == "lifePopup") lifePopup = o->GetComponent<PopupOpener>();
        else if (field == "dailyRewardsPopup") dailyRewardsPopup = o->GetComponent<PopupOpener>();
        else if (field == "luckySpinPopup") luckySpinPopup = o->GetComponent<PopupOpener>();
        else if (field == "packagePopup") packagePopup = o->GetComponent<PopupOpener>();
        else if (field == "settings") settings = o->GetComponent<PopupOpener>();
    }
}

void MapScene::Awake() {
    instance = this;
    ResolveLinks();
}

void MapScene::OnDestroy() {
    // Another MapScene may have taken over the instance by now; its handle must not be cleared.
    if (instance.get() == this) instance.reset();
}

void MapScene::Start() {
    // The visible height in reference units (on a 9:16 screen, height / width x 720); the map's
    // viewport starts at the bottom of the screen whatever its shape.
    canvasHeight = static_cast<float>(Screen::height()) / Canvas::Scale();
    if (Entity* content = scrollContent.get())
        if (Entity* viewport = content->parent(); viewport && viewport->GetComponent<UIRect>()) {
            // The canvas has its origin in the middle, so half the height down is the bottom edge.
            viewport->localPosition.y = -canvasHeight * 0.5f;
            viewport->GetComponent<UIRect>()->size.y = canvasHeight;
        }
    // Settled before the coin label is drawn, so the label counts coins booked here.
    PrizeJournal::Settle();  // a prize a stopped run was writing
    UpdateCoinAmountLabel();
    Configure* c = Configure::instance.get();
    if (c && c->autoPopup > 0) {
        // After the last level there is no next one to offer: the request is spent all the same.
        if (c->autoPopup <= c->maxLevel) StartRoutine(AutoPopup(), "AutoPopup");
        else c->autoPopup = 0;
    }

    const GameData* data = GameData::instance.get();
    const int opened = data ? data->GetOpendedLevel() : 1;
    int stars = 0;
    // Each opened level is worth up to three stars: with 12 levels open the label reads out of 36.
    for (int n = 1; n <= opened; ++n) stars += data ? data->GetLevelStar(n) : 0;
    if (UIText* t = starText.get()) t->text = Num(stars) + "/" + Num(3 * opened);

    // The buttons know their state before the first scroll looks for the current one.
    if (Entity* container = levels.get()) {
        std::vector<UILevel*> buttons;
        container->GetComponentsInChildren(buttons);
        for (UILevel* b : buttons) b->Refresh();
    }
    Vector3 at = TargetPosition();
    const LevelLoader* loader = LevelLoader::instance.get();
    // A level that was loaded before wins over the current one. Its number is used as a child
    // index, so it must be below the child count.
    if (loader && loader->level != 0 && levels)
        if (loader->level < static_cast<int>(levels->children().size()))
            at = levels->children()[static_cast<size_t>(loader->level)]->localPosition;
    if (Entity* content = scrollContent.get())
        content->localPosition = {0, std::clamp(canvasHeight * 0.5f - at.y, LowestOffset(), 0.0f), 0};
}

float MapScene::LowestOffset() const {
    const Entity* content = scrollContent.get();
    const auto* rect = content ? content->GetComponent<UIRect>() : nullptr;
    // Content 15850 high on a 1280 canvas can go down to -14570. Content shorter than the screen
    // gives 0, which keeps the lower bound of the callers' clamps from passing the upper one.
    // Without a rect there is in effect no lower limit.
    return rect ? std::min(0.0f, canvasHeight - rect->size.y) : -1e9f;
}

void MapScene::Update() {
    Entity* content = scrollContent.get();
    if (Entity* found = foundTarget.get(); found && content) {
        // y0 is the offset that would put the current level at mid-screen.
        const float y0 = canvasHeight * 0.5f - TargetPosition().y;
        const float c = content->localPosition.y;
        // The level stands canvasHeight / 2 + (c - y0) above the bottom edge. On a 1280 canvas it
        // counts as in view between 200 and 1030, so one close to an edge still gets the pointer.
        const bool inView = y0 - canvasHeight * 0.5f + 200 < c && c < y0 + canvasHeight * 0.5f - 250;
        found->SetActive(!inView);
        if (!inView) found->localScale = {1, 1, 1};
    }
    if (!Input::GetBackKeyDown()) return;
    // The dialog on top goes first (the lives dialog over the start dialog before it), so the back
    // key never leaves from under one.
    if (Popup* top = Popup::Top()) {
        // Closing the start dialog must also take away the help pointer, which AutoPopup or a
        // level button may have put above it.
        if (top->entity()->name == "LevelPopup(Clone)") {
            top->Close();
            HideMapPointer();
        } else {
            top->Back();
        }
    } else {
        Korvane::Utils::SdkCallPoints::Sink().Exit(nullptr, nullptr);
    }
}

void MapScene::UpdateCoinAmountLabel() {
    if (UIText* t = coinText.get())
        t->text = Num(GameData::instance ? GameData::instance->GetPlayerCoin() : 0);
}

Vector3 MapScene::TargetPosition() const {
    const Entity* container = levels.get();
    if (!container) return {};
    // Children without a UILevel, such as the start of the road, are passed over. With no CURRENT
    // level the zero result makes the callers scroll to the bottom of the map.
    for (const Entity* child : container->children())
        if (const auto* b = child->GetComponent<UILevel>(); b && b->status == MAP_LEVEL_STATUS::CURRENT)
            return child->localPosition;
    return {};
}

void MapScene::ScrollContent(Vector3 target) {
    // Two scrolls at once would both write the position. MapScroll stops this routine by the same
    // name when the player takes over.
    StopRoutine("ScrollContent");
    StartRoutine(Scroll(target), "ScrollContent");
}

Routine MapScene::Scroll(Vector3 target) {
    if (target.y > 0) target.y = 0;
    // LowestOffset is never above 0, so the two limits cannot conflict.
    target.y = std::max(target.y, LowestOffset());
    Entity* content = scrollContent.get();
    if (!content) co_return;
    const Vector3 from = content->localPosition;
    const float step = Time::fixedStepSeconds;
    // The content may be destroyed while the routine waits, so the handle is asked again after
    // each wait instead of keeping the raw pointer.
    Handle<Entity> moving(content);
    for (float t = step;; t += step) {
        Entity* o = moving.get();
        if (!o) co_return;
        // t grows by one fixed step per round and is capped at 1, so the move is linear and does
        // not overshoot.
        o->localPosition = Vector3::Lerp(from, target, std::min(t, 1.0f));
        co_await FixedStep();
        if (t > 1) {
            if (Entity* done = moving.get()) done->localPosition = target;
            co_return;
        }
    }
}

// Offers the next level without a click, by the same steps as UILevel::LevelClick: choose, load,
// check, open, then show the help.
Routine MapScene::AutoPopup() {
    co_await Wait{0.5f};
    Configure* c = Configure::instance.get();
    LevelLoader* loader = LevelLoader::instance.get();
    if (!c || !loader) co_return;
    loader->level = c->autoPopup;
    // Spent before loading, so a level that fails to load is not offered again on the next visit.
    c->autoPopup = 0;
    if (!loader->LoadLevel(false)) co_return;  // logged; no dialog for a level that cannot be read
    // The check follows a successful load, since it judges the level just read.
    if (std::string why; !Board::CanPlayLevel(why)) {
        loader->lastError = why;
        Log::Info("level ", loader->level, " cannot be played: ", why);
        co_return;
    }
    if (PopupOpener* o = levelPopup.get()) o->OpenPopup();
    co_await Wait{0.5f};
    if (Help* help = Help::instance.get()) {
        help->help = true;
        help->entity()->SetAsLastSibling();  // the pointer shows above the start dialog
        help->ShowOnMap();
    }
}

void MapScene::OpenUnlessOpen(const Handle<PopupOpener>& opener, const char* what,
                              std::initializer_list<const char*> blockers) {
    // One blocker that is found is enough to stop the opening; the click is then dropped without a
    // log line.
    for (const char* name : blockers)
        if (Find(name)) return;
    PopupOpener* o = opener.get();
    if (!o || !o->OpenPopup()) Log::Info("MapScene: the ", what, " dialog is not there yet");
}

// The lives dialog calls this too when coins are short, so that dialog is not among the blockers.
void MapScene::CoinButtonClick() { OpenUnlessOpen(shopPopup, "coin shop", {"ShopPopupMap(Clone)"}); }
void MapScene::LifeButtonClick() {
    OpenUnlessOpen(lifePopup, "lives", {"LifePopup(Clone)", "ShopPopupMap(Clone)"});
}
void MapScene::DailyRewardsButtonClick() {
    OpenUnlessOpen(dailyRewardsPopup, "daily rewards", {"DailyRewardsPopup(Clone)"});
}
void MapScene::LuckySpinButtonClick() { OpenUnlessOpen(luckySpinPopup, "lucky spin", {"LuckySpinPopup(Clone)"}); }
void MapScene::PackageButtonClick() { OpenUnlessOpen(packagePopup, "package", {"PackagePopup(Clone)"}); }
void MapScene::SettingButtonClick() { OpenUnlessOpen(settings, "settings", {"SettingMapScene(Clone)"}); }

void MapScene::FoundTargetButtonClick() {
    ButtonClickAudio();
    // The same offset as y0 in Update, so the pointer hides once the scroll gets there. Level 1 at
    // y 240 would ask for +400; Scroll cuts that to 0, where 240 is still inside the visible band.
    ScrollContent({0, canvasHeight * 0.5f - TargetPosition().y, 0});
}

void MapScene::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

bool MapScene::InvokeAction(const std::string& action) {
    // Reached by name from outside too: the lives dialog asks for this after a purchase.
    if (action == "UpdateCoinAmountLabel") UpdateCoinAmountLabel();
    else if (action == "CoinButtonClick") CoinButtonClick();
    else if (action == "LifeButtonClick") LifeButtonClick();
    else if (action == "DailyRewardsButtonClick") DailyRewardsButtonClick();
    else if (action == "LuckySpinButtonClick") LuckySpinButtonClick();
    else if (action == "PackageButtonClick") PackageButtonClick();
    else if (action == "SettingButtonClick") SettingButtonClick();
    else if (action == "FoundTargetButtonClick") FoundTargetButtonClick();
    else if (action == "ButtonClickAudio") ButtonClickAudio();
    else if (action == "InviteFriendClick") InviteFriendClick();
    else if (action == "RequestFriendClick") RequestFriendClick();
    else return false;
    return true;
}
