#pragma once
// Two seedable generators. The game generator serves every draw that can change the board or the
// rules; the visual generator serves draws that only change looks (particles, wiggles), so drawing
// a picture never changes the game. Integers are drawn from [a, b) with b excluded, floats from
// [a, b]; the mapping is our own so a seed gives the same game on every platform.
#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    int Range(int a, int b);         // [a, b); a when b <= a
    float Range(float a, float b);   // [a, b]
    float Value() { return Range(0.0f, 1.0f); }
    uint64_t State() const { return s_[0] ^ s_[1] ^ s_[2] ^ s_[3]; }

private:
    uint64_t s_[4];
};

namespace Random {
RandomGenerator& Game();
RandomGenerator& Visual();
// Seeds both generators from one number (the visual one from a derived seed).
void SeedAll(uint64_t seed);
inline int Range(int a, int b) { return Game().Range(a, b); }
inline float Range(float a, float b) { return Game().Range(a, b); }
}  // namespace Random

}  // namespace engine
