// The booster purchase dialog. Its price labels are the children "Cost1" and "Cost2"; its buttons
// call BuyButtonClick1, BuyButtonClick2 and CloseButtonClick.
#include "match3/UIBoosterPopup.h"

#include "match3/Board.h"
#include "match3/Booster.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

void UIBoosterPopup::Deserialize(const engine::Json& fields) {
    if (!fields.is_object()) return;
    if (auto it = fields.find("booster"); it != fields.end() && it->is_number_integer()) {
        int v = it->get<int>();
        // Numbers outside 0 to 8 are dropped before the cast, so -1 or 9 leaves the booster as it
        // was.
        if (v >= 0 && v <= 8) booster = static_cast<BOOSTER_TYPE>(v);
    }
    shopPopupPrefab = fields.value("shopPopup", shopPopupPrefab);
}

namespace {
// The first object of that name anywhere below `root`.
engine::Entity* FindBelow(engine::Entity* root, const std::string& name) {
    // Depth first: a child's whole subtree is searched before its next sibling, which decides the
    // winner among duplicate names. The root itself is not tested.
    for (engine::Entity* child : root->children()) {
        if (child->name == name) return child;
        if (engine::Entity* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void UIBoosterPopup::Awake() {
    // A label that is not found leaves its handle unset, and Start then skips it.
    if (engine::Entity* o = FindBelow(entity(), "Cost1")) cost1 = o->GetComponentInChildren<engine::UIText>();
    if (engine::Entity* o = FindBelow(entity(), "Cost2")) cost2 = o->GetComponentInChildren<engine::UIText>();
    // The default depends on the booster, so the data has to be applied before Awake. It also
    // relies on the pre-level kinds ranking from BEGIN_FIVE_MOVES upward in the enum.
    if (shopPopupPrefab.empty())
        shopPopupPrefab = booster >= BOOSTER_TYPE::BEGIN_FIVE_MOVES ? "Prefabs/MapScene/ShopPopupMap"
                                                                   : "Prefabs/PlayScene/Popups/ShopPopupPlay";
    auto* opener = engine::CreateObject("ShopOpener", entity())->AddComponent<PopupOpener>();
    opener->popupPrefab = shopPopupPrefab;
    shopPopup = opener;
}

void UIBoosterPopup::Start() {
    if (engine::UIText* t = cost1.get()) t->text = std::to_string(Price(1));
    if (engine::UIText* t = cost2.get()) t->text = std::to_string(Price(2));
    // Packages are numbered from 1 in object names and calls alike: package 2 with an amount of 5
    // puts "x 5" into "Package2/Count".
    for (int package : {1, 2})
        if (engine::Entity* o = entity()->FindChild("Package" + std::to_string(package) + "/Count"))
            if (auto* label = o->GetComponent<engine::UIText>()) label->text = "x " + std::to_string(Amount(package));
}

// True means that the name is known here, even when the purchase behind it is refused or ignored.
bool UIBoosterPopup::InvokeAction(const std::string& action) {
    if (action == "BuyButtonClick1") BuyButtonClick(1);
    else if (action == "BuyButtonClick2") BuyButtonClick(2);
    else if (action == "CloseButtonClick") CloseButtonClick();
    else if (action == "ButtonClickAudio") ButtonClickAudio();
    else return false;
    return true;
}

// Read from Configure on each call, so the label set in Start and the coins charged later come
// from the same fields.
int UIBoosterPopup::Price(int package) const {
    const Configure* c = Configure::instance.get();
    if (!c || (package != 1 && package != 2)) return 0;
    bool first = package == 1;
    switch (booster) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return first ? c->singleBreakerCost1 : c->singleBreakerCost2;
        case BOOSTER_TYPE::COLUMN_BREAKER: return first ? c->columnBreakerCost1 : c->columnBreakerCost2;
        case BOOSTER_TYPE::ROW_BREAKER: return first ? c->rowBreakerCost1 : c->rowBreakerCost2;
        case BOOSTER_TYPE::RAINBOW_BREAKER: return first ? c->rainbowBreakerCost1 : c->rainbowBreakerCost2;
        case BOOSTER_TYPE::OVEN_BREAKER: return first ? c->ovenBreakerCost1 : c->ovenBreakerCost2;
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: return first ? c->beginFiveMovesCost1 : c->beginFiveMovesCost2;
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: return first ? c->beginRainbowCost1 : c->beginRainbowCost2;
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: return first ? c->beginBombBreakerCost1 : c->beginBombBreakerCost2;
        default: return 0;
    }
}

// The amount depends on the package alone; the booster kind plays no part.
int UIBoosterPopup::Amount(int package) {
    const Configure* c = Configure::instance.get();
    if (!c) return 0;
    return package == 1 ? c->package1Amount : package == 2 ? c->package2Amount : 0;
}

// BuyButtonClick finds the open dialog by this name. If it differs from the object's name, the
// dialog is not closed and, for an in-game booster, the board is not released.
std::string UIBoosterPopup::OpenedName(BOOSTER_TYPE type) {
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return "SingleBoosterPopup(Clone)";
        case BOOSTER_TYPE::COLUMN_BREAKER: return "ColumnBoosterPopup(Clone)";
        case BOOSTER_TYPE::ROW_BREAKER: return "RowBoosterPopup(Clone)";
        case BOOSTER_TYPE::RAINBOW_BREAKER: return "RainbowBoosterPopup(Clone)";
        case BOOSTER_TYPE::OVEN_BREAKER: return "OvenBoosterPopup(Clone)";
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: return "BeginBooster1Popup(Clone)";
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: return "BeginBooster2Popup(Clone)";
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: return "BeginBooster3Popup(Clone)";
        default: return "";
    }
}

void UIBoosterPopup::BuyButtonClick(int package) {
    if (clicking) return;  // a second tap within a second is ignored
    clicking = true;
    // The routine alone lifts the lock, so the early returns below also keep the buy buttons shut
    // for the full second.
    StartRoutine(ResetButtonClick(), "ResetButtonClick");

    int price = Price(package);
    int amount = Amount(package);
    GameData* data = GameData::instance.get();
    if (!data) return;
    // A balance equal to the price is enough: 50 coins pay a price of 50 and leave 0, while a
    // price of 51 charges nothing and opens the shop.
    if (data->GetPlayerCoin() < price) {
        if (PopupOpener* shop = shopPopup.get()) shop->OpenPopup();
        return;
    }
    // The price and the stock go to the save file in one write: a stop can take neither alone.
    data->playerCoin = data->GetPlayerCoin() - price;
    Booster::SaveStock(booster, amount);
    if (AudioManager* audio = AudioManager::instance.get()) audio->CoinPayAudio();

    // Tells whether a Popup was found under that name and asked to close; the in-game path below
    // depends on the answer.
    auto close = [](const std::string& name) {
        engine::Entity* dialog = engine::Find(name);
        Popup* popup = dialog ? dialog->GetComponent<Popup>() : nullptr;
        if (popup) popup->Close();
        return popup != nullptr;
    };
    if (booster >= BOOSTER_TYPE::BEGIN_FIVE_MOVES) {
        // The level start dialog shows the new stock and chooses the booster.
        const int slot = static_cast<int>(booster) - static_cast<int>(BOOSTER_TYPE::BEGIN_FIVE_MOVES) + 1;
        // Slots count from 1: BEGIN_FIVE_MOVES gives 0 + 1, so the action sent is
        // "BoosterBought1".
        if (engine::Find("LevelPopup(Clone)"))
            engine::InvokeBoundAction(nullptr, "LevelPopup(Clone)", "BoosterBought" + std::to_string(slot));
        close(OpenedName(booster));
        // The map shows the new coin balance.
        engine::InvokeBoundAction(nullptr, "MapScene", "UpdateCoinAmountLabel");
        // Pre-level boosters end here, so neither the booster bar nor the board state is touched.
        return;
    }
    if (Booster* bar = Booster::instance.get()) {
        // The amount is set before the booster is armed, so the bar already holds the new stock at
        // that point.
        bar->SetAmount(booster, amount);
        bar->ActiveBooster(booster);
    }
    // The board gets its turn back only if the dialog was really found; otherwise its state stays
    // as it is.
    if (!close(OpenedName(booster))) return;
    if (engine::Entity* o = engine::Find("Board"))
        if (Board* b = o->GetComponent<Board>()) b->state = GAME_STATE::WAITING_USER_SWAP;
}

// Plays the click and releases the board, but does not close the popup itself. Where no object is
// named "Board", only the sound is left.
void UIBoosterPopup::CloseButtonClick() {
    ButtonClickAudio();
    if (engine::Entity* o = engine::Find("Board"))
        if (Board* b = o->GetComponent<Board>()) b->state = GAME_STATE::WAITING_USER_SWAP;
}

void UIBoosterPopup::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

engine::Routine UIBoosterPopup::ResetButtonClick() {
    co_await engine::Wait{1.0f};
    clicking = false;
}
