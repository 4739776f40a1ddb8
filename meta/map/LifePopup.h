#pragma once
// The lives dialog of the map: how many lives there are, and a refill of every missing life for
// coins, and the countdown to the next life while one is missing. Its parts are children found by
// name: "LifeRemain", "NextLife", "Price/Cost" (the price display is "Price") and "RefillButton".
#include <string>

#include "engine/Engine.h"

class LifePopup : public engine::Component {
public:
    engine::Handle<engine::UIText> lifeRemain, recoveryCost, nextLife;
    engine::Handle<engine::Entity> recoveryButton;
    int cost = 0;

    void RecoveryButtonClick();
    void ButtonClickAudio();

    void Awake() override;
    void Start() override;
    // Follows the lives while the dialog is open: the countdown ticks, and a life that comes back
    // changes the count and the price.
    void Update() override;
    bool InvokeAction(const std::string& action) override;

private:
    void ShowFull();
    void ShowLives();
    int shownLife_ = -1;
};
