#pragma once
// A push button that plays its "Pressed" animation and runs its handlers 0.1 s after touch-down.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

class AnimatedButton : public engine::Component {
public:
    bool interactable = true;
    // Handlers added in code; bindings from scene data ("onClick": [{ "target", "call" }]).
    std::vector<std::function<void()>> onClick;
    std::vector<engine::UIButton::Binding> bindings;
    engine::Handle<engine::Animator> m_animator;

    void Awake() override;
    void Deserialize(const engine::Json& fields) override;
    void OnPointerDown(int pointerButton);
    void Press();
    void InvokeOnClickAction();

private:
    engine::Routine InvokeLater();
};
