/*
 * Builds the map's content in one pass of Awake: it sizes the content, tiles the meadow, then
 * spawns the level buttons with dots between neighbours. LevelPosition is the single source of the
 * road's shape, and the height, the buttons and the dots all use it. The order of children
 * matters, because other map code takes a button's index in its container as its level number.
 */
#include "meta/map/MapPath.h"

#include <cmath>

#include "progress/Configure.h"

using namespace engine;

// A field the scene data leaves out keeps its default.
void MapPath::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    levelTemplate = f.value("levelTemplate", levelTemplate);
    tileSprite = f.value("tileSprite", tileSprite);
    dotSprite = f.value("dotSprite", dotSprite);
    firstY = f.value("firstY", firstY);
    spacing = f.value("spacing", spacing);
    swing = f.value("swing", swing);
    topMargin = f.value("topMargin", topMargin);
    dotsBetween = f.value("dotsBetween", dotsBetween);
}

Vector3 MapPath::LevelPosition(int n) const {
    // Two gentle waves of different length, so the road never repeats a bend.
    const float k = static_cast<float>(n);
    // The weights 0.8 and 0.2 add up to 1, so the road stays within swing to either side of the
    // middle.
    const float x = swing * (0.8f * std::sin(k * 0.62f) + 0.2f * std::sin(k * 1.7f + 1.0f));
    return {x, firstY + spacing * (k - 1), 0};
}

// With the default fields 100 levels give 240 + 150 * 99 + 760 = 15850 units.
float MapPath::ContentHeight(int levels) const { return LevelPosition(std::max(1, levels)).y + topMargin; }

void MapPath::Awake() {
    const Configure* c = Configure::instance.get();
    int count = c ? c->maxLevel : 100;
    if (count < 1 || count > 10000) {
        Log::Info("MapPath: maxLevel ", count, " is outside 1..10000; the map shows 100 levels");
        count = 100;
    }
    Entity* content = entity();
    const float height = ContentHeight(count);
    auto* rect = content->GetComponent<UIRect>();
    if (!rect) rect = content->AddComponent<UIRect>();
    rect->size = {720, height, 0};

    // Meadow tiles, bottom up, behind everything else on the content.
    Entity* meadow = CreateObject("Meadow", content);
    meadow->SetSiblingIndex(0);
    const float tile = 1280;
    // A height of 15850 needs 13 tiles, k = 0 to 12; the last one may reach past the top.
    for (int k = 0; k * tile < height; ++k) {
        Entity* t = CreateObject("Tile" + std::to_string(k), meadow);
        auto* image = t->AddComponent<UIImage>();
        image->SetSprite(tileSprite);
        image->raycastTarget = true;  // a drag on the meadow scrolls the map
        t->AddComponent<UIRect>()->size = {720, tile + 2, 0};  // a pixel of overlap hides the seams
        t->localPosition = {0, tile * (static_cast<float>(k) + 0.5f), 0};
    }

    Entity* levels = content->FindChild("Levels");
    if (!levels) levels = CreateObject("Levels", content);
    // This placeholder shifts the buttons by one, so that level n becomes child n.
    if (levels->children().empty()) CreateObject("Start", levels);  // child 0: where the road begins
    Entity* road = CreateObject("Road", content);
    // Directly after the meadow and before the level container, so the dots lie between the two.
    road->SetSiblingIndex(1);
    for (int n = 1; n <= count; ++n) {
        Entity* button = Spawn(levelTemplate, levels);
        if (!button) {
            Log::Info("MapPath: no level button template ", levelTemplate);
            return;
        }
        button->name = "Level" + std::to_string(n);
        button->localPosition = LevelPosition(n);
        // The last level has no neighbour above, so no dots follow it.
        if (n == count) break;
        const Vector3 a = LevelPosition(n), b = LevelPosition(n + 1);
        for (int d = 1; d <= dotsBetween; ++d) {
            // Three dots stand at 1/4, 1/2 and 3/4 of the way, clear of both buttons.
            const float t = static_cast<float>(d) / static_cast<float>(dotsBetween + 1);
            Entity* dot = CreateObject("Dot", road);
            auto* image = dot->AddComponent<UIImage>();
            image->SetSprite(dotSprite);
            image->raycastTarget = false;
            dot->localPosition = Vector3::Lerp(a, b, t);
        }
    }
}
