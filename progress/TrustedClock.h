#pragma once
// The local clock as lives, the daily card and the wheel read it. Moving the device's clock must
// never pay more than waiting would, and a clock moved back must never lock anything: so while
// real time can be told (the machine's counter since it started, RealNow), every move of the
// local clock that real time did not make is taken out again. The reading runs at the pace of real
// time from where it stood, whatever the clock was set to; an honest clock is read as it is.
//
// Where real time cannot be told (the machine was restarted, a replaced clock without real time)
// the local clock is read as it is.
#include "engine/Time.h"

namespace TrustedClock {

engine::DateTime Now();
// The preference key that keeps where the reading stood, so the next run on the same machine
// goes on from it.
inline constexpr const char* kPreferenceKey = "clock_anchor";

}  // namespace TrustedClock
