/*
 * Lets the first stored amount win: with 5 stored, receiving 10 returns 5 and leaves the
 * preference unchanged.
 */
#include "bridge/common/RewardAmount.h"

#include "engine/Prefs.h"

namespace Korvane::Common {

double RememberedRewardAmount(double received) {
    const float stored = engine::Preferences::GetFloat("r_amount", -1);
    if (stored == -1) {
        engine::Preferences::SetFloat("r_amount", static_cast<float>(received));
        return received;
    }
    return stored;
}

}  // namespace Korvane::Common
