#pragma once
// What the advertising events carry, and where a banner sits.
#include <string>

#include "bridge/api/Event.h"

namespace Korvane::Api {

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
// The name of the position as the native side spells its constant ("BOTTOM").
const char* AdPositionConstant(AdPosition position);

struct FailedEventArgs : EventArgs {
    int Code = 0;
    std::string Message;
};

struct Reward : EventArgs {
    std::string Type;
    double Amount = 0;
};

}  // namespace Korvane::Api
