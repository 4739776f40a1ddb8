#pragma once
// The headless backend: no window, no audio device, virtual time at a fixed step. It draws only
// when asked to (for a screenshot), through an off-screen software renderer.
#include <limits>
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace engine::headless {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(double step = 1.0 / 60.0) : step_(step) {}
    void PumpEvents() override {}
    // With fast-forward, the frames before the next one in which something happens are passed
    // over first (Engine::PassQuietFrames); the game sees every frame's clock as without it.
    double NextFrameDelta() override {
        if (fastForward_ && !drawing_) Engine::PassQuietFrames(step_, until_);
        return step_;
    }
    // Passes over frames in which nothing but time passes; frames from game time `until` on are
    // all run (a run that stops at a time stops on the same frame).
    void SetFastForward(bool on, double until = std::numeric_limits<double>::infinity()) {
        fastForward_ = on;
        until_ = until;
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
    double until_ = std::numeric_limits<double>::infinity();
};

}  // namespace engine::headless
