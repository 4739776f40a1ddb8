/*
 * Turns a 64-bit seed into repeatable integers and floats. Seed fills the four state words, Next
 * steps them, and both Range overloads map its output onto the caller's interval. Game and Visual
 * are separate static instances, so draws from one never shift the other.
 */
#include "engine/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 63; at 0 the right shift by 64 would be undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t RandomGenerator::Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int RandomGenerator::Range(int a, int b) {
    // An empty range consumes no draw, so the sequence does not advance.
    if (b <= a) return a;
    // Widened first, since b - a can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw uniform for every span.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do x = Next();
    while (x >= limit);
    return static_cast<int>(a + static_cast<int64_t>(x % span));
}

float RandomGenerator::Range(float a, float b) {
    // 24 random bits over [0, 2^24] inclusive, so both ends can be drawn.
    const uint64_t x = Next() % ((1u << 24) + 1);
    const float t = static_cast<float>(x) / static_cast<float>(1u << 24);
    return a + (b - a) * t;
}

RandomGenerator& Random::Game() {
    static RandomGenerator g(1);
    return g;
}
RandomGenerator& Random::Visual() {
    static RandomGenerator g(2);
    return g;
}
void Random::SeedAll(uint64_t seed) {
    Game().Seed(seed);
    Visual().Seed(seed ^ 0xA5A5A5A5DEADBEEFull);
}

}  // namespace engine
