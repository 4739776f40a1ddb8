#include "ui/LanguageButton.h"

#include "engine/Localization.h"
#include "ui/AudioManager.h"

using namespace engine;

void LanguageButton::Start() { ShowName(); }

bool LanguageButton::InvokeAction(const std::string& action) {
    if (action != "Toggle") return false;
    Toggle();
    return true;
}

void LanguageButton::Toggle() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
    const std::string next = Localization::Language() == "en" ? "zh" : "en";
    Preferences::SetString(kPreferenceKey, next);
    Localization::SetLanguage(next);
    ShowName();
}

// The button names the language it switches to, each in its own script, so a player who cannot
// read the current one still finds it.
void LanguageButton::ShowName() {
    Entity* label = entity()->FindChild("Label");
    UIText* text = label ? label->GetComponent<UIText>() : nullptr;
    if (text) text->text = Localization::Language() == "en" ? "\u4e2d\u6587" : "English";
}
