/*
 * Simulates the ad network with one slot per ad kind, each moving from loading to ready or failed,
 * and for full-screen ads on to showing and back to idle. Load starts a routine that waits and
 * then settles the slot; Show builds the view and, for full-screen ads, starts a countdown
 * routine; Close removes the view and loads again. Each routine keeps the slot's generation from
 * its start and quits when the number has moved on, so Show, Close and Discard cancel older
 * routines by raising it. Listeners are held weakly and told of each step only while they live.
 */
#include "bridge/desktop/HouseAds.h"

#include <cmath>

#include "bridge/desktop/DesktopSettings.h"
#include "bridge/desktop/Overlay.h"
#include "engine/Localization.h"

using namespace engine;

namespace Korvane::Desktop {
namespace {
const Color kInk{0.29f, 0.14f, 0.07f, 1};
const Color kCream{1, 0.96f, 0.88f, 1};
const Color kPink{0.94f, 0.48f, 0.63f, 1};
// Opaque: a full-screen ad hides what is behind it, so no title shows through its own.
const Color kBackdrop{0.08f, 0.05f, 0.04f, 1};

// The name serves both as the view's object name and as the label in the log.
const char* ViewName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "HouseBanner";
        case AdKind::Interstitial: return "HouseInterstitial";
        case AdKind::RewardVideo: return "HouseVideo";
    }
    return "HouseAd";
}

// The small "ad" tag every house ad carries, so no player mistakes it for the game.
void AdTag(Entity* parent, Vector3 position) {
    Entity* tag = Panel(parent, "AdTag", position, {64, 34, 0}, {0, 0, 0, 0.45f});
    Label(tag, "Text", {}, {60, 30, 0}, Tr("广告"), 22, Color::White());
}
}  // namespace

// The component sits on the overlay, which is kept across scenes, so ad states and views outlast a
// scene change.
HouseAds& HouseAds::Get() {
    Entity* overlay = Overlay();
    if (auto* ads = overlay->GetComponent<HouseAds>()) return *ads;
    return *overlay->AddComponent<HouseAds>();
}

// ---- loading --------------------------------------------------------------------------------

void HouseAds::Load(AdKind kind, std::weak_ptr<Common::AdEvents> listener) {
    AdSlot& slot = Slot(kind);
    // Replaced before the state check: a request that starts no new load still directs the coming
    // events to the newest listener.
    slot.listener = std::move(listener);
    // Idle and Failed pass through, so calling Load again after a failure is the way to retry.
    if (slot.state == AdState::Loading || slot.state == AdState::Ready || slot.state == AdState::Showing) return;
    slot.state = AdState::Loading;
    StartRoutine(Arrive(kind, ++slot.generation));
}

Routine HouseAds::Arrive(AdKind kind, uint64_t generation) {
    co_await Wait{loadSeconds};
    AdSlot& slot = Slot(kind);
    // The slot may have been discarded, or even loaded afresh, during the wait; this older arrival
    // must not settle it.
    if (slot.generation != generation || slot.state != AdState::Loading) co_return;
    // Read on arrival rather than on request, so a setting changed during the wait still counts.
    // With both failure causes set, the network error is the one reported.
    const DesktopSettings& settings = Settings();
    if (settings.adsFailToLoad || !settings.fill) {
        slot.state = AdState::Failed;
        Api::FailedEventArgs failure;
        failure.Message = settings.adsFailToLoad ? "network error" : "no fill";
        Log::Info("house ads: ", ViewName(kind), " failed to load: ", failure.Message);
        if (auto l = Listener(kind)) l->OnAdFailed.Raise(this, failure);
        co_return;
    }
    slot.state = AdState::Ready;
    if (auto l = Listener(kind)) l->OnAdLoaded.Raise(this);
    // Checked after the listener has been told, so a Hide or Show made in its handler is
    // respected.
    if (kind == AdKind::Banner && slot.wanted) ShowBannerStrip();
}

// ---- showing --------------------------------------------------------------------------------

void HouseAds::Show(AdKind kind) {
    AdSlot& slot = Slot(kind);
    if (kind == AdKind::Banner) {
        // Remembered even when no banner is ready; Arrive reads it and puts the strip up once the
        // load succeeds.
        slot.wanted = true;
        if (slot.state == AdState::Ready) ShowBannerStrip();
        return;
    }
    // The slot is left as it is: a load under way continues and can still become ready after this
    // refusal.
    if (slot.state != AdState::Ready) {
        Api::FailedEventArgs failure;
        failure.Message = "not ready";
        if (auto l = Listener(kind)) l->OnAdFailed.Raise(this, failure);
        return;
    }
    slot.state = AdState::Showing;
    slot.rewarded = false;
    ++slot.generation;
    if (kind == AdKind::Interstitial) {
        BuildInterstitial();
        StartRoutine(InterstitialCountdown(slot.generation));
    } else {
        BuildVideo();
        StartRoutine(PlayVideo(slot.generation));
    }
    // Raised after the view is built and the state is Showing, so handlers can already find the ad
    // through View and State.
    if (auto l = Listener(kind)) {
        l->OnAdOpened.Raise(this);
        if (kind == AdKind::RewardVideo) l->OnAdStarted.Raise(this);
    }
}

