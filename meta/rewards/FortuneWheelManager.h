#pragma once
// The lucky spin dialog: a wheel of twelve prizes, a free spin every 24 hours and paid spins for
// coins. A spin draws its sector at once, books the prize (and the cost) in the save file at once,
// turns the wheel for four seconds with a smootherstep ease onto that sector, and then shows the
// prize. Closing the dialog or ending the game mid-turn therefore never loses nor repeats a prize.
//
// The dialog's parts are found by name: "Wheel/Circle", "FreeTurnButton", "PaidTurnButton",
// "Coins/Current", "Coins/Delta", "Coins/Delta/Image", "Timer" with "Timer/Text".
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

enum class LUCKY_SPIN_REWARDS {
    FIVE_COINS_REWARD = 0,
    TEN_COINS_REWARD = 1,
    TWENTY_COINS_REWARD = 2,
    THIRTY_COINS_REWARD = 3,
    SINGLE_BREAKER_REWARD = 4,
    ROW_BREAKER_REWARD = 5,
    COL_BREAKER_REWARD = 6,
    RAINBOW_BREAKER_REWARD = 7,
    OVEN_BREAKER_REWARD = 8,
    BEGIN_FIVE_MOVE_REWARD = 9,
    BEGIN_RAINBOW_REWARD = 10,
    BEGIN_BOMB_BREAKER_REWARD = 11,
};

class GameData;

class FortuneWheelManager : public engine::Component {
public:
    static constexpr const char* LAST_FREE_TURN_TIME_NAME = "LastFreeTurnTimeTicks";

    int SpinCost = 25;
    int boosterRewardCount = 2;

    engine::Handle<engine::Entity> PaidTurnButton, FreeTurnButton, Circle, NextTurnTimerWrapper;
    engine::Handle<engine::UIText> DeltaCoinsText, CurrentCoinsText, NextFreeTurnTimerText;
    engine::Handle<engine::UIImage> CoinsDeltaImage;
    std::vector<std::string> awardImage;  // 0 the coin, 1..8 the boosters in prize order

    using R = LUCKY_SPIN_REWARDS;
    R Sector1 = R::THIRTY_COINS_REWARD, Sector2 = R::SINGLE_BREAKER_REWARD, Sector3 = R::ROW_BREAKER_REWARD,
      Sector4 = R::TEN_COINS_REWARD, Sector5 = R::COL_BREAKER_REWARD, Sector6 = R::RAINBOW_BREAKER_REWARD,
      Sector7 = R::TWENTY_COINS_REWARD, Sector8 = R::OVEN_BREAKER_REWARD, Sector9 = R::BEGIN_FIVE_MOVE_REWARD,
      Sector10 = R::FIVE_COINS_REWARD, Sector11 = R::BEGIN_RAINBOW_REWARD, Sector12 = R::BEGIN_BOMB_BREAKER_REWARD;

    std::array<float, 12> _sectorsAngles{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
    bool _isStarted = false;
    float _startAngle = 0, _finalAngle = 0, _currentLerpRotationTime = 0;
    int _turnCost = 25;
    int _currentCoinsAmount = 0, _previousCoinsAmount = 0;
    int _timerMaxHours = 24, _timerMaxMinutes = 0, _timerMaxSeconds = 0;
    int _timerRemainingHours = 24, _timerRemainingMinutes = 0, _timerRemainingSeconds = 0;
    engine::DateTime _nextFreeTurnTime;
    bool _isPaidTurnEnabled = true, _isFreeTurnEnabled = true, _isFreeTurnAvailable = false;

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool InvokeAction(const std::string& action) override;

    void TurnWheelButtonClick();
    void TurnWheel(bool isFree);
    void TurnWheelForFree() { TurnWheel(true); }
    void TurnWheelForCoins() { TurnWheel(false); }
    void SetNextFreeTime();
    void UpdateFreeTurnTimer();
    void ShowTurnButtons();
    void GiveAwardByAngle();
    void RewardCoins(LUCKY_SPIN_REWARDS award);
    engine::Routine HideCoinsDelta();
    engine::Routine UpdateCoinsAmount();
    void ShowFreeTurnButton();
    void ShowPaidTurnButton();
    void EnableFreeTurnButton() { EnableButton(FreeTurnButton.get()); }
    void DisableFreeTurnButton() { DisableButton(FreeTurnButton.get()); }
    void EnablePaidTurnButton() { EnableButton(PaidTurnButton.get()); }
    void DisablePaidTurnButton() { DisableButton(PaidTurnButton.get()); }
    static void EnableButton(engine::Entity* button);
    static void DisableButton(engine::Entity* button);
    void ButtonClickAudio();

    // The prize of the sector under the pointer when the wheel rests at `angle` (degrees, in
    // (-360, 0]); nothing for an angle between sectors.
    std::optional<LUCKY_SPIN_REWARDS> PrizeAt(float angle) const;
    // The free-spin time kept in the store; nothing when it is missing or unreadable.
    static std::optional<engine::DateTime> StoredLastFreeTurn();

private:
    // Books a prize in the save file: coins to the balance, boosters to their stock.
    void Book(LUCKY_SPIN_REWARDS award);
    void AddPrize(GameData& data, LUCKY_SPIN_REWARDS award) const;  // in memory only
    std::optional<LUCKY_SPIN_REWARDS> booked_;  // the prize of the turn running now
};
