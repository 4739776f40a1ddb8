#pragma once
// The target bar: up to four target icons with what is still to collect and a tick once done.
#include <string>

#include "engine/Engine.h"
#include "match3/ItemType.h"

class UITarget : public engine::Component {
public:
    engine::Handle<engine::UIImage> target1;
    engine::Handle<engine::UIText> target1Amount;
    engine::Handle<engine::UIImage> target1Tick;
    engine::Handle<engine::UIImage> target2;
    engine::Handle<engine::UIText> target2Amount;
    engine::Handle<engine::UIImage> target2Tick;
    engine::Handle<engine::UIImage> target3;
    engine::Handle<engine::UIText> target3Amount;
    engine::Handle<engine::UIImage> target3Tick;
    engine::Handle<engine::UIImage> target4;
    engine::Handle<engine::UIText> target4Amount;
    engine::Handle<engine::UIImage> target4Tick;

    void Start() override;
    // Scene data: "slots": the four slot object names (children of the bar); each slot holds
    // "Icon", "Amount" and "Tick".
    void Deserialize(const engine::Json& fields) override;

    // Lowers slot `target`'s shown amount by one (an icon arrived); a tick replaces it at zero.
    void UpdateTargetAmount(int target);
    // A score slot shows the points still missing; the tick comes once the score is reached.
    void UpdateScoreTarget(int target, int left);

    // The sprite image of the template that pictures a target kind ("" when it has none).
    static std::string TargetPicture(TARGET_TYPE type, int color);

private:
    std::string slots_[4] = {"Slot1", "Slot2", "Slot3", "Slot4"};
    void Resolve();
    void CentreShownSlots();
    engine::UIImage* Icon(int n) const;
    engine::UIText* Amount(int n) const;
    engine::UIImage* Tick(int n) const;
};

// Where a UI element (or any object) shows in the scene: canvas elements are converted through
// the screen, so a piece can fly to a slot of the target bar.
engine::Vector3 ScenePointOf(const engine::Entity* object);
