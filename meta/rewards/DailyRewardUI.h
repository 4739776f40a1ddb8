#pragma once
// One daily reward card: a back ("Unknown") and a face ("Coins", whose image is the face's
// background, with the amount in "Coins/Text"). The card object is named after its index.
// Turning a card spins it a whole turn about its upright axis (its width goes through cos).
#include <string>

#include "engine/Engine.h"

class DailyRewardUI : public engine::Component {
public:
    engine::Handle<engine::Entity> Unknown, Coins;
    engine::Handle<engine::UIText> coinText;
    engine::Handle<engine::UIImage> imgBackground;
    std::string bgGreen = "Sprites/UI/daily_card_green", bgGray = "Sprites/UI/daily_card_gray";
    bool isClaimed = false, isAvailable = false;
    float timeNew = 1.0f;  // turn to face down
    float timeOne = 0.5f;  // turn to face up
    int amount = 0;        // the coins shown on the face

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    bool InvokeAction(const std::string& action) override;

    // The card's index, from its name; -1 when the name is not one.
    int Index() const;
    void SetAmount(int coins);

    void OnClickSwitchUI();
    void DiaPlayMode();
    void Changebg();
    void Direct();
    engine::Routine OpenUI(engine::Handle<engine::Entity> old, engine::Handle<engine::Entity> go, float time);
    engine::Routine OpenUI(engine::Handle<engine::Entity> old, engine::Handle<engine::Entity> go, float time,
                           float waitTime);
    engine::Routine ChangebgAfter(float seconds);
    void OnClickClose();
    void ButtonClickAudio();

private:
    // Spins `target` a whole turn about its upright axis over `seconds`.
    static void Spin(engine::Entity* target, float seconds);
};
