#pragma once
// The date-time texts the reward features keep in the preference store: the round-trip text of
// the daily card pick ("2024-05-01T14:05:09.1234567", an offset after it is accepted and ignored,
// since every time here is local) and the tick count of the wheel's free spin.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Time.h"

namespace RewardTime {

std::string FormatRoundTrip(engine::DateTime time);
// Nothing when the text is not a round-trip date-time of years 1 to 9999.
std::optional<engine::DateTime> ParseRoundTrip(const std::string& text);
// A decimal tick count; nothing when the text is not one or it lies outside years 1 to 9999.
std::optional<engine::DateTime> ParseTicks(const std::string& text);
// "HH:MM:SS" of a span: its hours (days left out, as the countdowns show them), minutes, seconds.
std::string HoursMinutesSeconds(int64_t ticks);

}  // namespace RewardTime
