/*
 * Turns a date-time into the text the life state stores and back again; a text of the wrong shape
 * or with an impossible date gives nothing.
 */
#include "progress/DateText.h"

#include <cstdio>

namespace DateText {

const std::string& Zero() {
    // Built once, on the first call: "0001/1/1 0:00:00".
    static const std::string zero = Format(engine::DateTime{});
    return zero;
}

std::string Format(engine::DateTime t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d/%d/%d %d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                  t.Second());
    return buf;
}

std::optional<engine::DateTime> Parse(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    if (std::sscanf(text.c_str(), " %d/%d/%d %d:%d:%d %n", &y, &mo, &d, &h, &mi, &s, &used) != 6) return std::nullopt;
    // %n counts the characters read, so trailing text, as in "9:05:07x", is refused.
    if (static_cast<size_t>(used) != text.size()) return std::nullopt;
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 59)
        return std::nullopt;
    // February was allowed 29 days above: 2000 and 2024 pass, 1900 and 2026 do not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return std::nullopt;
    return engine::DateTime::FromParts(y, mo, d, h, mi, s);
}

}  // namespace DateText
