/*
 * Puts the game-facing ad objects over the clients that KorvaneClientFactory hands out. Each
 * constructor takes its client, calls Create and then links the client's events to the facade's
 * own through ForwardFrom; later requests are direct calls on the client. The factory may return
 * no client, so client_ is tested before each use. The rewarded video lives in one process-wide
 * slot, filled on first use.
 */
#include "bridge/api/Ads.h"

#include "bridge/KorvaneClientFactory.h"
#include "bridge/api/Forward.h"

namespace Korvane::Api {

const char* AdPositionConstant(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "TOP";
        case AdPosition::Bottom: return "BOTTOM";
        case AdPosition::TopLeft: return "TOPLEFT";
        case AdPosition::TopRight: return "TOPRIGHT";
        case AdPosition::BottomLeft: return "BOTTOMLEFT";
        case AdPosition::BottomRight: return "BOTTOMRIGHT";
        case AdPosition::Center: return "CENTER";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to AdPosition; it counts as
    // the bottom.
    return "BOTTOM";
}

// Keeps no tokens, so the links last as long as the client's event set. It must run once per
// client: a second run would make each client event reach the game twice.
void AdFacade::ForwardFrom(Common::AdEvents& from, bool rewarded) {
    using E = Common::AdEvents;
    Forward(from.OnAdLoaded, events_, &E::OnAdLoaded, this);
    Forward(from.OnAdFailed, events_, &E::OnAdFailed, this);
    Forward(from.OnAdOpened, events_, &E::OnAdOpened, this);
    Forward(from.OnAdClosed, events_, &E::OnAdClosed, this);
    Forward(from.OnAdLeavingApplication, events_, &E::OnAdLeavingApplication, this);
    // For a banner or interstitial the last three events stay unlinked, so they would not reach
    // the game even if the client raised them.
    if (!rewarded) return;
    Forward(from.OnAdStarted, events_, &E::OnAdStarted, this);
    Forward(from.OnAdRewarded, events_, &E::OnAdRewarded, this);
    Forward(from.OnAdCompleted, events_, &E::OnAdCompleted, this);
}

// ---- banner ---------------------------------------------------------------------------------

BannerAd::BannerAd(AdPosition p) : position(p), client_(KorvaneClientFactory::GetBannerAdClient()) {
    if (!client_) return;
    // Create runs before the links exist, so an event raised inside Create itself does not reach
    // the facade.
    client_->Create(position);
    ForwardFrom(client_->Events(), false);
}
void BannerAd::LoadAd() {
    if (client_) client_->LoadAd();
}
bool BannerAd::IsLoaded() { return client_ && client_->IsLoaded(); }
void BannerAd::ShowAd() {
    if (client_) client_->ShowAd();
}
void BannerAd::HideAd() {
    if (client_) client_->HideAd();
}
void BannerAd::Destroy() {
    if (client_) client_->Destroy();
}

// ---- interstitial ---------------------------------------------------------------------------

InterstitialAd::InterstitialAd() : client_(KorvaneClientFactory::GetInterstitialAdClient()) {
    if (!client_) return;
    client_->Create();
    ForwardFrom(client_->Events(), false);
}
void InterstitialAd::LoadAd() {
    if (client_) client_->LoadAd();
}
bool InterstitialAd::IsLoaded() { return client_ && client_->IsLoaded(); }
void InterstitialAd::ShowAd() {
    if (client_) client_->ShowAd();
}
void InterstitialAd::Destroy() {
    if (client_) client_->Destroy();
}

// ---- rewarded video -------------------------------------------------------------------------

namespace {
// A pointer rather than a static object, so that ResetForTest can empty the slot.
std::unique_ptr<RewardVideoAd>& SharedVideo() {
    static std::unique_ptr<RewardVideoAd> video;
    return video;
}
}  // namespace

// The reference stays valid until ResetForTest destroys the object; the next call then builds a
// new one with a newly requested client.
RewardVideoAd& RewardVideoAd::Instance() {
    if (!SharedVideo()) SharedVideo() = std::make_unique<RewardVideoAd>();
    return *SharedVideo();
}
void RewardVideoAd::ResetForTest() { SharedVideo().reset(); }

RewardVideoAd::RewardVideoAd() : client_(KorvaneClientFactory::GetRewardVideoAdClient()) {
    if (!client_) return;
    client_->Create();
    ForwardFrom(client_->Events(), true);
}
void RewardVideoAd::LoadAd() {
    if (client_) client_->LoadAd();
}
bool RewardVideoAd::IsLoaded() { return client_ && client_->IsLoaded(); }
void RewardVideoAd::ShowAd() {
    if (client_) client_->ShowAd();
}
void RewardVideoAd::SetUserId(const std::string&) {}

}  // namespace Korvane::Api
