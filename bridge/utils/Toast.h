#pragma once
// A short message for the player: the platform's own toast where it has one, the game's on-screen
// strip on the desktop. The game's toast call point leads here once the bridge is registered.
#include <string>

namespace Korvane::Utils::Toast {

void ShowMessage(const std::string& msg);

}  // namespace Korvane::Utils::Toast
