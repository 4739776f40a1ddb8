#pragma once
// The lose dialog: five more moves for coins, a skip of the level for coins, a replay, or back to
// the map. With too few coins the play scene's coin shop opens instead and nothing is charged.
#include <string>

#include "engine/Engine.h"

class PopupOpener;
class SceneTransition;

class UILosePopup : public engine::Component {
public:
    engine::Handle<SceneTransition> toMap;     // the map scene
    engine::Handle<engine::UIText> keepCost, skipCost, coinText;
    engine::Handle<PopupOpener> shopPopup;     // the play scene's coin shop

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    // The balance follows the coins while the dialog is open: a video watched in the shop over it
    // pays after a while, and the shop may close before it does.
    void Update() override;
    bool InvokeAction(const std::string& action) override;

    void ExitButtonClick();
    void ReplayButtonClick();
    void SkipButtonClick();
    void KeepButtonClick();
    // Shows the balance again (the coin shop calls it after a purchase).
    void UpdateCoinText();

private:
    // Set once a choice has been carried out: a second tap while the dialog goes away (or the
    // scene changes) must neither charge twice nor start a second transition.
    bool chosen_ = false;
    int shownCoins_ = -1;
    bool OpenShop();
    void GoToMap();
    std::string paths_[3] = {"Keep/Cost", "Skip/Cost", "Coins/Amount"};
};
