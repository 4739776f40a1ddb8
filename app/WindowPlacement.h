#pragma once
// The window's place and size, remembered in the data folder between runs ("window.json").
#include <filesystem>
#include <optional>

#include "engine/sdl/Backends.h"

namespace WindowPlacement {

// The remembered place, or nothing when there is none or it cannot be used (logged).
std::optional<engine::sdl::WindowGeometry> Load(const std::filesystem::path& dataDir);
// Remembers `g` (written atomically); a failure is logged and otherwise ignored.
void Save(const std::filesystem::path& dataDir, const engine::sdl::WindowGeometry& g);

}  // namespace WindowPlacement
