/*
 * Passes sound calls to a backend that may be absent, and remembers the volumes, whether music was
 * started and the recent one-shots. The getters and the log read this state, so they work without
 * a backend.
 */
#include "engine/Audio.h"

#include "engine/Time.h"

namespace engine {
namespace {
struct AudioState {
    AudioBackend* backend = nullptr;
    float musicVolume = 1, globalVolume = 1;
    bool musicPlaying = false;
    std::vector<std::pair<uint64_t, std::string>> log;
};
AudioState& A() {
    static AudioState a;
    return a;
}
}  // namespace

void Audio::SetBackend(AudioBackend* backend) { A().backend = backend; }

void Audio::PlayOneShot(const AudioClipRef& clip, float volume) {
    if (!clip) return;
    A().log.emplace_back(Time::frameCount(), clip->path);
    // The 4097th entry drops the oldest 2048 and leaves 2049, which bounds the memory without
    // shifting the list on each sound.
    if (A().log.size() > 4096) A().log.erase(A().log.begin(), A().log.begin() + 2048);
    if (A().backend) A().backend->PlayOneShot(*clip, volume);
}

void Audio::PlayMusic(const AudioClipRef& clip, bool loop) {
    if (!clip) return;
    // Records the request, not the sound itself: it is set without a backend too.
    A().musicPlaying = true;
    if (A().backend) A().backend->PlayMusic(*clip, loop, A().musicVolume);
}

void Audio::StopMusic() {
    A().musicPlaying = false;
    if (A().backend) A().backend->StopMusic();
}

bool Audio::MusicPlaying() { return A().musicPlaying; }

void Audio::SetMusicVolume(float v) {
    A().musicVolume = v;
    if (A().backend) A().backend->SetMusicVolume(v);
}
float Audio::MusicVolume() { return A().musicVolume; }

void Audio::SetGlobalVolume(float v) {
    A().globalVolume = v;
    if (A().backend) A().backend->SetMasterVolume(v);
}
float Audio::GlobalVolume() { return A().globalVolume; }

const std::vector<std::pair<uint64_t, std::string>>& Audio::PlayedLog() { return A().log; }
void Audio::ClearLog() { A().log.clear(); }

}  // namespace engine
