#pragma once
// The local date-time as the life state stores it: the general date-and-time text of the device's
// culture. The game's culture writes "2026/12/24 9:05:07" (year/month/day, 24-hour clock, no
// leading zero on month, day and hour).
#include <optional>
#include <string>

#include "engine/Time.h"

namespace DateText {
// The text of the zero date (0001-01-01 00:00:00): no time has been recorded.
const std::string& Zero();
std::string Format(engine::DateTime time);
// Reads a text written by Format (surrounding blanks allowed); nothing when it is not one.
std::optional<engine::DateTime> Parse(const std::string& text);
}  // namespace DateText
