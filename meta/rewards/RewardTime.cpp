/*
 * Turns date-times into stored texts and back by way of tick counts. Reading goes by fixed
 * character positions: the numbers are taken first, their ranges are checked next, and only then
 * is a date built from them. A round-trip text that breaks the layout at some point gives nullopt,
 * not a partly read date.
 */
#include "meta/rewards/RewardTime.h"

#include <cctype>
#include <cstdio>

namespace RewardTime {

using engine::DateTime;

namespace {
// Ticks of 10000-01-01 00:00:00, one past the last representable moment.
const int64_t kEndTicks = DateTime::FromParts(10000, 1, 1).ticks;

// Reads exactly n digits from position at. After a false result, out may be untouched or hold a
// partial number, so it counts only after true.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// m must be 1 to 12, since it indexes the table. February has 29 days in 2024 and 2000, but 28 in
// 1900.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}
}  // namespace

std::string FormatRoundTrip(DateTime time) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", time.Year(), time.Month(), time.Day(),
                  time.Hour(), time.Minute(), time.Second(),
                  static_cast<long long>(time.ticks % DateTime::TicksPerSecond));
    return text;
}

std::optional<DateTime> ParseRoundTrip(const std::string& s) {
    int y, mo, d, h, mi, sec;
    // The length test stands before the first direct index, so the separators up to s[16] can be
    // read.
    if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
        s[16] != ':' || !Digits(s, 17, 2, sec))
        return std::nullopt;
    // The month range is tested before DaysInMonth uses it as an index.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    size_t at = 19;
    int64_t fraction = 0;
    if (at < s.size() && s[at] == '.') {
        int64_t scale = DateTime::TicksPerSecond;
        size_t digits = 0;
        // The scale shrinks tenfold before each use, so ".25" adds two tenths and five hundredths
        // of a second. Digits past the seventh are passed over without effect.
        for (++at; at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])); ++at, ++digits)
            if (digits < 7) fraction += (s[at] - '0') * (scale /= 10);
        if (digits == 0) return std::nullopt;
    }
    // The offset ("Z", "+08:00") is accepted and ignored: these times are read as local ones.
    int oh, om;
    if (at < s.size() && s[at] == 'Z') ++at;
    else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        if (!Digits(s, at + 1, 2, oh) || at + 3 >= s.size() || s[at + 3] != ':' || !Digits(s, at + 4, 2, om) ||
            oh > 14 || om > 59)
            return std::nullopt;
        at += 6;
    }
    if (at != s.size()) return std::nullopt;
    DateTime t = DateTime::FromParts(y, mo, d, h, mi, sec);
    t.ticks += fraction;
    return t;
}

std::optional<DateTime> ParseTicks(const std::string& s) {
    if (s.empty() || s.size() > 19) return std::nullopt;
    int64_t ticks = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        ticks = ticks * 10 + (c - '0');
    }
    if (ticks >= kEndTicks) return std::nullopt;
    return DateTime{ticks};
}

std::string HoursMinutesSeconds(int64_t ticks) {
    const int64_t seconds = ticks / DateTime::TicksPerSecond;
    // For 90061 seconds, s is 1, m is 1501 % 60 = 1 and h is 25 % 24 = 1, which gives "01:01:01".
    const int64_t s = seconds % 60, m = seconds / 60 % 60, h = seconds / 3600 % 24;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
    return text;
}

}  // namespace RewardTime
