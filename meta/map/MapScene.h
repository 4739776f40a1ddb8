#pragma once
// The map: a column of level buttons over a meadow that scrolls, the coin and star totals, the
// lives, and the buttons that open the map's dialogs. Entered from a level it scrolls to that
// level and may open its start dialog by itself (Configure::autoPopup).
//
// Layout in the scene: "Canvas/Map" is the viewport, its origin at the bottom of the screen;
// "Canvas/Map/Content" is the scrolled content (its local y is the scroll offset, 0 at the bottom
// of the map, negative further up); "Content/Levels" holds the level buttons, child n being
// level n (child 0 is the start of the road, not a level).
#include <string>

#include "engine/Engine.h"

class PopupOpener;

class MapScene : public engine::Component {
public:
    static engine::Handle<MapScene> instance;

    engine::Handle<engine::UIText> coinText, starText;
    engine::Handle<engine::Entity> foundTarget;
    engine::Handle<engine::Entity> levels;
    engine::Handle<engine::Entity> scrollContent;
    engine::Handle<PopupOpener> levelPopup, shopPopup, lifePopup, dailyRewardsPopup, luckySpinPopup, packagePopup,
        settings;
    float canvasHeight = 1280;

    void UpdateCoinAmountLabel();
    // Local position of the first level button whose status is CURRENT; zero when there is none.
    engine::Vector3 TargetPosition() const;
    // Scrolls the content to `target` (its local position) over about a second of fixed steps.
    void ScrollContent(engine::Vector3 target);
    // The content's lowest offset: the top of the map at the top of the screen.
    float LowestOffset() const;

    void CoinButtonClick();
    void LifeButtonClick();
    void DailyRewardsButtonClick();
    void LuckySpinButtonClick();
    void PackageButtonClick();
    void SettingButtonClick();
    void FoundTargetButtonClick();
    void ButtonClickAudio();
    void InviteFriendClick() {}
    void RequestFriendClick() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    // The way to the current level shows while the map's content, however it moves, hides it.
    bool NeedsFrameAt(const engine::FrameAhead&) const override { return foundTarget && scrollContent; }
    void OnDestroy() override;
    void Deserialize(const engine::Json& fields) override;
    bool InvokeAction(const std::string& action) override;

private:
    std::vector<std::pair<std::string, std::string>> links_;  // field -> object path (scene data)
    void ResolveLinks();
    engine::Routine Scroll(engine::Vector3 target);
    engine::Routine AutoPopup();
    // Opens `opener`'s dialog unless one of the named dialogs is open; a dialog whose template does
    // not exist yet logs one line.
    void OpenUnlessOpen(const engine::Handle<PopupOpener>& opener, const char* what,
                        std::initializer_list<const char*> blockers);
    friend class UILevel;
};
