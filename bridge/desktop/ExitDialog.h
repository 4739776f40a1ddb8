#pragma once
// The desktop's exit confirmation: the game's own dialog over everything, "是" leaves and "否" stays.
// One at a time; asking again while it is open changes nothing.
#include <functional>

#include "engine/Engine.h"

namespace Korvane::Desktop::ExitDialog {

// Opens the dialog; exactly one of the two runs when the player answers.
void Open(std::function<void()> onYes, std::function<void()> onNo);
bool IsOpen();
// The open dialog's buttons (tests press them as a player would); nullptr when none is open.
engine::Entity* YesButton();
engine::Entity* NoButton();

}  // namespace Korvane::Desktop::ExitDialog
