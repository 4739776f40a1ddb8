#pragma once
// The daily card pick's rules and clock. One lives on the map's daily reward button and drives its
// countdown and ready mark; the dialog (DailyRewardsInterface) deals and shows the cards, and a
// card (DailyRewardUI) claims its prize here. The rules know the dialog only as DailyRewardsDialog.
//
//   "components": [ { "type": "DailyRewards",
//                     "fields": { "rewardsCoin": [10, 20, 30, 50, 100, 200], "time": "Time", "timeOk": "TimeOk" } } ]
//
// `time` and `timeOk` name the countdown text and the ready mark by their paths under the button.
// A pick is possible from the stored "Next_claim_Time" on: one hour after the previous one.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

// The dialog as the rules see it: told to show the cards again once a pick has become possible or
// has been made.
class DailyRewardsDialog : public engine::Component {
public:
    virtual void BrushUI() = 0;
    // The open dialog, or nullptr.
    static DailyRewardsDialog* Open();
};

class DailyRewards : public engine::Component {
public:
    static constexpr double kWaitSeconds = 3600;  // from a pick to the next

    std::vector<int> rewardsCoin{10, 20, 30, 50, 100, 200};  // one amount per card (scene data)
    engine::DateTime timer;           // the clock of every comparison; whole seconds of frame time
    engine::DateTime lastRewardTime;  // the next pick is possible after this
    bool availableReward = false;
    float t = 0;
    bool isInitialized = false;
    engine::Handle<engine::UIText> time;
    engine::Handle<engine::Entity> timeOk;

    // Events; a subscriber removes its own entry by the id it got.
    std::vector<std::pair<int, std::function<void(engine::Entity*)>>> onClaimPrize;
    std::vector<std::pair<int, std::function<void()>>> onPrizeAlreadyClaimed;
    int Subscribe(std::function<void(engine::Entity*)> claimed, std::function<void()> alreadyClaimed);
    void Unsubscribe(int id);

    // The one in the scene; without one, a new one on a hidden object.
    static DailyRewards* Instance();

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    // Its clock adds up frame times.
    bool NeedsFrameAt(const engine::FrameAhead&) const override { return true; }

    void CheckRewards();
    // The card at `index` of the deal, showing `amount`, was picked.
    void ClaimPrize(engine::Entity* card, int index, int amount);
    void GetLastTime();
    void Initialize();
    void Reset();
    engine::Routine UpdateCoinInScene();

    // The amounts a deal may use: the positive, distinct ones of `rewardsCoin`, in order.
    std::vector<int> DealableAmounts() const;

private:
    void KeepWaitWithinOneHour();
    std::string timePath_ = "Time", timeOkPath_ = "TimeOk";
    bool readyShown_ = false;
    int nextSubscriber_ = 1;
};
