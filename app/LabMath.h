#pragma once
// Small sums shared by the level lab and the simulated players.
#include <cmath>
#include <cstdint>

// A well-spread 64-bit value from another: seeds of games and players drawn from one master seed.
inline uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// `x` rounded to `decimals` places, as the JSON lines print it.
inline double Round(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}
