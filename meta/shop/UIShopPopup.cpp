/*
 * Fills the shop and package dialogs and keeps the map shop's offers current. Awake looks the
 * named children up and keeps handles to them, Start writes the first texts, and later refreshes
 * go through the same handles. A missing child leaves its handle empty, and the code that would
 * write to it skips it. The map shop also compares its offers with the current state in Update,
 * while the play shop and the package set theirs once in Start.
 */
#include "meta/shop/UIShopPopup.h"

#include "bridge/utils/AdsCallPoints.h"
#include "engine/Localization.h"
#include "meta/Coins.h"
#include "meta/shop/ShopManager.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

namespace {
void ClickSound() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}
// The button's visibility follows the ad state even if its "Amount" text or the Configure is
// missing; then only the amount is left as it was.
void ShowVideoIfLoaded(Entity* video) {
    if (!video) return;
    video->SetActive(Korvane::Utils::AdsCallPoints::Sink().IsRewardVideoLoaded());
    if (Entity* o = video->FindChild("Amount"))
        if (auto* t = o->GetComponent<UIText>(); t && Configure::instance)
            t->text = Signed('+', Configure::instance->watchVideoCoin);
}
// Gives null both for a missing child and for a child without a UIText. The root itself must not
// be null.
UIText* TextAt(Entity* root, const std::string& path) {
    Entity* o = root->FindChild(path);
    return o ? o->GetComponent<UIText>() : nullptr;
}
}  // namespace

void UIShopPopupMap::Awake() {
    topBar = entity()->FindChild("TopBar");
    video = entity()->FindChild("Video");
    login = entity()->FindChild("Login");
    line = TextAt(entity(), "Line");
    coinAmount = TextAt(entity(), "CoinAmount");
}

void UIShopPopupMap::Start() {
    if (Entity* bar = topBar.get()) {
        const float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
        // Half the screen height in units where the width is 720: a 1080 x 1920 screen gives 1920
        // / 1080 * 720 * 0.5 = 640. A width of zero would break the division, so half the
        // reference height stands in.
        bar->localPosition = {0, w > 0 ? h / w * 720 * 0.5f : kReferenceHeight * 0.5f, 0};
    }
    if (Entity* o = entity()->FindChild("Login/Amount"))
        if (auto* t = o->GetComponent<UIText>(); t && Configure::instance)
            t->text = Signed('+', Configure::instance->FBLoginCoin);
    ShowOffers();
    UpdateCoinAmountLabel();
}

void UIShopPopupMap::Update() {
    // Builds the same bits as ShowOffers: a loaded video with the login coins already given is 1,
    // no video with the login coins open is 2. Comparing them first avoids rewriting the row and
    // its text on each frame without a change.
    const int offers = (Korvane::Utils::AdsCallPoints::Sink().IsRewardVideoLoaded() ? 1 : 0) |
                       (ShopManager::LoginCoinsGiven() ? 0 : 2);
    if (offers != shownOffers_) ShowOffers();
}

void UIShopPopupMap::ShowOffers() {
    ShowVideoIfLoaded(video.get());
    // The video bit is read back from the button after it was set, so a dialog without a "Video"
    // child does not name a video in its line. ShowVideoIfLoaded must therefore run first.
    const bool hasVideo = video && video->activeSelf(), hasLogin = !ShopManager::LoginCoinsGiven();
    shownOffers_ = (hasVideo ? 1 : 0) | (hasLogin ? 2 : 0);
    if (Entity* l = login.get()) l->SetActive(hasLogin);
    if (UIText* t = line.get())
        t->text = hasVideo && hasLogin ? Tr("看视频或登录，领取金币")
                  : hasVideo           ? Tr("看视频，领取金币")
                  : hasLogin           ? Tr("登录账号，领取金币")
                                       : Tr("现在没有免费金币，稍后再来看看");
}

void UIShopPopupMap::UpdateCoinAmountLabel() {
    if (UIText* t = coinAmount.get()) t->text = Num(Coins::Balance());
}

// The label refresh is not accepted by name here, unlike in the play dialog; ShopManager calls
// that method directly.
bool UIShopPopupMap::InvokeAction(const std::string& action) {
    if (action != "ButtonClickAudio") return false;
    ButtonClickAudio();
    return true;
}

void UIShopPopupMap::ButtonClickAudio() { ClickSound(); }

void UIShopPopupPlay::Awake() {
    coinAmount = TextAt(entity(), "CoinAmount");
    video = entity()->FindChild("Video");
}

void UIShopPopupPlay::Start() {
    UpdateCoinAmountLabel();
    ShowVideoIfLoaded(video.get());
}

bool UIShopPopupPlay::InvokeAction(const std::string& action) {
    if (action == "ButtonClickAudio") ButtonClickAudio();
    else if (action == "UpdateCoinAmountLabel") UpdateCoinAmountLabel();
    else return false;
    return true;
}

void UIShopPopupPlay::UpdateCoinAmountLabel() {
    if (UIText* t = coinAmount.get()) t->text = std::to_string(Coins::Balance());
}

void UIShopPopupPlay::ButtonClickAudio() { ClickSound(); }

// Each path must match the dialog's layout exactly. A count that is not found stays an empty
// handle and does not stop the others.
void Package::Awake() {
    Entity* me = entity();
    singleBreaker = TextAt(me, "Stocks/Single/Count");
    rowBreaker = TextAt(me, "Stocks/Row/Count");
    colBreaker = TextAt(me, "Stocks/Column/Count");
    rainbowBreaker = TextAt(me, "Stocks/Rainbow/Count");
    ovenBreaker = TextAt(me, "Stocks/Oven/Count");
    beginFiveMoves = TextAt(me, "Stocks/FiveMoves/Count");
    beginRainbow = TextAt(me, "Stocks/BeginRainbow/Count");
    beginBombBreaker = TextAt(me, "Stocks/BeginBomb/Count");
}

void Package::Start() {
    const GameData* data = GameData::instance.get();
    // Without game data the counts keep the texts they came with.
    if (!data) return;
    // Pairs each text with its stock. A further booster needs a handle, a path in Awake and a pair
    // here; a swapped pair would show one booster's stock under another's name.
    const std::pair<Handle<UIText>, int> stocks[] = {
        {singleBreaker, data->GetSingleBreaker()},   {rowBreaker, data->GetRowBreaker()},
        {colBreaker, data->GetColumnBreaker()},      {rainbowBreaker, data->GetRainbowBreaker()},
        {ovenBreaker, data->GetOvenBreaker()},       {beginFiveMoves, data->GetBeginFiveMoves()},
        {beginRainbow, data->GetBeginRainbow()},     {beginBombBreaker, data->GetBeginBombBreaker()},
    };
    for (const auto& [text, stock] : stocks)
        if (UIText* t = text.get()) t->text = Signed('x', stock);
}

bool Package::InvokeAction(const std::string& action) {
    if (action != "ButtonClickAudio") return false;
    ButtonClickAudio();
    return true;
}

void Package::ButtonClickAudio() { ClickSound(); }
