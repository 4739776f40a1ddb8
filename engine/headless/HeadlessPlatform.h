#pragma once
// The headless backend: no window, no audio device, virtual time at a fixed step. It draws only
// when asked to (for a screenshot), through an off-screen software renderer.
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace engine::headless {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(double step = 1.0 / 60.0) : step_(step) {}
    void PumpEvents() override {}
    double NextFrameDelta() override {
        return fastForward_ ? Engine::FastForwardDelta(step_, maxJump_) : step_;
    }
    // Lets the clock jump over frames in which nothing but time passes.
    void SetFastForward(bool on, double maxJump = 10.0) {
        fastForward_ = on;
        maxJump_ = maxJump;
    }
    Renderer* renderer() override { return drawing_ ? renderer_.get() : nullptr; }
    bool headless() const override { return true; }

    void SetStep(double step) { step_ = step; }
    // Gives the platform something to draw with (it draws only while drawing is on).
    void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
    void SetDrawing(bool on) { drawing_ = on; }
    Renderer* offscreen() { return renderer_.get(); }

private:
    double step_;
    std::unique_ptr<Renderer> renderer_;
    bool drawing_ = false;
    bool fastForward_ = false;
    double maxJump_ = 10.0;
};

}  // namespace engine::headless
