#pragma once
// The coin shop's logic, on both shop dialogs: coins for a watched rewarded video and for the
// social-login button, and the refresh of every coin display that may be on screen.
#include <string>

#include "engine/Engine.h"

class ShopManager : public engine::Component {
public:
    bool clicking = false;  // a press is being handled; more presses wait until it clears

    // The shop in the scene; without one, a new persistent one; nothing once the game is quitting.
    static ShopManager* Instance();

    bool InvokeAction(const std::string& action) override;
    void OnApplicationQuit() override;

    void WatchVideoForCoinButtonClick();
    void FbLoginPlusCoin();
    void UpdateCoinAmountLabel();
    engine::Routine ResetButtonClick();

    // Whether the login coins were given (preference "login_coins_given" = 1).
    static bool LoginCoinsGiven();
    static const char* const kLoginCoinsGiven;

    // Books a watched video's coins and tells the player; used as the video's reward.
    static void GrantVideoReward();

private:
    static bool applicationIsQuitting_;
};
