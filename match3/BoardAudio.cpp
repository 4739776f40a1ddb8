/*
 * Gives each board sound a named function that hands a fixed clip name to one shared player, which
 * checks the sound preference before it loads and plays the clip.
 */
#include "match3/BoardAudio.h"

#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"

namespace BoardAudio {

void PlaySingleSound(const std::string& clip) {
    // The default of 0 keeps a player without a saved preference silent. The preference is read on
    // each call, so a change applies from the next sound.
    if (engine::PlayerPrefs::GetInt("sound_on", 0) != 1) return;
    engine::Audio::PlayOneShot(engine::Resources::LoadAudio("Sounds/" + clip));
}

void CookieCrushAudio() { PlaySingleSound("cookieCrush"); }
void BombBreakerAudio() { PlaySingleSound("bomb"); }
void ColRowBreakerAudio() { PlaySingleSound("colRowBreaker"); }
void RainbowAudio() { PlaySingleSound("rainbow"); }
void DropAudio() { PlaySingleSound("drop"); }
void WaffleExplodeAudio() { PlaySingleSound("waffleExplode"); }
void CageExplodeAudio() { PlaySingleSound("cageExplode"); }
void MarshmallowExplodeAudio() { PlaySingleSound("marshmallowExplode"); }
void ChocolateExplodeAudio() { PlaySingleSound("chocolateExplode"); }
void RockCandyExplodeAudio() { PlaySingleSound("rockCandyExplode"); }
void GingerbreadExplodeAudio() { PlaySingleSound("gingerbreadExplode"); }
void CollectibleExplodeAudio() { PlaySingleSound("collectibleExplode"); }

}  // namespace BoardAudio
