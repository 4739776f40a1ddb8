/*
 * Carries the game's ad calls to the Api ad objects and their events back to the game. The first
 * controller becomes Instance, stays across scenes and, unless another sink is in place, installs
 * itself as the sink; its Start creates, subscribes to and loads the ads. Show calls first pass
 * the readiness, configuration or pacing checks that apply to them. Events are brought to the main
 * thread before they touch the controller. A rewarded video's callbacks are stored when it is
 * shown and used up by its reward or failure.
 */
#include "bridge/utils/AdsController.h"

#include "bridge/utils/GameConfig.h"
#include "bridge/utils/Toast.h"
#include "engine/Localization.h"

using namespace engine;

namespace Korvane::Utils {

Handle<AdsController> AdsController::Instance;

namespace {
// A handler that runs `method` on the main thread, and only while the controller exists (an ad
// event may arrive from the platform's thread, or after the controller is gone).
template <class Args>
typename Api::Event<Args>::Handler OnMain(Handle<AdsController> self, void (AdsController::*method)(const Args&)) {
    // The arguments are captured by value, because a posted call may run after the event's own
    // reference has ended.
    return [self, method](const void*, const Args& args) {
        MainThread::RunOrPost([self, method, args] {
            if (AdsController* c = self.get()) (c->*method)(args);
        });
    };
}
Api::Event<>::Handler OnMain(Handle<AdsController> self, void (AdsController::*method)()) {
    return [self, method](const void*, const Api::EventArgs&) {
        MainThread::RunOrPost([self, method] {
            if (AdsController* c = self.get()) (c->*method)();
        });
    };
}
template <class Args, class Handler>
std::function<void()> Subscribe(Api::Event<Args>& event, Handler handler) {
    const auto token = event.Subscribe(std::move(handler));
    // The undo function refers to the event itself, so it must run while the event still exists.
    return [&event, token] { event.Unsubscribe(token); };
}
}  // namespace

void AdsController::Awake() {
    // A controller that wakes while another holds Instance destroys its own object, so a scene
    // that brings one along does not double the ads.
    if (!Instance) {
        Instance = this;
        KeepAcrossScenes(entity());
        if (!AdsCallPoints::HasInstalled()) AdsCallPoints::Install(this);
    } else if (Instance.get() != this) {
        Destroy(entity());
    }
}

void AdsController::Start() {
    // A duplicate must not create ads or subscribe, or each video event would be handled twice.
    if (Instance.get() != this) return;
    Handle<AdsController> self(this);
    banner = std::make_unique<Api::BannerAd>(Api::AdPosition::Bottom);
    banner->LoadAd();
    interstitial = std::make_unique<Api::InterstitialAd>();
    // The game's callback is looked up when the event is handled, so it may be assigned or changed
    // after Start.
    interstitial->OnAdOpened().Subscribe([self](const void*, const Api::EventArgs&) {
        MainThread::RunOrPost([self] {
            if (AdsController* c = self.get(); c && c->OnInterstitialAdOpened) c->OnInterstitialAdOpened();
        });
    });
    interstitial->OnAdClosed().Subscribe([self](const void*, const Api::EventArgs&) {
        MainThread::RunOrPost([self] {
            if (AdsController* c = self.get(); c && c->OnInterstitialAdClosed) c->OnInterstitialAdClosed();
        });
    });
    interstitial->LoadAd();

    // The video ad is a shared object that this controller did not create and that may outlast it,
    // so its subscriptions are kept for OnDestroy to undo.
    rewardVideo = &Api::RewardVideoAd::Instance();
    Api::RewardVideoAd& v = *rewardVideo;
    unsubscribe_ = {
        Subscribe(v.OnAdLoaded(), OnMain(self, &AdsController::HandleRewardVideoLoaded)),
        Subscribe(v.OnAdFailed(), OnMain<Api::FailedEventArgs>(self, &AdsController::HandleRewardVideoFailed)),
        Subscribe(v.OnAdOpened(), OnMain(self, &AdsController::HandleRewardVideoOpened)),
        Subscribe(v.OnAdStarted(), OnMain(self, &AdsController::HandleRewardVideoStarted)),
        Subscribe(v.OnAdClosed(), OnMain(self, &AdsController::HandleRewardVideoClosed)),
        Subscribe(v.OnAdRewarded(), OnMain<Api::Reward>(self, &AdsController::HandleRewardVideoRewarded)),
        Subscribe(v.OnAdLeavingApplication(), OnMain(self, &AdsController::HandleRewardVideoLeftApplication)),
        Subscribe(v.OnAdCompleted(), OnMain(self, &AdsController::HandleRewardVideoCompleted)),
    };
    // Loading comes after subscribing, so an early result is not missed.
    v.LoadAd();
}

void AdsController::OnDestroy() {
    // A duplicate going away must leave the live controller's Instance and sink alone.
    if (Instance.get() != this) return;
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
    // Another sink may have been installed since Awake; only our own is taken out.
    if (&AdsCallPoints::Sink() == this) AdsCallPoints::Install(nullptr);
    Instance.reset();
}

// ---- banner and interstitial ------------------------------------------------------------------

void AdsController::ShowBanner() {
    if (!banner) return;
    // Without a GameConfig the banner is not restricted.
    if (GameConfig* config = GameConfig::Instance.get(); config && !config->BannerAllowed()) return;
    banner->ShowAd();
}

void AdsController::HideBanner() {
    if (banner) banner->HideAd();
}

void AdsController::ShowInterstitial() {
    // Leaves before the time is recorded, so a request that found no ad does not delay the next
    // one.
    if (!interstitial || !interstitial->IsLoaded()) return;
    const double now = Time::timeAsDouble();
    // With an interval of 60 and the last ad at 100, a request at 130 is refused and one at 160 is
    // let through. A negative lastInterstitial_ skips the pacing, and so does a missing
    // GameConfig.
    if (GameConfig* config = GameConfig::Instance.get()) {
        if (!config->InterstitialAllowed()) return;
        // A real network paces what it fills; ours is asked to do the same.
        if (lastInterstitial_ >= 0 && now - lastInterstitial_ < config->interstitialInterval) {
            Log::Info("interstitial: the last one was ", static_cast<int>(now - lastInterstitial_), " s ago; none now");
            return;
        }
    }
    // The interval runs from the moment of showing, not of closing.
    lastInterstitial_ = now;
    interstitial->ShowAd();
}

bool AdsController::IsBannerLoaded() const { return banner && banner->IsLoaded(); }
bool AdsController::IsInterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }

