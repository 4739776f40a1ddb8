#pragma once
// The purchase dialog of one booster: two packages for coins. A purchase replaces the stock (the
// dialog is offered when it is empty) and, for an in-game booster, arms it at once.
#include <string>

#include "engine/Engine.h"
#include "match3/ItemType.h"

class PopupOpener;

class UIBoosterPopup : public engine::Component {
public:
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;  // template value
    engine::Handle<engine::UIText> cost1, cost2;
    bool clicking = false;
    // The coin shop, opened when coins are short: the play scene's for an in-game booster, the
    // map's for a pre-level one (a template may name another with "shopPopup").
    engine::Handle<PopupOpener> shopPopup;
    std::string shopPopupPrefab;

    void Awake() override;
    void Start() override;
    void Deserialize(const engine::Json& fields) override;
    bool InvokeAction(const std::string& action) override;

    void BuyButtonClick(int package);
    void CloseButtonClick();
    void ButtonClickAudio();
    engine::Routine ResetButtonClick();

    // Price and amount of a package of this dialog's booster; 0 and 0 for anything else.
    int Price(int package) const;
    static int Amount(int package);
    // "SingleBoosterPopup(Clone)" ... for the in-game boosters, "BeginBooster1Popup(Clone)" ... for
    // the pre-level ones.
    static std::string OpenedName(BOOSTER_TYPE type);
};
