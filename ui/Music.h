#pragma once
// Background music with its fades, and the music and sound switches.
#include <string>

#include "engine/Engine.h"

class BackgroundMusic : public engine::Component {
public:
    enum class Fade { In = 0, Out = 1 };
    static engine::Handle<BackgroundMusic> Instance;

    std::string clip = "Music/background";  // scene data
    bool loop = true;

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(const engine::Json& fields) override;
    void FadeIn();
    void FadeOut();
    bool InvokeAction(const std::string& action) override;

private:
    engine::Routine FadeRoutine(float time, Fade type);
};

// Swaps a toggle button's image between its two pictures.
class SpriteSwapper : public engine::Component {
public:
    std::string enabledSprite, disabledSprite;
    bool m_swapped = true;
    engine::Handle<engine::UIImage> m_image;

    void Awake() override;
    void SwapSprite();
    bool IsEnabled() const { return m_swapped; }
    void Deserialize(const engine::Json& fields) override;
};

// A switch button. "actions" (scene data) lists what a press does, in order: "Toggle" (flip the
// switch and store it), "ToggleSprite" (flip and swap the picture), "SwapSprite" (only swap the
// picture). Toggle and ToggleSprite each flip the state, so a press binds one of them; the default
// press flips the switch and swaps the picture once.
class SwitchButton : public engine::Component {
public:
    engine::Handle<SpriteSwapper> m_spriteSwapper;
    bool m_on = false;
    std::vector<std::string> actions{"Toggle", "SwapSprite"};

    void Awake() override;
    void Start() override;
    void ToggleSprite();
    virtual void Toggle() = 0;
    void Deserialize(const engine::Json& fields) override;
    bool InvokeAction(const std::string& action) override;

protected:
    virtual const char* Key() const = 0;
};

class MusicButton : public SwitchButton {
public:
    void Toggle() override;

protected:
    const char* Key() const override { return "music_on"; }
};

class SoundButton : public SwitchButton {
public:
    void Toggle() override;

protected:
    const char* Key() const override { return "sound_on"; }
};
