/*
 * Keeps one sound player alive across scenes and loads its clips from scene data or default paths.
 * Deserialize fills the clip fields through a table of names and member pointers, and Awake calls
 * it with an empty object if it has not run yet. Playback goes through PlaySingleSound, which
 * checks the sound preference; PlayLimited adds a flag per kind of sound that blocks repeats until
 * a routine clears it after delay seconds.
 */
#include "ui/AudioManager.h"

#include <utility>

using namespace engine;

Handle<AudioManager> AudioManager::instance;

namespace {
// Every clip field with its scene-data name.
constexpr std::pair<const char*, AudioClipRef AudioManager::*> kClips[] = {
    {"swap", &AudioManager::swap},
    {"swapBack", &AudioManager::swapBack},
    {"cookieCrush", &AudioManager::cookieCrush},
    {"bomb", &AudioManager::bomb},
    {"bombExplode", &AudioManager::bombExplode},
    {"colRowBreaker", &AudioManager::colRowBreaker},
    {"colRowBreakerExplode", &AudioManager::colRowBreakerExplode},
    {"rainbow", &AudioManager::rainbow},
    {"rainbowExplode", &AudioManager::rainbowExplode},
    {"drop", &AudioManager::drop},
    {"coinPay", &AudioManager::coinPay},
    {"coinAdd", &AudioManager::coinAdd},
    {"waffleExplode", &AudioManager::waffleExplode},
    {"collectTarget", &AudioManager::collectTarget},
    {"cageExplode", &AudioManager::cageExplode},
    {"gingerbreadExplode", &AudioManager::gingerbreadExplode},
    {"gingerbread", &AudioManager::gingerbread},
    {"marshmallowExplode", &AudioManager::marshmallowExplode},
    {"collectibleExplode", &AudioManager::collectibleExplode},
    {"chocolateExplode", &AudioManager::chocolateExplode},
    {"rockCandyExplode", &AudioManager::rockCandyExplode},
    {"amazing", &AudioManager::amazing},
    {"exellent", &AudioManager::exellent},
    {"great", &AudioManager::great},
    {"star1", &AudioManager::star1},
    {"star2", &AudioManager::star2},
    {"star3", &AudioManager::star3},
    {"buttonClick", &AudioManager::buttonClick},
    {"UIPopupTarget", &AudioManager::UIPopupTarget},
    {"UIPopupCompleted", &AudioManager::UIPopupCompleted},
    {"UIPopupWin", &AudioManager::UIPopupWin},
    {"UIPopupLose", &AudioManager::UIPopupLose},
    {"UIPopupNoMatches", &AudioManager::UIPopupNoMatches},
    {"singleBooster", &AudioManager::singleBooster},
    {"rowBooster", &AudioManager::rowBooster},
    {"columnBooster", &AudioManager::columnBooster},
    {"rainbowBooster", &AudioManager::rainbowBooster},
    {"ovenBooster", &AudioManager::ovenBooster},
};
}  // namespace

void AudioManager::Deserialize(const Json& f) {
    const Json* paths = f.is_object() && f.contains("clips") && f["clips"].is_object() ? &f["clips"] : nullptr;
    // A missing or non-string entry falls back to its default path, so every field is assigned on
    // each call, even when f is not an object.
    for (auto [name, field] : kClips) {
        std::string path = std::string("Sounds/") + name;
        if (paths && paths->contains(name) && (*paths)[name].is_string()) path = (*paths)[name].get<std::string>();
        this->*field = Resources::LoadAudio(path);
    }
    if (f.is_object() && f.contains("delay") && f["delay"].is_number()) delay = f["delay"].get<float>();
    // Set even when only defaults were loaded, so that Awake does not load them again over
    // scene-given paths.
    clipsLoaded_ = true;
}

void AudioManager::Awake() {
    // A later copy destroys its own entity and returns before it can replace the instance or be
    // kept across scenes.
    if (instance && instance.get() != this) {
        Destroy(entity());
        return;
    }
    instance = this;
    KeepAcrossScenes(entity());
    // Clips default to "Sounds/<name>" when the scene gives none.
    if (!clipsLoaded_) Deserialize(Json::object());
}

void AudioManager::OnDestroy() {
    // A discarded duplicate also gets here, and must not clear the handle to the surviving
    // instance.
    if (instance.get() == this) instance.reset();
}

void AudioManager::PlaySingleSound(const AudioClipRef& clip) {
    // An unset preference reads as 0, so nothing plays until "sound_on" is stored as 1.
    if (Preferences::GetInt("sound_on", 0) != 1) return;
    Audio::PlayOneShot(clip, 1.0f);
}

void AudioManager::PlayLimited(Flag flag, const AudioClipRef& clip) {
    if (this->*flag) return;
    // The guard is taken even with sound off, so switching sound on never replays a dropped sound.
    this->*flag = true;
    PlaySingleSound(clip);
    // Every path that sets the flag must start this routine, or that sound would stay blocked.
    StartRoutine(ReleaseFlag(flag));
}

Routine AudioManager::ReleaseFlag(Flag flag) {
    co_await Wait(delay);
    this->*flag = false;
}

bool AudioManager::InvokeAction(const std::string& action) {
    // Actions are matched by exact name; false tells the caller that this component did not handle
    // it.
    if (action == "ButtonClickAudio") {
        ButtonClickAudio();
        return true;
    }
    return false;
}
