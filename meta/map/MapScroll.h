#pragma once
// Scrolling the map by hand: a drag of the mouse or a finger anywhere on the map (a drag that
// starts on a level button scrolls and does not press it), the mouse wheel, and a short glide
// after a flick. The content never leaves the map's top and bottom.
#include "engine/Engine.h"

class MapScroll : public engine::Component {
public:
    float dragThreshold = 12;   // reference units the pointer moves before a press becomes a drag
    float wheelStep = 160;      // reference units per wheel notch
    float glideDecay = 4.0f;    // how fast a flick's glide slows down (per second)

    bool dragging() const { return dragging_; }
    void Update() override;
    bool NeedsEveryFrame() const override { return pressed_ || velocity_ != 0; }
    void Deserialize(const engine::Json& fields) override;

private:
    bool pressed_ = false, dragging_ = false;
    float pressY_ = 0, startOffset_ = 0, lastY_ = 0, velocity_ = 0;
    bool OverMap() const;
    void SetOffset(float y);
};
