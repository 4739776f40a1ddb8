#pragma once
// The lives dialog of the map: how many lives there are, and a refill of every missing life for
// coins. Its parts are children found by name: "LifeRemain", "Price/Cost" (the price display is
// "Price") and "RefillButton".
#include <string>

#include "engine/Engine.h"

class LifePopup : public engine::Component {
public:
    engine::Handle<engine::UIText> lifeRemain, recoveryCost;
    engine::Handle<engine::Entity> recoveryButton;
    int cost = 0;

    void RecoveryButtonClick();
    void ButtonClickAudio();

    void Awake() override;
    void Start() override;
    bool InvokeAction(const std::string& action) override;

private:
    void ShowFull();
};