// A hidden banner keeps its Ready state, so the next Show rebuilds the strip without loading. For
// the other kinds no view is removed; Close does that.
void HouseAds::Hide(AdKind kind) {
    AdSlot& slot = Slot(kind);
    slot.wanted = false;
    if (kind == AdKind::Banner) {
        Destroy(slot.view.get());
        slot.view.reset();
    }
}

void HouseAds::Close(AdKind kind) {
    AdSlot& slot = Slot(kind);
    if (kind == AdKind::Banner || slot.state != AdState::Showing) return;
    Destroy(slot.view.get());
    slot.view.reset();
    slot.state = AdState::Idle;
    // Stops the running countdown. For a video closed early this is what withholds the reward,
    // since PlayVideo quits before reaching it.
    ++slot.generation;
    videoLeft_ = kind == AdKind::RewardVideo ? 0 : videoLeft_;
    // Copied because a handler of OnAdClosed may call Load or Discard, which change the slot. If
    // it has already called Load, the one below starts no second load.
    auto listener = slot.listener;
    if (auto l = listener.lock()) l->OnAdClosed.Raise(this);
    // The next one is on its way, as a real network's would be.
    Load(kind, listener);
}

void HouseAds::Discard(AdKind kind) {
    AdSlot& slot = Slot(kind);
    Destroy(slot.view.get());
    // The generation is carried on, not reset: going from 3 to 4 ends a waiting routine that holds
    // 3, while restarting at 0 could later reach 3 again and revive it.
    slot = AdSlot{AdState::Idle, {}, {}, false, false, slot.generation + 1};
}

// ---- banner ---------------------------------------------------------------------------------

void HouseAds::ShowBannerStrip() {
    AdSlot& slot = Slot(AdKind::Banner);
    // Show may be called repeatedly; a strip already up is kept, not doubled.
    if (slot.view) return;
    const Vector3 screen = OverlaySize();
    const float height = 80;
    // Positions count from the centre of the canvas. On a height of 1280 the strip's centre is at
    // -640 + 40 = -600, so its lower edge meets the screen's.
    Entity* strip = Panel(Overlay(), ViewName(AdKind::Banner), {0, -screen.y / 2 + height / 2, 0},
                              {screen.x, height, 0}, kPink, true);
    Panel(strip, "Inner", {0, 0, 0}, {screen.x, height - 10, 0}, kCream);
    const char* cookies[] = {"Sprites/Cookies/red", "Sprites/Cookies/yellow", "Sprites/Cookies/blue"};
    // The cookies are 56 wide but 48 apart, so neighbours overlap by 8, and the middle one sits 8
    // higher.
    for (int i = 0; i < 3; ++i)
        Picture(strip, "Cookie", {-screen.x / 2 + 56 + 48.0f * static_cast<float>(i), i == 1 ? 5.0f : -3.0f, 0}, {56, 56, 0},
                cookies[i]);
    Label(strip, "Title", {40, 13, 0}, {420, 40, 0}, Tr("甜品店 Bakeshop"), 30, kInk);
    Label(strip, "Line", {40, -20, 0}, {420, 30, 0}, Tr("每周都有新关卡出炉"), 22, {0.55f, 0.3f, 0.2f, 1});
    AdTag(strip, {screen.x / 2 - 42, 16, 0});
    slot.view = strip;
}

// ---- interstitial ---------------------------------------------------------------------------

void HouseAds::BuildInterstitial() {
    const Vector3 screen = OverlaySize();
    Entity* root = Panel(Overlay(), ViewName(AdKind::Interstitial), {}, screen, kBackdrop, true);
    Entity* card = Panel(root, "Card", {0, 20, 0}, {600, 980, 0}, kCream, true);
    Picture(card, "Poster", {0, 90, 0}, {560, 700, 0}, "Sprites/UI/splash");
    Label(card, "Title", {0, -330, 0}, {560, 60, 0}, Tr("甜品店 · 新关卡上线"), 44, kInk);
    Label(card, "Line", {0, -390, 0}, {560, 40, 0}, Tr("饼干、蛋糕和棉花糖在等你"), 28, {0.55f, 0.3f, 0.2f, 1});
    AdTag(card, {-250, 455, 0});
    // Shares its place with the close button; InterstitialCountdown swaps one for the other.
    // Renaming either, or the card, breaks the paths looked up there.
    Entity* count = Panel(card, "Countdown", {250, 455, 0}, {64, 64, 0}, {0, 0, 0, 0.45f});
    Label(count, "Text", {}, {60, 60, 0}, "", 34, Color::White());
    Entity* close = Button(card, "Close", {250, 455, 0}, {72, 72, 0}, "Sprites/UI/button_close", [] {
        HouseAds::Get().Close(AdKind::Interstitial);
    });
    close->SetActive(false);
    Slot(AdKind::Interstitial).view = root;
}

