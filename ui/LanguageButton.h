#pragma once
// The settings dialogs' language switch: Chinese (the game's own texts) or English. The choice is
// remembered in the preferences and takes effect at once.
#include "engine/Engine.h"

class LanguageButton : public engine::Component {
public:
    // The key of the player's choice in the preference store: "zh" or "en" (absent: the locale's).
    static inline const std::string kPreferenceKey = "language";

    void Start() override;
    bool InvokeAction(const std::string& action) override;
    // Switches to the other language and remembers it.
    void Toggle();

private:
    void ShowName();
};
