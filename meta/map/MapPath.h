#pragma once
// Lays out the map when its scene is built: one level button per level up to Configure::maxLevel
// along a winding road, the dots of the road between them, and enough meadow tiles behind them.
// It sits on the scrolled content and acts in Awake, so every button exists before anything starts.
#include <string>

#include "engine/Engine.h"

class MapPath : public engine::Component {
public:
    std::string levelTemplate = "Prefabs/MapScene/Level";
    std::string tileSprite = "Sprites/Map/meadow";
    std::string dotSprite = "Sprites/Map/path_dot";
    float firstY = 240;      // level 1, above the bottom of the map
    float spacing = 150;     // between two levels, upwards
    float swing = 190;       // how far the road winds left and right
    float topMargin = 760;   // meadow above the last level
    int dotsBetween = 3;

    // Where level n stands in the level container.
    engine::Vector3 LevelPosition(int n) const;
    float ContentHeight(int levels) const;

    void Awake() override;
    void Deserialize(const engine::Json& fields) override;
};
