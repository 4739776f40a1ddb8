#include "progress/TrustedClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace TrustedClock {
namespace {
using engine::DateTime;
using engine::RealMoment;

// Real time and the local clock at one moment, and how far the clock had then been moved in all.
struct Anchor {
    std::string counter;
    double real = 0;
    int64_t wall = 0;
    int64_t moved = 0;  // ticks the local clock was moved, in total, by hand
};
// Differences below this are the clocks' own wander (and frame timing), not a hand on the clock.
constexpr double kWanderSeconds = 2.0;
constexpr int64_t kMostMoved = 100LL * 366 * 86400 * DateTime::TicksPerSecond;

struct State {
    std::string text;  // the stored anchor as last read or written
    std::optional<Anchor> anchor;
};
State& S() {
    static State s;
    return s;
}

std::optional<Anchor> Parse(const std::string& text) {
    Anchor a;
    char counter[128] = {};
    long long wall = 0, moved = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%127[^|]|%lf|%lld|%lld%n", counter, &a.real, &wall, &moved, &used) != 4 ||
        static_cast<size_t>(used) != text.size() || !std::isfinite(a.real) || std::llabs(moved) > kMostMoved)
        return std::nullopt;
    a.counter = counter;
    a.wall = wall;
    a.moved = moved;
    return a;
}

std::string Text(const Anchor& a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s|%.3f|%lld|%lld", a.counter.c_str(), a.real, static_cast<long long>(a.wall),
                  static_cast<long long>(a.moved));
    return buf;
}

void Keep(const Anchor& a) {
    S().anchor = a;
    S().text = Text(a);
    engine::Preferences::SetString(kPreferenceKey, S().text);
}
}  // namespace

DateTime Now() {
    const DateTime wall = DateTime::Now();
    const RealMoment real = engine::RealNow();
    State& s = S();
    // Read again whenever the store holds something else (a new run, a store read anew).
    if (const std::string stored = engine::Preferences::GetString(kPreferenceKey, ""); stored != s.text) {
        s.text = stored;
        s.anchor = stored.empty() ? std::nullopt : Parse(stored);
        if (!stored.empty() && !s.anchor)
            engine::Log::Info("clock: the stored \"", kPreferenceKey, "\" is unreadable; the clock is read as it is");
    }
    const int64_t moved = s.anchor ? s.anchor->moved : 0;
    if (real.counter.empty()) return DateTime{wall.ticks - moved};
    if (!s.anchor || s.anchor->counter != real.counter) {
        // A new counter (the machine restarted): nothing to compare with; go on from here.
        Keep({real.counter, real.seconds, wall.ticks, moved});
        return DateTime{wall.ticks - moved};
    }
    const Anchor& a = *s.anchor;
    const double drift = static_cast<double>(wall.ticks - a.wall) / DateTime::TicksPerSecond - (real.seconds - a.real);
    if (std::fabs(drift) > kWanderSeconds) {
        const int64_t by = static_cast<int64_t>(drift * DateTime::TicksPerSecond);
        engine::Log::Info("clock: the local clock was moved by ", static_cast<long long>(drift),
                          " s; lives, daily cards and the wheel count real time only");
        Keep({real.counter, real.seconds, wall.ticks, std::clamp(a.moved + by, -kMostMoved, kMostMoved)});
    }
    return DateTime{wall.ticks - s.anchor->moved};
}

}  // namespace TrustedClock
