#pragma once
// Advertising as the game uses it: a banner during play, an interstitial when a level ends and a
// rewarded video the player chooses to watch for coins. One per process; it installs itself as the
// game's ad call points. It asks for each ad once at start.
//
// A rewarded video grants at most once: the reward callback is used up by the first reward, and
// runs on the main thread 0.1 s after the reward arrived, only while this controller exists.
#include <functional>
#include <memory>
#include <string>

#include "bridge/api/Ads.h"
#include "bridge/utils/AdsCallPoints.h"
#include "engine/Engine.h"

namespace Korvane::Utils {

class AdsController : public engine::Component, public AdsSink {
public:
    static engine::Handle<AdsController> Instance;

    std::unique_ptr<Api::BannerAd> banner;
    std::unique_ptr<Api::InterstitialAd> interstitial;
    Api::RewardVideoAd* rewardVideo = nullptr;
    RewardCallback _cbReward;
    std::function<void(const Api::FailedEventArgs&)> _cbFail;
    std::function<void()> OnInterstitialAdOpened, OnInterstitialAdClosed, OnRewardVideoAdOpened, OnRewardVideoAdClosed;

    // AdsSink: what the board, the coin shop and the lose dialog call.
    void ShowBanner() override;
    void HideBanner() override;
    bool HasBanner() const override { return banner != nullptr; }
    void ShowInterstitial() override;
    bool IsRewardVideoLoaded() const override;
    void ShowRewardVideo(RewardCallback onReward, FailCallback onFail) override;

    bool IsBannerLoaded() const;
    bool IsInterstitialLoaded() const;
    static bool IsChinese();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Handlers of the rewarded video's events (main thread).
    void HandleRewardVideoLoaded();
    void HandleRewardVideoFailed(const Api::FailedEventArgs& args);
    void HandleRewardVideoOpened();
    void HandleRewardVideoStarted();
    void HandleRewardVideoClosed();
    void HandleRewardVideoRewarded(const Api::Reward& reward);
    void HandleRewardVideoLeftApplication();
    void HandleRewardVideoCompleted();

private:
    engine::Routine GrantReward(RewardCallback reward);
    engine::Routine ShowRewardedPopUp();
    std::vector<std::function<void()>> unsubscribe_;
    double lastInterstitial_ = -1;  // game time of the last interstitial shown; -1 before the first
};

}  // namespace Korvane::Utils
