#pragma once
// The daily rewards dialog: deals the coin amounts onto face-down cards while a pick is possible,
// and shows them face up, the picked one marked, while the next pick waits.
//
//   "components": [ { "type": "DailyRewardsInterface",
//                     "fields": { "dailyRewardPrefab": "Prefabs/MapScene/DailyRewardCard",
//                                 "dailyRewardsGroup": "Cards", "columns": 3, "cellSize": [180, 230] } } ]
//
// The cards are laid out in a grid of `columns` under the `dailyRewardsGroup` object.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "meta/rewards/DailyRewards.h"

class DailyRewardUI;

class DailyRewardsInterface : public DailyRewardsDialog {
public:
    std::string dailyRewardPrefab = "Prefabs/MapScene/DailyRewardCard";
    engine::Handle<engine::Entity> dailyRewardsGroup;
    std::vector<engine::Handle<DailyRewardUI>> button;  // the cards made, in index order
    std::vector<int> coinNumber;                         // the amounts in the order last dealt
    engine::Handle<engine::Entity> panelReward;
    engine::Handle<engine::UIText> txtReward;
    int columns = 3;
    engine::Vector3 cellSize{180, 230, 0};

    // The open dialog's component, or nullptr.
    static DailyRewardsInterface* Open();

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool InvokeAction(const std::string& action) override;

    void BrushUI() override;
    void Shuffle();
    void OnPrizeAlreadyClaimed();
    void OnClaimPrize(engine::Entity* card);
    void OnClaimClick() {}
    void OnCloseRewardsClick();
    engine::Routine Close(engine::Handle<engine::Entity> go);
    void ButtonClickAudio();
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();

private:
    std::string groupPath_ = "Cards";
    int subscription_ = 0;
};
