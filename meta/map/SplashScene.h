#pragma once
// The first screen: the game's picture and a start control that fades to the map. The scene
// change is the SceneTransition on the same object; the back key asks to leave.
#include <string>

#include "engine/Engine.h"

class SplashScene : public engine::Component {
public:
    void TouchStartClick();
    void Start() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    bool InvokeAction(const std::string& action) override;

private:
    bool started_ = false;  // the start control was pressed (a second press starts no second fade)
};
