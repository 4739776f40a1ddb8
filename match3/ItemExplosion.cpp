// Breaker explosions, as far as they go for now: a breaker shows its blast and sounds, and the
// area it clears arrives with the breaker explosions proper (which replace this file).
#include <string>

#include "engine/Particles.h"
#include "match3/Item.h"
#include "meta/ui/AudioManager.h"

namespace {
const char* const kColorNames[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

void Blast(Item& piece, const char* family, void (AudioManager::*sound)()) {
    if (AudioManager* audio = AudioManager::instance.get()) (audio->*sound)();
    if (piece.color < 1 || piece.color > 6) return;
    engine::ParticlePool::Spawn(std::string("Effects/") + family + " (" + kColorNames[piece.color - 1] + ")",
                                piece.gameObject()->position());
}
}  // namespace

void Item::BombBreakerExplosion() { Blast(*this, "Explosion", &AudioManager::BombExplodeAudio); }
void Item::XBreakerExplosion() { Blast(*this, "Striped", &AudioManager::ColRowBreakerExplodeAudio); }
void Item::ColumnBreakerExplosion() { Blast(*this, "Striped", &AudioManager::ColRowBreakerExplodeAudio); }
void Item::RowBreakerExplosion() { Blast(*this, "Striped", &AudioManager::ColRowBreakerExplodeAudio); }
void Item::BigColumnBreakerExplosion() { Blast(*this, "Striped", &AudioManager::ColRowBreakerExplodeAudio); }
void Item::BigRowBreakerExplosion() { Blast(*this, "Striped", &AudioManager::ColRowBreakerExplodeAudio); }
void Item::CrossBreakerExplosion() { Blast(*this, "Striped", &AudioManager::ColRowBreakerExplodeAudio); }
void Item::RainbowExplosion() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->RainbowExplodeAudio();
    engine::ParticlePool::Spawn("Effects/Rainbow", gameObject()->position());
}
void Item::BombXBreakerExplosion() {
    BombBreakerExplosion();
    XBreakerExplosion();
}
void Item::CrossXBreakerExplosion() {
    CrossBreakerExplosion();
    XBreakerExplosion();
}
