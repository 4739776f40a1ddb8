#pragma once
// One clock for the whole game. The window feeds real frame times, the headless backend feeds
// virtual time; game code reads the same values either way.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

namespace Time {
float time();               // game time at the start of this frame, seconds
double timeAsDouble();
float frameSeconds();          // duration of the last frame
constexpr float fixedStepSeconds = 0.02f;
uint64_t frameCount();
// How many seconds of game time pass in one second of frames (1 unless something hurries the game
// on); Reset sets it back to 1.
void SetScale(double scale);
double Scale();
// Advances the clock by one frame of dt seconds times the scale (main loop only); the game seconds
// that passed.
double Advance(double dt);
void Reset();
}  // namespace Time

// Local date and time, as 100-nanosecond ticks since 0001-01-01 00:00:00 (local clock).
struct DateTime {
    int64_t ticks = 0;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static DateTime Now();
    static DateTime SystemNow();  // the device's clock, whatever source Now() has
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    DateTime AddSeconds(double s) const { return {ticks + static_cast<int64_t>(s * TicksPerSecond)}; }
    double SecondsSince(DateTime earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
    }
    auto operator<=>(const DateTime&) const = default;
};

// Replaces the source of DateTime::Now (tests move time with it); nullptr restores the system clock.
// A replaced clock comes without real time beside it (RealNow answers an unknown counter) until
// SetRealTimeSource gives one.
void SetNowSource(std::function<DateTime()> source);

// Real time that no setting of the local clock moves: seconds on a counter, and the counter's name.
// On Linux the counter runs since the machine started ("boot <id>"), across runs of the game; where
// there is none, one that runs since this process started. An empty name means unknown.
struct RealMoment {
    std::string counter;
    double seconds = 0;
};
RealMoment RealNow();
RealMoment SystemRealNow();  // the machine's counter, whatever source RealNow() has
// Replaces the source of RealNow (tests); nullptr restores the machine's counter.
void SetRealTimeSource(std::function<RealMoment()> source);

}  // namespace engine
