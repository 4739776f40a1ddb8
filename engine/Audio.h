#pragma once
// Sound effects (one-shot, overlapping), one music player and a global volume.
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
};

namespace Audio {
void SetBackend(AudioBackend* backend);  // nullptr: silent
void PlayOneShot(const AudioClipRef& clip, float volume = 1);
void PlayMusic(const AudioClipRef& clip, bool loop = true);
void StopMusic();
bool MusicPlaying();
void SetMusicVolume(float volume);
float MusicVolume();
// The listener volume: scales every sound effect. The music ignores it and has its own volume.
void SetGlobalVolume(float volume);
float GlobalVolume();
// Every one-shot played so far, as (frame, clip path); tests read it, the engine never clears it
// unless asked.
const std::vector<std::pair<uint64_t, std::string>>& PlayedLog();
void ClearLog();
}  // namespace Audio

}  // namespace engine
