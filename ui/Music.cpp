/*
 * Plays the background music and runs the two settings switches, which meet in the stored
 * "music_on" and "sound_on" values. The music reads its value when it wakes and before each fade,
 * and the music button writes that value and sets the volume directly. A switch's press runs its
 * list of actions through InvokeAction, which flips the state, the picture or both. State and
 * picture are kept separately, in SwitchButton and SpriteSwapper, so they stay in step just as
 * long as each press changes both.
 */
#include "ui/Music.h"

#include <algorithm>

using namespace engine;

Handle<BackgroundMusic> BackgroundMusic::Instance;

void BackgroundMusic::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    clip = f.value("clip", clip);
    loop = f.value("loop", loop);
}

void BackgroundMusic::Awake() {
    Instance = this;
    // The music has its own volume: the sound switch (the listener volume) never silences it.
    Audio::SetMusicVolume(static_cast<float>(Preferences::GetInt("music_on", 0)));
    // Started after the volume is set, so music that is switched off is not heard for a moment
    // first. It plays even at volume 0, which lets the music button bring it in by raising the
    // volume alone.
    Audio::PlayMusic(Resources::LoadAudio(clip), loop);
}

void BackgroundMusic::OnDestroy() {
    // If a newer instance has already taken over the handle, the old one must leave that
    // instance's music running.
    if (Instance.get() != this) return;
    Audio::StopMusic();
    Instance.reset();
}

void BackgroundMusic::FadeIn() {
    if (Preferences::GetInt("music_on", 0) == 1) StartRoutine(FadeRoutine(1.0f, Fade::In));
}

void BackgroundMusic::FadeOut() {
    if (Preferences::GetInt("music_on", 0) == 1) StartRoutine(FadeRoutine(1.0f, Fade::Out));
}

Routine BackgroundMusic::FadeRoutine(float time, Fade type) {
    const float start = type == Fade::In ? 0.0f : 1.0f;
    const float end = type == Fade::In ? 1.0f : 0.0f;
    const float step = 1.0f / time;
    float i = 0;
    // The body runs before the test, and the clamp makes the last pass land exactly on the end
    // value. With a time of 1 and frames of 0.25 seconds a fade-out sets 0.75, 0.5, 0.25, 0 and 0
    // again, since i == 1 still passes the test.
    do {
        i += step * Time::frameSeconds();
        Audio::SetMusicVolume(Lerp(start, end, std::clamp(i, 0.0f, 1.0f)));
        co_await Wait(step * Time::frameSeconds());
    } while (i <= 1);
}

bool BackgroundMusic::InvokeAction(const std::string& action) {
    if (action == "FadeIn") FadeIn();
    else if (action == "FadeOut") FadeOut();
    else return false;
    return true;
}

// ---- sprite swapper ---------------------------------------------------------------------

void SpriteSwapper::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    enabledSprite = f.value("enabledSprite", enabledSprite);
    disabledSprite = f.value("disabledSprite", disabledSprite);
}

void SpriteSwapper::Awake() { m_image = entity()->GetComponent<UIImage>(); }

void SpriteSwapper::SwapSprite() {
    UIImage* image = m_image.get();
    // m_swapped is true while the enabled picture shows, and it starts out true. It flips even
    // without an image, so the image has to be resolved in Awake before the first swap.
    if (m_swapped) {
        if (image) image->SetSprite(disabledSprite);
        m_swapped = false;
    } else {
        if (image) image->SetSprite(enabledSprite);
        m_swapped = true;
    }
}

// ---- switches ---------------------------------------------------------------------------

void SwitchButton::Deserialize(const Json& f) {
    if (!f.is_object() || !f.contains("actions") || !f["actions"].is_array()) return;
    actions.clear();
    for (auto& a : f["actions"])
        if (a.is_string()) actions.push_back(a.get<std::string>());
}

void SwitchButton::Awake() {
    m_spriteSwapper = entity()->GetComponent<SpriteSwapper>();
    if (auto* button = entity()->GetComponent<UIButton>()) {
        // The listener holds a handle, so a press after this component is gone does nothing.
        Handle<SwitchButton> self(this);
        button->AddListener([self] {
            if (SwitchButton* s = self.get())
                for (const std::string& a : std::vector<std::string>(s->actions)) s->InvokeAction(a);
        });
    }
}

void SwitchButton::Start() {
    m_on = Preferences::GetInt(Key(), 0) == 1;
    // The swapper starts on the enabled picture, so a switch stored as off needs one swap to
    // match. A value never stored reads as 0, which is off.
    if (!m_on)
        if (SpriteSwapper* s = m_spriteSwapper.get()) s->SwapSprite();
}

void SwitchButton::ToggleSprite() {
    // Changes the state and the picture but stores nothing and leaves the volume alone; that is
    // Toggle's part.
    m_on = !m_on;
    if (SpriteSwapper* s = m_spriteSwapper.get()) s->SwapSprite();
}

bool SwitchButton::InvokeAction(const std::string& action) {
    if (action == "Toggle") Toggle();
    else if (action == "ToggleSprite") ToggleSprite();
    else if (action == "SwapSprite") {
        if (SpriteSwapper* s = m_spriteSwapper.get()) s->SwapSprite();
    } else return false;
    return true;
}

void MusicButton::Toggle() {
    m_on = !m_on;
    // The choice is stored even when the scene has no music object, and the next BackgroundMusic
    // applies it as it wakes.
    if (Find("BackgroundMusic")) Audio::SetMusicVolume(m_on ? 1.0f : 0.0f);
    Preferences::SetInt("music_on", m_on ? 1 : 0);
}

void SoundButton::Toggle() {
    m_on = !m_on;
    Audio::SetGlobalVolume(m_on ? 1.0f : 0.0f);
    Preferences::SetInt("sound_on", m_on ? 1 : 0);
}
