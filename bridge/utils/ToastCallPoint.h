#pragma once
// Where the game shows a short message to the player ("再按一次退出", a reward received). Until the
// toast display exists the text only reaches the log; the display (or a test) installs its own sink.
#include <functional>
#include <string>

namespace Korvane::Utils::ToastCallPoint {

using Sink = std::function<void(const std::string& text)>;
// Shows `text` through the installed sink, or writes it to the log when none is installed.
void Show(const std::string& text);
// Installs `sink`, or with an empty one the log-only default again.
void Install(Sink sink);

}  // namespace Korvane::Utils::ToastCallPoint
