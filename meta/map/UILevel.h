#pragma once
// One level button of the map: its number, its state (locked, current, finished) and the stars of
// its best result. A press on a button that is not locked loads the level and opens its start
// dialog. Button n is child n of the map's level container.
#include <string>

#include "engine/Engine.h"

enum class MAP_LEVEL_STATUS { LOCKED = 0, CURRENT = 1, OPENED = 2 };

class PopupOpener;

class UILevel : public engine::Component {
public:
    int level = 0;
    MAP_LEVEL_STATUS status = MAP_LEVEL_STATUS::LOCKED;
    engine::Handle<engine::UIImage> background;
    engine::Handle<engine::UIText> number;
    engine::Handle<engine::UIImage> star1, star2, star3;
    std::string openedBackgroundSprite = "Sprites/Map/level_opened";
    std::string currentBackgroundSprite = "Sprites/Map/level_current";
    std::string lockedBackgroundSprite = "Sprites/Map/level_locked_small_lock";
    std::string starGoldSprite = "Sprites/UI/star_gold";
    std::string starGreySprite = "Sprites/UI/star_grey";
    engine::Handle<engine::Entity> button;
    engine::Handle<PopupOpener> levelPopup;

    // Whether a level file exists for `level` (a button past the last file stays locked).
    static bool LevelExists(int level);

    // Derives the number, state and stars from the save (also run by the map before it scrolls).
    void Refresh();
    void LevelClick();
    void SetStartNumber(int star);
    void ShowHelp(int level);

    void Start() override;
    void Deserialize(const engine::Json& fields) override;
    bool InvokeAction(const std::string& action) override;

private:
    bool refreshed_ = false;
    engine::Routine HelpLater();
};
