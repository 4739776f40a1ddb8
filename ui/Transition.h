#pragma once
// Scene changes behind a fade: the screen fades to a colour with the loading picture, the next
// scene loads, and the fade clears again.
#include <string>

#include "engine/Engine.h"

class Transition : public engine::Component {
public:
    static engine::Handle<engine::Entity> m_canvas;  // "TransitionCanvas", for the transition started last
    engine::Handle<engine::Entity> m_overlay;

    // Fades out, loads scene `level` by name, fades in.
    static void LoadLevel(const std::string& level, float duration, engine::Color color);
    // The same fade on an existing Transition object.
    void StartFade(const std::string& level, float duration, engine::Color fadeColor);

    void Awake() override;

private:
    engine::Routine Fade(std::string level, float duration, engine::Color fadeColor);
};

// Placed on buttons or dialogs that change scene.
class SceneTransition : public engine::Component {
public:
    std::string scene = "<Insert scene name>";
    float duration = 1.0f;
    engine::Color color{0, 0, 0, 1};

    void PerformTransition();
    void Deserialize(const engine::Json& fields) override;
    bool InvokeAction(const std::string& action) override;
};
