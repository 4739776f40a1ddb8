#pragma once
// The two coin shop dialogs: on the map (its top bar pinned to the top of the screen) and in the
// play scene (with the coin balance). Each shows its video button only while a video is loaded.
// Parts by name: "TopBar", "Video", "CoinAmount".
#include <string>

#include "engine/Engine.h"

class UIShopPopupMap : public engine::Component {
public:
    engine::Handle<engine::Entity> topBar, video;
    void Awake() override;
    void Start() override;
    bool InvokeAction(const std::string& action) override;
    void ButtonClickAudio();
};

class UIShopPopupPlay : public engine::Component {
public:
    engine::Handle<engine::UIText> coinAmount;
    engine::Handle<engine::Entity> video;
    void Awake() override;
    void Start() override;
    bool InvokeAction(const std::string& action) override;
    void UpdateCoinAmountLabel();
    void ButtonClickAudio();
};

// The package dialog: the stock of each of the eight boosters, as "x3".
class Package : public engine::Component {
public:
    engine::Handle<engine::UIText> singleBreaker, rowBreaker, colBreaker, rainbowBreaker, ovenBreaker,
        beginFiveMoves, beginRainbow, beginBombBreaker;
    void Awake() override;
    void Start() override;
    bool InvokeAction(const std::string& action) override;
    void ButtonClickAudio();
};
