#pragma once
// The three advertisements: a banner, an interstitial and the process-wide rewarded video. Each
// forwards to the platform's client and re-raises its events with the facade as sender; without a
// client every query answers false and every request does nothing.
#include <memory>
#include <string>

#include "bridge/common/IAdClients.h"

namespace Korvane::Api {

// The events every ad raises; the rewarded video also raises started, rewarded and completed.
class AdFacade {
public:
    Event<>& OnAdLoaded() { return events_->OnAdLoaded; }
    Event<FailedEventArgs>& OnAdFailed() { return events_->OnAdFailed; }
    Event<>& OnAdOpened() { return events_->OnAdOpened; }
    Event<>& OnAdClosed() { return events_->OnAdClosed; }
    Event<>& OnAdLeavingApplication() { return events_->OnAdLeavingApplication; }

protected:
    AdFacade() : events_(std::make_shared<Common::AdEvents>()) {}
    void ForwardFrom(Common::AdEvents& client, bool rewarded);
    std::shared_ptr<Common::AdEvents> events_;
};

class BannerAd : public AdFacade {
public:
    explicit BannerAd(AdPosition position);
    AdPosition position;
    Common::IBannerAdClient* client() const { return client_.get(); }
    void LoadAd();
    bool IsLoaded();
    void ShowAd();
    void HideAd();
    void Destroy();

private:
    std::unique_ptr<Common::IBannerAdClient> client_;
};

class InterstitialAd : public AdFacade {
public:
    InterstitialAd();
    Common::IInterstitialAdClient* client() const { return client_.get(); }
    void LoadAd();
    bool IsLoaded();
    void ShowAd();
    void Destroy();

private:
    std::unique_ptr<Common::IInterstitialAdClient> client_;
};

class RewardVideoAd : public AdFacade {
public:
    static RewardVideoAd& Instance();
    Common::IRewardVideoAdClient* client() const { return client_.get(); }
    Event<>& OnAdStarted() { return events_->OnAdStarted; }
    Event<Reward>& OnAdRewarded() { return events_->OnAdRewarded; }
    Event<>& OnAdCompleted() { return events_->OnAdCompleted; }
    void LoadAd();
    bool IsLoaded();
    void ShowAd();
    void SetUserId(const std::string& userId);

    RewardVideoAd();
    static void ResetForTest();

private:
    std::unique_ptr<Common::IRewardVideoAdClient> client_;
};

}  // namespace Korvane::Api
