#pragma once
// The sounds the board makes, one function per sound. Each plays "Sounds/<clip>" once when the
// player has sound switched on. The shared AudioManager takes these over when it arrives; callers
// keep calling the same names.
#include <string>

namespace BoardAudio {
// Plays one clip by name ("cookieCrush") if the "sound_on" preference is 1.
void PlaySingleSound(const std::string& clip);

void CookieCrushAudio();
void BombBreakerAudio();
void ColRowBreakerAudio();
void RainbowAudio();
void DropAudio();
void WaffleExplodeAudio();
void CageExplodeAudio();
void MarshmallowExplodeAudio();
void ChocolateExplodeAudio();
void RockCandyExplodeAudio();
void GingerbreadExplodeAudio();
void CollectibleExplodeAudio();
}  // namespace BoardAudio
