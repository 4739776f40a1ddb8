#pragma once
// The two coin shop dialogs: on the map (its top bar pinned to the top of the screen) and in the
// play scene. Each shows the coin balance, and its video button only while a video is loaded.
// Parts by name: "TopBar", "Video", "CoinAmount".
#include <string>

#include "engine/Engine.h"

// The map's shop also shows the balance (the map's own coin display is under its top bar) and
// offers only what can still be had: the video while one is loaded, the login coins until given,
// with a line that names just those. Parts by name: "Line", "Login", "CoinAmount".
class UIShopPopupMap : public engine::Component {
public:
    engine::Handle<engine::Entity> topBar, video, login;
    engine::Handle<engine::UIText> line, coinAmount;
    void Awake() override;
    void Start() override;
    void Update() override;  // a video may arrive, or the login coins be given, while it is open
    bool InvokeAction(const std::string& action) override;
    void ButtonClickAudio();
    void UpdateCoinAmountLabel();
    void ShowOffers();

private:
    int shownOffers_ = -1;  // bit 0: the video, bit 1: the login coins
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
