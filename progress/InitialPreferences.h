#pragma once
// First-run defaults of the music and sound switches: both on, written only when missing, so a
// player who switched one off keeps it off.
#include "engine/Object.h"

class InitialPreferences : public engine::Component {
public:
    void Awake() override;
};
