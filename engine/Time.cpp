/*
 * Keeps a frame clock that moves only through Advance, and beside it wall-clock dates and a
 * real-time counter. Dates are packed into ticks through a count of days and unpacked by the
 * inverse arithmetic. The local and the real clock each ask a replaceable source first.
 * SetNowSource also resets the real source, so a test replacing both must call SetRealTimeSource
 * second.
 */
#include "engine/Time.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <time.h>

namespace engine {
namespace {
struct Clock {
    double time = 0;
    double delta = 0;
    uint64_t frames = 0;
    double scale = 1;
};
Clock& TheClock() {
    static Clock clock;
    return clock;
}
std::function<DateTime()>& NowSource() {
    static std::function<DateTime()> source;
    return source;
}

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months run from March as 0: for 1 May, (153 * 2 + 2) / 5 = 61, the days of March and April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // shift epoch from 0000-03-01 to 0001-01-01
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing: the last day of an era, 146096, becomes 145999 and
    // gives year 399, where a plain division by 365 would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
constexpr int64_t TicksPerDay = DateTime::TicksPerSecond * 86400;
}  // namespace

float Time::time() { return static_cast<float>(TheClock().time); }
double Time::timeAsDouble() { return TheClock().time; }
float Time::frameSeconds() { return static_cast<float>(TheClock().delta); }
uint64_t Time::frameCount() { return TheClock().frames; }
// Zero, negative and NaN scales all fall back to 1, so scaling can't stop the clock or turn it
// back.
void Time::SetScale(double scale) { TheClock().scale = scale > 0 ? scale : 1; }
double Time::Scale() { return TheClock().scale; }
double Time::Advance(double dt) {
    // Scaled first, so time, delta and the result agree: 0.02 at scale 3 counts as 0.06.
    dt *= TheClock().scale;
    TheClock().time += dt;
    TheClock().delta = dt;
    ++TheClock().frames;
    return dt;
}
void Time::Reset() { TheClock() = Clock{}; }

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, month, day);
    return {days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond};
}

DateTime DateTime::Now() { return NowSource() ? NowSource()() : SystemNow(); }

DateTime DateTime::SystemNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The calendar fields hold whole seconds only; the microseconds are added afterwards, at 10
    // ticks each.
    auto sub = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    DateTime dt = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec);
    dt.ticks += sub * 10;
    return dt;
}

int DateTime::Year() const { int y, m, d; CivilFromDays(ticks / TicksPerDay, y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(ticks / TicksPerDay, y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(ticks / TicksPerDay, y, m, d); return d; }
int DateTime::Hour() const { return static_cast<int>((ticks % TicksPerDay) / (3600LL * TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>((ticks % (3600LL * TicksPerSecond)) / (60LL * TicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>((ticks % (60LL * TicksPerSecond)) / TicksPerSecond); }

namespace {
struct RealSource {
    std::function<RealMoment()> source;
    bool unknown = false;  // a replaced local clock without a real one beside it
};
RealSource& Real() {
    static RealSource r;
    return r;
}
}  // namespace

void SetNowSource(std::function<DateTime()> source) {
    // Must come before the move below, which may leave source empty. A null source clears the
    // mark, and any earlier real source is dropped either way.
    Real() = RealSource{nullptr, source != nullptr};
    NowSource() = std::move(source);
}

RealMoment SystemRealNow() {
    // Worked out once, so the counter keeps one name for the whole process.
    static const std::string counter = [] {
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(in, id);
        if (!id.empty()) return "boot " + id;
        // No machine counter: one of this process only.
        return "process " + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
#ifdef CLOCK_BOOTTIME
    // Boot time is read only under a boot name, so the seconds always belong to the counter named.
    if (counter.rfind("boot ", 0) == 0) {
        timespec t{};
        clock_gettime(CLOCK_BOOTTIME, &t);
        return {counter, static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9};
    }
#endif
    // Set on the first call, so these seconds start near zero.
    static const auto start = std::chrono::steady_clock::now();
    return {counter, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

RealMoment RealNow() {
    if (Real().source) return Real().source();
    if (Real().unknown) return {};
    return SystemRealNow();
}

void SetRealTimeSource(std::function<RealMoment()> source) { Real() = RealSource{std::move(source), false}; }

}  // namespace engine
