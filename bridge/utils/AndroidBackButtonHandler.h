#pragma once
// The back key during play: the first press shows "再按一次退出"; a second press within 3 s asks for
// the exit confirmation. A press after the 3 s shows the reminder again.
#include "engine/Engine.h"

namespace Korvane::Utils {

class AndroidBackButtonHandler : public engine::Component {
public:
    static constexpr double kSecondPressMs = 3000;
    double lastTime = 0;  // milliseconds since 1970 of the press that showed the reminder
    // Set by the dialog layer: true when an open dialog used the key (it closed, or it stays
    // because it has no way back), so the game is not left from under it.
    static std::function<bool()> dialogTakesBackKey;

    void Update() override;
    bool NeedsEveryFrame() const override { return false; }  // reacts to input only
};

// Milliseconds from 1970-01-01 00:00:00 to the local date and time now (the engine's clock).
double LocalMillisecondsNow();

}  // namespace Korvane::Utils
