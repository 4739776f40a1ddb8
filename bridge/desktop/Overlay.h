#pragma once
// The desktop's own layer above every scene: one persistent canvas that carries the simulated ads,
// the exit confirmation and the toasts, and the small builders those use.
#include <string>

#include "engine/Engine.h"

namespace Korvane::Desktop {

constexpr int kOverlayOrder = 1000;  // above every scene canvas

// The overlay canvas, made (and kept across scene loads) on first use.
engine::Entity* Overlay();
// Visible size of the canvas in reference units.
engine::Vector3 OverlaySize();

engine::Entity* Panel(engine::Entity* parent, const std::string& name, engine::Vector3 position,
                          engine::Vector3 size, engine::Color color, bool blocksTouches = false);
engine::Entity* Picture(engine::Entity* parent, const std::string& name, engine::Vector3 position,
                            engine::Vector3 size, const std::string& sprite);
engine::Entity* Label(engine::Entity* parent, const std::string& name, engine::Vector3 position,
                          engine::Vector3 size, const std::string& text, float fontSize, engine::Color color,
                          engine::Color outline = {0, 0, 0, 0});
// A picture that answers clicks.
engine::Entity* Button(engine::Entity* parent, const std::string& name, engine::Vector3 position,
                           engine::Vector3 size, const std::string& sprite, std::function<void()> onClick);

}  // namespace Korvane::Desktop
