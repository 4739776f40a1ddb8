/*
 * Carries out the player's choice after a lost level. Deserialize may replace the child paths that
 * Awake then uses, Start writes prices and balance, and the click handlers do the rest. Exit,
 * replay and skip end in GoToMap, while a paid continue puts the board back into play and closes
 * the dialog. Spend comes before any effect of a paid choice, and chosen_ is set only after it
 * succeeds, so a refused payment leaves the buttons working.
 */
#include "meta/results/UILosePopup.h"

#include "engine/Localization.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"
#include "match3/UITop.h"
#include "meta/results/ResultDialog.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "ui/Transition.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;
using ResultDialog::CurrentLevel;
using ResultDialog::SceneBoard;
using ResultDialog::SetText;

namespace {
// Same order as paths_, since ReadPaths pairs them by index and Awake reads the paths by position.
const char* const kFields[3] = {"keepCost", "skipCost", "coinText"};
// A paid continue always gives exactly this many moves, whatever the level or the booster gives.
constexpr int kKeepPlayingMoves = 5;

void Click() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}
void Pay() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->CoinPayAudio();
}
int Coins() {
    const GameData* data = GameData::instance.get();
    return data ? data->GetPlayerCoin() : 0;
}
// Takes `cost` coins; false (and nothing taken) when the balance is short.
bool Spend(int cost) {
    GameData* data = GameData::instance.get();
    // A balance equal to the price is enough: 60 coins pay a cost of 60 and leave 0. Without a
    // save even a price of 0 is refused.
    if (!data || data->GetPlayerCoin() < cost) return false;
    Pay();
    data->SavePlayerCoin(data->GetPlayerCoin() - cost);
    return true;
}
}  // namespace

void UILosePopup::Deserialize(const Json& fields) {
    ResultDialog::ReadPaths(fields, kFields, paths_);
}

void UILosePopup::Awake() {
    Entity* self = entity();
    auto text = [self](const std::string& path) -> UIText* {
        Entity* o = self->FindChild(path);
        return o ? o->GetComponent<UIText>() : nullptr;
    };
    keepCost = text(paths_[0]);
    skipCost = text(paths_[1]);
    coinText = text(paths_[2]);
    // A handle that is already set is kept; the component on the dialog itself is only the
    // fallback.
    if (!toMap) toMap = self->GetComponent<SceneTransition>();
    if (!shopPopup) shopPopup = self->GetComponent<PopupOpener>();
}

void UILosePopup::Start() {
    const Configure* settings = Configure::instance.get();
    UpdateCoinText();
    SetText(keepCost, Num(settings ? settings->keepPlayingCost : 0));
    SetText(skipCost, Num(settings ? settings->skipLevelCost : 0));
}

void UILosePopup::Update() {
    // Compares with the last balance shown, so the label is rewritten only when the coins change.
    if (Coins() != shownCoins_) UpdateCoinText();
}

void UILosePopup::UpdateCoinText() {
    shownCoins_ = Coins();
    SetText(coinText, Num(shownCoins_));
}

// True only if the shop really opened. Both callers return right after it, so the purchase has to
// be followed by a new press.
bool UILosePopup::OpenShop() {
    PopupOpener* shop = shopPopup.get();
    if (shop && shop->OpenPopup()) return true;
    Log::Info("the coin shop of the play scene cannot be opened; nothing was charged");
    return false;
}

// The shared way out for exit, replay and skip. chosen_ is set first, so further presses are
// ignored while the transition runs.
void UILosePopup::GoToMap() {
    chosen_ = true;
    // The advertisement of the level's end comes now that the offer was seen and answered.
    if (Board* board = SceneBoard()) board->ShowAds();
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

void UILosePopup::ExitButtonClick() {
    if (chosen_) return;
    Click();
    // A level left this way counts as lost: the life it took stays spent.
    GoToMap();
}

void UILosePopup::ReplayButtonClick() {
    if (chosen_) return;
    Click();
    // Asks the map to open this same level's start dialog: level 7 stays 7, whereas a skip stores
    // 8.
    if (Configure* settings = Configure::instance.get()) settings->autoPopup = CurrentLevel();
    GoToMap();
}

void UILosePopup::SkipButtonClick() {
    if (chosen_) return;
    Click();
    const Configure* settings = Configure::instance.get();
    // Has to live until the function returns, so that it spans both Spend and SaveLevelInfo.
    GameData::SaveOnce oneWrite(GameData::instance.get());  // the price and the level's record together
    if (!Spend(settings ? settings->skipLevelCost : 0)) {
        OpenShop();
        return;
    }
    if (Board* board = SceneBoard()) board->SaveLevelInfo();
    if (Configure* c = Configure::instance.get()) c->autoPopup = CurrentLevel() + 1;
    GoToMap();
}

void UILosePopup::KeepButtonClick() {
    if (chosen_) return;
    Click();
    const Configure* settings = Configure::instance.get();
    if (!Spend(settings ? settings->keepPlayingCost : 0)) {
        OpenShop();
        return;
    }
    // This path does not pass through GoToMap, so it must block further presses itself.
    chosen_ = true;
    if (Board* board = SceneBoard()) {
        board->moveLeft = kKeepPlayingMoves;
        if (UITop* top = board->UITop.get()) top->Set5Moves();
        board->checkHintCall = 0;
        board->state = GAME_STATE::WAITING_USER_SWAP;
        // The level is open again until these moves decide it.
        board->result = Board::LevelResult::PLAYING;
        // Called last, when the moves, state and result already describe a level in play.
        board->Hint();
    }
    // Found by its instance name, so renaming the dialog's template would leave it open over the
    // running board.
    if (Entity* dialog = Find("LosePopup(Clone)"))
        if (auto* popup = dialog->GetComponent<Popup>()) popup->Close();
}

bool UILosePopup::InvokeAction(const std::string& action) {
    if (action == "ExitButtonClick") ExitButtonClick();
    else if (action == "ReplayButtonClick") ReplayButtonClick();
    else if (action == "SkipButtonClick") SkipButtonClick();
    else if (action == "KeepButtonClick") KeepButtonClick();
    else if (action == "UpdateCoinText") UpdateCoinText();
    else return false;
    return true;
}
