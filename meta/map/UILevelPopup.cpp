/*
 * Fills the level start dialog from the loaded level, the save and the settings, and turns its
 * buttons into a level start. Awake finds the parts by child path, Start writes their contents,
 * Update keeps the no-lives line current, and button presses arrive as action strings through
 * InvokeAction. Booster choices are flags in Configure, not in the dialog. The slot order 0, 1, 2
 * is shared by Stock, Choice, UnlockLevel and the arrays that Awake fills, so a change to one must
 * be made in the others.
 */
#include "meta/map/UILevelPopup.h"

#include "engine/Localization.h"
#include "match3/Booster.h"
#include "match3/LevelLoader.h"
#include "meta/Help.h"
#include "meta/map/MapScene.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "ui/Transition.h"
#include "progress/Configure.h"
#include "progress/GameData.h"
#include "progress/Life.h"

using namespace engine;

namespace {
// Searches below the named child, so the path may lead to a container with the text inside it.
// Null when there is no such child; the users of these handles test for that.
UIText* TextAt(Entity* root, const std::string& path) {
    Entity* o = root->FindChild(path);
    return o ? o->GetComponentInChildren<UIText>() : nullptr;
}
void SetActive(const Handle<Entity>& o, bool on) {
    if (Entity* g = o.get()) g->SetActive(on);
}
// Slots count from 0 here, and any value other than 0 or 1 means the bomb breaker. Without a save
// the stock is 0.
int Stock(int slot) {
    const GameData* d = GameData::instance.get();
    if (!d) return 0;
    return slot == 0 ? d->GetBeginFiveMoves() : slot == 1 ? d->GetBeginRainbow() : d->GetBeginBombBreaker();
}
// Points straight into Configure, so writing through the result changes the shared flag. Null
// without a Configure.
bool* Choice(int slot) {
    Configure* c = Configure::instance.get();
    if (!c) return nullptr;
    return slot == 0 ? &c->beginFiveMoves : slot == 1 ? &c->beginRainbow : &c->beginBombBreaker;
}
int UnlockLevel(int slot) {
    const Configure* c = Configure::instance.get();
    if (!c) return 0;
    return slot == 0 ? c->beginFiveMovesLevel : slot == 1 ? c->beginRainbowLevel : c->beginBombBreakerLevel;
}
}  // namespace

void UILevelPopup::Awake() {
    Entity* self = entity();
    levelText = TextAt(self, "Ribbon/Title");
    targetText = TextAt(self, "Target");
    BonusCoin = TextAt(self, "BonusLine/Bonus");
    ScorePass = TextAt(self, "ScorePass");
    noLives = TextAt(self, "NoLives");
    star1 = self->FindChild("Stars/Star1");
    star2 = self->FindChild("Stars/Star2");
    star3 = self->FindChild("Stars/Star3");
    if (Entity* o = self->FindChild("Cake")) cake = o->GetComponent<UIImage>();
    FBLeaderboard = self->FindChild("Leaderboard");
    transition = self->GetComponent<SceneTransition>();
    // The arrays count from 0 but the child names from 1: index 0 belongs to "Slot1/" and
    // "Openers/Booster1".
    for (int i = 0; i < 3; ++i) {
        const std::string slot = "Slot" + std::to_string(i + 1) + "/";
        tick[i] = self->FindChild(slot + "Tick");
        add[i] = self->FindChild(slot + "Add");
        booster[i] = self->FindChild(slot + "Booster");
        locked[i] = self->FindChild(slot + "Locked");
        number[i] = TextAt(self, slot + "Badge/Number");
        lockedText[i] = TextAt(self, slot + "Locked/Text");
        if (Entity* o = self->FindChild("Openers/Booster" + std::to_string(i + 1)))
            beginBoosterPopup[i] = o->GetComponent<PopupOpener>();
    }
}

void UILevelPopup::Start() {
    const LevelLoader* loader = LevelLoader::instance.get();
    const int level = loader ? loader->level : 0;
    if (UIText* t = levelText.get()) t->text = Tr("关卡 ") + Num(level);
    // Drops choices left over from an earlier dialog, in step with the ticks that are hidden
    // below.
    for (int i = 0; i < 3; ++i)
        if (bool* choice = Choice(i)) *choice = false;

    // The stars add up: a best of 2 shows the first two and hides the third.
    const int best = GameData::instance ? GameData::instance->GetLevelStar(level) : 0;
    SetActive(star1, best >= 1);
    SetActive(star2, best >= 2);
    SetActive(star3, best >= 3);

    if (UIImage* c = cake.get()) {
        // Cake 3 gives "cake_3_4"; a cake below 1, or no loader, falls back to "cake_1_4".
        const int n = loader ? loader->cake : 0;
        c->SetSprite(Configure::Cake(n >= 1 ? "cake_" + std::to_string(n) + "_4" : "cake_1_4"));
    }
    if (UIText* t = targetText.get()) t->text = loader ? Localization::TranslatePhrases(loader->targetText) : "";

    // A lesson never sends the player to the shop: the level that brings in a pre-level booster
    // gives one to try when the stock is empty.
    const BOOSTER_TYPE kinds[] = {BOOSTER_TYPE::BEGIN_FIVE_MOVES, BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER,
                                  BOOSTER_TYPE::BEGIN_BOMB_BREAKER};
    // Must run before the loop below reads the stock, so that the gift already shows as 1 and the
    // add button stays hidden. Only the exact unlock level counts, and only until it is finished,
    // so replaying it gives nothing. The kinds array follows the slot order.
    if (GameData::instance && !GameData::instance->HasFinished(level))
        for (int i = 0; i < 3; ++i)
            if (level == UnlockLevel(i) && Stock(i) < 1) Booster::SaveStock(kinds[i], 1);

    for (int i = 0; i < 3; ++i) {
        const int stock = Stock(i), unlock = UnlockLevel(i);
        // With an unlock level of 12, level 11 shows the lock and level 12 the booster.
        // BeginBoosterClick relies on this flag later to ignore locked slots.
        avaialbe[i] = level >= unlock;
        SetActive(tick[i], false);
        if (avaialbe[i]) {
            if (UIText* t = number[i].get()) t->text = stock < 1 ? "0" : Num(stock);
            SetActive(add[i], stock < 1);
            SetActive(locked[i], false);
        } else {
            if (UIText* t = number[i].get()) {
                t->text = "0";
                // Hides the number's parent, which takes the whole badge away and not just its
                // text.
                if (Entity* badge = t->entity()->parent()) badge->SetActive(false);
            }
            SetActive(add[i], false);
            SetActive(booster[i], false);
            SetActive(locked[i], true);
            if (UIText* t = lockedText[i].get()) {
                std::string text(1, '\n');
                text += FormatPlaceholders(Tr("{0} 关"), {Num(unlock)});
                t->text = text;
            }
        }
    }
    const Configure* settings = Configure::instance.get();
    if (settings && !settings->FBLeaderboard) SetActive(FBLeaderboard, false);
    if (UIText* t = BonusCoin.get()) t->text = Num(settings ? settings->bonus1Star : 0);
    // Run once here so that the no-lives line is right as soon as the dialog is filled.
    Update();
}