bool AdsController::IsChinese() {
    const std::string language = Application::SystemLanguage();
    // Matches the start of the code only: "zh" and "zh-CN" count as Chinese, "en-US" does not.
    return language.rfind("zh", 0) == 0;
}

// ---- rewarded video -------------------------------------------------------------------------

bool AdsController::IsRewardVideoLoaded() const { return rewardVideo && rewardVideo->IsLoaded(); }

void AdsController::ShowRewardVideo(RewardCallback onReward, FailCallback onFail) {
    if (rewardVideo && rewardVideo->IsLoaded()) {
        // Both callbacks are stored before ShowAd because its events may be handled while that
        // call is still running. They replace those of an earlier video, and the failure one is
        // cleared when none is given, so an old callback cannot answer for this video.
        _cbReward = std::move(onReward);
        if (onFail) _cbFail = [onFail](const Api::FailedEventArgs& f) { onFail(f.Code, f.Message); };
        else _cbFail = nullptr;
        rewardVideo->ShowAd();
        return;
    }
    // Nothing is stored on this path: the player sees a toast, and the caller gets code 1 at once,
    // as from the silent sink.
    Toast::ShowMessage(IsChinese() ? Tr("广告暂未准备好") : "Reward video ad is not ready yet");
    Log::Trace("Reward video ad is not ready yet");
    if (onFail) onFail(1, "");
}

void AdsController::HandleRewardVideoRewarded(const Api::Reward& reward) {
    Log::Trace("HandleRewardVideoRewarded event received for ", reward.Amount, " ", reward.Type);
    if (_cbReward) {
        // Used up here: a second reward for the same video grants nothing.
        RewardCallback grant = std::move(_cbReward);
        // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
        _cbReward = nullptr;
        // Once rewarded, this video can no longer report a failure to the caller.
        _cbFail = nullptr;
        StartRoutine(GrantReward(std::move(grant)));
    } else {
        StartRoutine(ShowRewardedPopUp());
    }
}

// Takes the callback by value so that the routine owns it through the wait; the member it came
// from is already cleared. The callback receives 0, not the reward's amount, which is only logged.
Routine AdsController::GrantReward(RewardCallback reward) {
    co_await Wait{0.1f};
    reward(0);
}

// Reached when a reward arrives with no callback waiting; it only writes to the log.
Routine AdsController::ShowRewardedPopUp() {
    Log::Trace("admanager: ShowRewardedPopUp");
    co_await Wait{0.1f};
    Log::Trace("admanager: ShowRewardedPopUp1");
}

void AdsController::HandleRewardVideoFailed(const Api::FailedEventArgs& args) {
    Log::Trace("HandleRewardVideoFailed event received with message: ", args.Message);
    if (_cbFail) {
        // Moved out and cleared before the call, so a callback that requests another video can
        // store new ones without their being wiped afterwards.
        auto fail = std::move(_cbFail);
        _cbFail = nullptr;
        _cbReward = nullptr;  // a failed video grants nothing later
        fail(args);
    }
}

void AdsController::HandleRewardVideoOpened() {
    Log::Trace("HandleRewardVideoOpened event received");
    if (OnRewardVideoAdOpened) OnRewardVideoAdOpened();
}

// Leaves the stored callbacks untouched, so a reward that arrives after the closing is still
// granted.
void AdsController::HandleRewardVideoClosed() {
    Log::Trace("HandleRewardVideoClosed event received");
    if (OnRewardVideoAdClosed) OnRewardVideoAdClosed();
}

// This event and the three below change no state; they are only traced.
void AdsController::HandleRewardVideoLoaded() { Log::Trace("HandleRewardVideoLoaded event received"); }
void AdsController::HandleRewardVideoStarted() { Log::Trace("HandleRewardVideoStarted event received"); }
void AdsController::HandleRewardVideoLeftApplication() { Log::Trace("HandleRewardVideoLeftApplication event received"); }
void AdsController::HandleRewardVideoCompleted() { Log::Trace("HandleRewardVideoCompleted event received"); }

}  // namespace Korvane::Utils