Routine HouseAds::InterstitialCountdown(uint64_t generation) {
    // Shows whole numbers but keeps the exact delay by stretching or shrinking the steps: 2.5
    // gives 3, 2, 1 with waits of about 0.83 seconds. A delay of 0 skips the loop, and with it the
    // division by zero, and the close button appears at once.
    for (int left = static_cast<int>(std::ceil(interstitialCloseDelay)); left > 0; --left) {
        AdSlot& slot = Slot(AdKind::Interstitial);
        if (slot.generation != generation) co_return;
        if (Entity* view = slot.view.get())
            if (Entity* text = view->FindChild("Card/Countdown/Text")) text->GetComponent<UIText>()->text = std::to_string(left);
        co_await Wait{interstitialCloseDelay / std::ceil(interstitialCloseDelay)};
    }
    AdSlot& slot = Slot(AdKind::Interstitial);
    if (slot.generation != generation) co_return;
    if (Entity* view = slot.view.get()) {
        if (Entity* count = view->FindChild("Card/Countdown")) count->SetActive(false);
        if (Entity* close = view->FindChild("Card/Close")) close->SetActive(true);
    }
}

// ---- rewarded video -------------------------------------------------------------------------

void HouseAds::BuildVideo() {
    const Vector3 screen = OverlaySize();
    Entity* root = Panel(Overlay(), ViewName(AdKind::RewardVideo), {}, screen, kBackdrop, true);
    Label(root, "Title", {0, 470, 0}, {600, 60, 0}, Tr("看完视频领金币"), 44, Color::White(), {0.55f, 0.18f, 0.1f, 1});
    Entity* stage = Panel(root, "Stage", {0, 60, 0}, {620, 620, 0}, kCream);
    Picture(stage, "Cake", {0, 20, 0}, {480, 480, 0}, "Cakes/cake_1_3");
    Picture(stage, "Cookie1", {-230, -220, 0}, {110, 110, 0}, "Sprites/Cookies/purple");
    Picture(stage, "Cookie2", {230, -220, 0}, {110, 110, 0}, "Sprites/Cookies/green");
    AdTag(stage, {-262, 280, 0});
    Entity* bar = Picture(root, "Progress", {0, -315, 0}, {440, 48, 0}, "Sprites/UI/progress_bg");
    Entity* fill = Picture(bar, "Fill", {0, 0, 0}, {420, 28, 0}, "Sprites/UI/progress_fill");
    fill->GetComponent<UIImage>()->fillAmount = 0;
    // High enough that a toast (the reward's) leaves the line readable.
    Label(root, "Status", {0, -380, 0}, {600, 44, 0}, "", 30, Color::White());
    // Active from the start, unlike the interstitial's, so the player can leave early without the
    // reward.
    Button(root, "Close", {screen.x / 2 - 70, screen.y / 2 - 70, 0}, {72, 72, 0}, "Sprites/UI/button_close",
           [] { HouseAds::Get().Close(AdKind::RewardVideo); });
    Slot(AdKind::RewardVideo).view = root;
}

Routine HouseAds::PlayVideo(uint64_t generation) {
    // The lower bound keeps the division by length below from dividing by zero.
    const float length = std::max(videoSeconds, 0.1f);
    // Time is counted in steps, not measured: a length of 5 takes 50 waits of 0.1 seconds.
    for (float played = 0;; played += 0.1f) {
        AdSlot& slot = Slot(AdKind::RewardVideo);
        if (slot.generation != generation) co_return;
        videoLeft_ = std::max(0.0f, length - played);
        if (Entity* view = slot.view.get()) {
            if (Entity* fill = view->FindChild("Progress/Fill")) fill->GetComponent<UIImage>()->fillAmount = std::min(1.0f, played / length);
            // The small subtraction absorbs rounding before the ceiling: 3.00001 seconds left
            // reads as 3, not 4.
            if (Entity* status = view->FindChild("Status"))
                status->GetComponent<UIText>()->text =
                    FormatPlaceholders(Tr("还剩 {0} 秒，看完才有奖励"), {Num(static_cast<int>(std::ceil(videoLeft_ - 1e-4f)))});
        }
        // Adding 0.1f repeatedly does not land exactly on the length, so a sum just short of it
        // counts as the end.
        if (played + 1e-4f >= length) break;
        co_await Wait{0.1f};
    }
    AdSlot& slot = Slot(AdKind::RewardVideo);
    if (slot.generation != generation) co_return;
    videoLeft_ = 0;
    slot.rewarded = true;
    if (Entity* view = slot.view.get())
        if (Entity* status = view->FindChild("Status")) status->GetComponent<UIText>()->text = Tr("奖励已发放，点右上角关闭");
    // The reward is raised before the completion. Neither closes the ad: it stays in Showing until
    // the player presses the button.
    if (auto l = Listener(AdKind::RewardVideo)) {
        Api::Reward reward;
        reward.Type = rewardType;
        reward.Amount = rewardAmount;
        l->OnAdRewarded.Raise(this, reward);
        l->OnAdCompleted.Raise(this);
    }
}

}  // namespace Korvane::Desktop
