#pragma once
// The amount a rewarded video's reward carries: the first amount this device ever received, kept in
// the preference "r_amount" (absent: -1). Main thread only (it reads the preference store).
namespace Korvane::Common {

double RememberedRewardAmount(double received);

}  // namespace Korvane::Common
