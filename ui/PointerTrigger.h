#pragma once
// Touch-down and touch-up bindings for a UI element, for what a plain click cannot say: the
// tutorial overlays swallow a touch from the moment a finger lands on them until it is lifted.
//
//   "components": [ { "type": "PointerTrigger",
//                     "fields": { "onPointerDown": [ { "call": "MaskDown" } ],
//                                 "onPointerUp":   [ { "call": "MaskUp" } ], "still": true } } ]
//
// Bindings resolve like a button's (the element's own components, then its ancestors'). The
// release counts wherever the finger is lifted, so every press gets its release. With "still" the
// element does not shrink under the finger (a dimmer that must not move).
#include <vector>

#include "engine/Engine.h"

class PointerTrigger : public engine::Component {
public:
    std::vector<engine::UIButton::Binding> onPointerDown;
    std::vector<engine::UIButton::Binding> onPointerUp;
    bool still = false;

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    void Update() override;
    // Only between a press and its release.
    bool NeedsEveryFrame() const override { return pressed_; }

    bool pressed() const { return pressed_; }

private:
    void PointerDown();
    bool pressed_ = false;
    engine::Vector3 scaleAtPress_{1, 1, 1};
};
