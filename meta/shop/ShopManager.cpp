/*
 * Pays out the shop's free coins and brings the balance on screen up to date afterwards. Button
 * presses arrive by name through InvokeAction; the video's coins come later, through a static
 * callback that looks the shop up again. Which dialog is open is decided by the popup component
 * found on the shop's own entity. The login coins depend on a stored preference, which the map
 * dialog reads too.
 */
#include "meta/shop/ShopManager.h"

#include "bridge/utils/AdsCallPoints.h"
#include "bridge/utils/ToastCallPoint.h"
#include "engine/Localization.h"
#include "meta/Coins.h"
#include "meta/PrizeJournal.h"
#include "meta/shop/UIShopPopup.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

bool ShopManager::applicationIsQuitting_ = false;
const char* const ShopManager::kLoginCoinsGiven = "login_coins_given";

// Takes the first live shop among all objects. A shop created here has no popup component on its
// entity, so its label refresh reaches only the map's display. Callers must expect null once the
// quit flag is set.
ShopManager* ShopManager::Instance() {
    if (applicationIsQuitting_) {
        Log::Info("shop: the game is quitting; no shop instance");
        return nullptr;
    }
    for (Entity* o : AllObjects())
        if (!o->destroyed())
            if (auto* shop = o->GetComponent<ShopManager>()) return shop;
    Entity* o = CreateObject("(singleton) ShopManager");
    KeepAcrossScenes(o);
    return o->AddComponent<ShopManager>();
}

bool ShopManager::InvokeAction(const std::string& action) {
    if (action == "WatchVideoForCoinButtonClick") WatchVideoForCoinButtonClick();
    else if (action == "FbLoginPlusCoin") FbLoginPlusCoin();
    else if (action == "UpdateCoinAmountLabel") UpdateCoinAmountLabel();
    else return false;
    return true;
}

void ShopManager::OnApplicationQuit() { applicationIsQuitting_ = true; }

void ShopManager::WatchVideoForCoinButtonClick() {
    // The flag and its reset routine come before the video check, so a press that finds no video
    // also frees the button again after one second.
    if (clicking) return;
    clicking = true;
    StartRoutine(ResetButtonClick(), "ResetButtonClick");
    auto& ads = Korvane::Utils::AdsCallPoints::Sink();
    if (!ads.IsRewardVideoLoaded()) {
        Log::Trace("Rewarded video is not ready.");
        return;
    }
    // The reward may come after this dialog has closed: it names no dialog, only the shop.
    ads.ShowRewardVideo([](int) { GrantVideoReward(); }, nullptr);
}

void ShopManager::GrantVideoReward() {
    // Without a Configure the amount is 0. The coins are added before the shop is looked up, so a
    // null shop costs only the label refresh.
    const int coins = Configure::instance ? Configure::instance->watchVideoCoin : 0;
    Coins::Add(coins);
    if (ShopManager* shop = Instance()) shop->UpdateCoinAmountLabel();
    Korvane::Utils::ToastCallPoint::Show(FormatPlaceholders(Tr("恭喜获得{0}金币！"), {Num(coins)}));
}

bool ShopManager::LoginCoinsGiven() { return Preferences::GetInt(kLoginCoinsGiven, 0) == 1; }

// No login takes place, so the login coins are given once per player, not once per press.
void ShopManager::FbLoginPlusCoin() {
    if (LoginCoinsGiven()) {
        Log::Info("shop: the login coins were given already");
        return;
    }
    const int coins = Configure::instance ? Configure::instance->FBLoginCoin : 0;
    // The coins and the preference that stops a second gift are handed over in one booking. The
    // amount is captured by value, so the change does not depend on this call's locals.
    PrizeJournal::Book([coins](GameData& d) { d.playerCoin = Coins::Plus(d.playerCoin, coins); },
                       [] { Preferences::SetInt(kLoginCoinsGiven, 1); });
    if (AudioManager* audio = AudioManager::instance.get()) audio->CoinAddAudio();
    UpdateCoinAmountLabel();
    if (auto* map = entity()->GetComponent<UIShopPopupMap>()) map->ShowOffers();  // the row goes
    Korvane::Utils::ToastCallPoint::Show(FormatPlaceholders(Tr("恭喜获得{0}金币！"), {Num(coins)}));
}

void ShopManager::UpdateCoinAmountLabel() {
    // The play dialog is tried first and ends the call, so the map's label is not refreshed from a
    // level.
    if (auto* play = entity()->GetComponent<UIShopPopupPlay>()) {
        play->UpdateCoinAmountLabel();
        // The lose dialog behind the shop shows the balance too.
        if (Find("LosePopup(Clone)")) InvokeBoundAction(nullptr, "LosePopup(Clone)", "UpdateCoinText");
        return;
    }
    if (auto* map = entity()->GetComponent<UIShopPopupMap>()) map->UpdateCoinAmountLabel();
    Coins::RefreshMapLabel();
}

Routine ShopManager::ResetButtonClick() {
    co_await Wait{1.0f};
    clicking = false;
}
