#pragma once
// The desktop's toast: a short message in a dark rounded strip near the bottom of the screen, shown
// for two seconds and faded out. One at a time: a new message replaces the one on screen.
#include <string>

#include "engine/Engine.h"

namespace Korvane::Desktop {

class ToastView : public engine::Component {
public:
    static constexpr float kSeconds = 2.0f, kFadeSeconds = 0.3f;
    // Shows `text` on the overlay (and writes it to the log, where bots and tests read it).
    static void Show(const std::string& text);
    // The message on screen, or "" when none is.
    static std::string Current();

    std::string text;
    void Start() override;

private:
    engine::Routine Life();
};

}  // namespace Korvane::Desktop
