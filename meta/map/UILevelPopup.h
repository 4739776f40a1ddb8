#pragma once
// The level start dialog: the level's best stars, its cake and target, the three pre-level
// boosters (five more moves, a rainbow piece, a bomb breaker) and the play button, which takes a
// life and starts the level. Its parts are children found by name: "Ribbon/Title", "Target", "BonusLine/Bonus",
// "ScorePass", "NoLives", "Stars/Star1".."Star3", "Cake", "Leaderboard", and per slot i "Slot<i>" with
// "Booster", "Tick", "Add", "Badge/Number", "Locked", "Locked/Text"; the buy dialogs' openers are
// "Openers/Booster<i>"; the SceneTransition to the play scene sits on the dialog itself.
#include <array>
#include <string>

#include "engine/Engine.h"

class PopupOpener;
class SceneTransition;

class UILevelPopup : public engine::Component {
public:
    engine::Handle<engine::UIText> levelText, targetText, BonusCoin, ScorePass;
    engine::Handle<engine::UIText> noLives;  // shown while there is no life to start with
    engine::Handle<engine::Entity> star1, star2, star3;
    engine::Handle<engine::UIImage> cake;
    std::array<engine::Handle<engine::Entity>, 3> tick, add, booster, locked;
    std::array<engine::Handle<engine::UIText>, 3> number, lockedText;
    std::array<engine::Handle<PopupOpener>, 3> beginBoosterPopup;
    std::array<bool, 3> avaialbe{};
    engine::Handle<SceneTransition> transition;
    engine::Handle<engine::Entity> FBLeaderboard;

    void PlayButtonClick();
    void BeginBoosterClick(int booster);
    // A buy dialog sold a package of slot `booster`'s booster: show the new stock and choose it.
    void BoosterBought(int booster);
    void ButtonClickAudio();

    void Awake() override;
    void Start() override;
    void Update() override;  // the no-lives line and its countdown
    bool InvokeAction(const std::string& action) override;

private:
    bool starting_ = false;  // the play button was pressed: a second press takes no second life
};