void UILevelPopup::Update() {
    UIText* t = noLives.get();
    const Configure* c = Configure::instance.get();
    if (!t || !c) return;
    // Said before the play button is pressed: starting takes a life, and there is none.
    const bool none = c->life <= 0;
    // The active state is touched only when it changes, but the text is written on each run so
    // that the countdown moves.
    if (t->entity()->activeSelf() != none) t->entity()->SetActive(none);
    if (none) t->text = FormatPlaceholders(Tr("没有生命了，{0} 后恢复一条"), {LifeCountdownText(*c)});
}

// Slots count from 1 here: 2 means index 1. The range test has to come before the array access,
// and a locked slot returns before the click sound.
void UILevelPopup::BeginBoosterClick(int which) {
    if (which < 1 || which > 3 || !avaialbe[static_cast<size_t>(which - 1)]) return;
    const size_t i = static_cast<size_t>(which - 1);
    const int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    // Comes before the stock check, so a help at step 1 is dismissed even when the click only
    // leads to the buy dialog.
    if (Help* help = Help::instance.get(); help && (level == 10 || level == 20 || level == 23) && help->step == 1)
        help->SelfDisactive();
    ButtonClickAudio();
    if (Stock(static_cast<int>(i)) < 1) {
        if (PopupOpener* o = beginBoosterPopup[i].get()) o->OpenPopup();
        return;
    }
    bool* choice = Choice(static_cast<int>(i));
    if (!choice) return;
    *choice = !*choice;
    SetActive(tick[i], *choice);
    // Tick and number take turns: a chosen booster shows the tick, and choosing it again brings
    // the number back.
    if (UIText* t = number[i].get()) t->entity()->SetActive(!*choice);
}

// Ends in an ordinary click, which toggles. While the stock was empty, clicks went to the buy
// dialog and the choice stayed false, so after the purchase this click turns it on.
void UILevelPopup::BoosterBought(int which) {
    if (which < 1 || which > 3) return;
    const size_t i = static_cast<size_t>(which - 1);
    if (UIText* t = number[i].get()) t->text = Num(Stock(static_cast<int>(i)));
    SetActive(add[i], false);
    BeginBoosterClick(which);
}

// starting_ is set only once a life is there to take, so a press without lives can be repeated
// after a refill.
void UILevelPopup::PlayButtonClick() {
    ButtonClickAudio();
    if (starting_) return;
    Configure* c = Configure::instance.get();
    if (c && c->life > 0) {
        starting_ = true;
        // A running Life does the counting itself; without one the count is lowered and saved
        // here, so that the life is taken exactly once either way.
        if (Life* lives = Life::Running()) {
            lives->ReduceLife(1);
        } else {
            --c->life;
            c->SaveLifeInfo();
        }
        if (SceneTransition* t = transition.get()) t->PerformTransition();
        return;
    }
    // Either dialog already being open, found by its instance name, keeps a second one from being
    // stacked on it.
    if (Find("LifePopup(Clone)") || Find("ShopPopupMap(Clone)")) return;
    if (MapScene* map = MapScene::instance.get())
        if (PopupOpener* o = map->lifePopup.get()) o->OpenPopup();
}

void UILevelPopup::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

// The slot number is the last character: "BeginBoosterClick2" has 18 characters and the one at
// index 17 gives 2. Another character falls outside 1 to 3, which the handlers ignore, though the
// action still counts as handled.
bool UILevelPopup::InvokeAction(const std::string& action) {
    if (action == "PlayButtonClick") PlayButtonClick();
    else if (action == "ButtonClickAudio") ButtonClickAudio();
    else if (action.rfind("BeginBoosterClick", 0) == 0 && action.size() == 18) BeginBoosterClick(action[17] - '0');
    else if (action.rfind("BoosterBought", 0) == 0 && action.size() == 14) BoosterBought(action[13] - '0');
    else return false;
    return true;
}
