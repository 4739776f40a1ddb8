#pragma once
// Where the game asks for advertising: a banner while a level is played, an interstitial when a
// level ends, a rewarded video that the player chooses to watch for coins. Until the advertising
// controller exists these calls go to a sink that shows nothing; the controller (or a test)
// installs its own sink.
#include <functional>
#include <string>

namespace Korvane::Utils {

class AdsSink {
public:
    virtual ~AdsSink() = default;
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual bool HasBanner() const { return false; }
    virtual void ShowInterstitial() {}

    // A rewarded video. `onReward` runs on the main thread, and only once the video was watched to
    // its end; `onFail` (may be empty) runs when there is no video to show or it failed.
    using RewardCallback = std::function<void(int)>;
    using FailCallback = std::function<void(int code, const std::string& message)>;
    virtual bool IsRewardVideoLoaded() const { return false; }
    virtual void ShowRewardVideo(RewardCallback onReward, FailCallback onFail) {
        (void)onReward;
        if (onFail) onFail(1, "");
    }
};

namespace AdsCallPoints {
// The sink in use; never null (a silent one when none is installed).
AdsSink& Sink();
// Installs `sink` (not owned; it must outlive its use) or, with nullptr, the silent one again.
void Install(AdsSink* sink);
// Whether a sink other than the silent one is installed (a controller leaves a test's sink alone).
bool HasInstalled();
}  // namespace AdsCallPoints

}  // namespace Korvane::Utils
