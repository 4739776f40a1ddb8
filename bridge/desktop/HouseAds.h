#pragma once
// The desktop's simulated ad network. It behaves like a real one: an ad is asked for, arrives after
// a short while (or fails: no fill, a broken network), is shown, and is closed by the player. What
// it serves are house ads for this game, drawn from the game's own art:
//   - the banner: a strip at the bottom of the screen while it is shown;
//   - the interstitial: a full-screen card whose close button appears after a countdown;
//   - the rewarded video: a countdown that grants its reward only when it runs to its end; closing
//     it early gives nothing.
// After an interstitial or a video is closed the network loads the next one by itself.
#include <array>
#include <memory>

#include "bridge/common/ClientEvents.h"
#include "engine/Engine.h"

namespace Korvane::Desktop {

enum class AdKind { Banner, Interstitial, RewardVideo };
enum class AdState { Idle, Loading, Ready, Failed, Showing };

class HouseAds : public engine::Component {
public:
    // The network, made on the overlay on first use.
    static HouseAds& Get();

    float loadSeconds = 0.5f;             // how long an ad takes to arrive
    float interstitialCloseDelay = 3.0f;  // seconds before the interstitial can be closed
    float videoSeconds = 5.0f;            // length of the rewarded video
    std::string rewardType = "coins";
    double rewardAmount = 20;

    // Asks for an ad of `kind` for the listener. Nothing happens while one is loading or ready.
    void Load(AdKind kind, std::weak_ptr<Common::AdEvents> listener);
    bool IsLoaded(AdKind kind) const { return Slot(kind).state == AdState::Ready; }
    AdState State(AdKind kind) const { return Slot(kind).state; }
    // A banner stays ready while it is on screen. Banner: shows the strip now, or as soon as it has arrived. Interstitial and video: shows a
    // ready ad full-screen; one that is not ready fails.
    void Show(AdKind kind);
    void Hide(AdKind kind);
    // The player closes the interstitial or the video (also the close button's action).
    void Close(AdKind kind);
    // Drops the ad and its view.
    void Discard(AdKind kind);
    // The ad's view on the overlay, or nullptr.
    engine::Entity* View(AdKind kind) const { return Slot(kind).view.get(); }
    // Seconds of video left (the video's countdown); 0 when none plays.
    float VideoSecondsLeft() const { return videoLeft_; }

private:
    struct AdSlot {
        AdState state = AdState::Idle;
        std::weak_ptr<Common::AdEvents> listener;
        engine::Handle<engine::Entity> view;
        bool wanted = false;   // banner: show once it has arrived
        bool rewarded = false; // video: ran to its end
        uint64_t generation = 0;  // a load or a show that was superseded ends quietly
    };
    AdSlot& Slot(AdKind kind) { return slots_[static_cast<size_t>(kind)]; }
    const AdSlot& Slot(AdKind kind) const { return slots_[static_cast<size_t>(kind)]; }
    std::shared_ptr<Common::AdEvents> Listener(AdKind kind) const { return Slot(kind).listener.lock(); }

    engine::Routine Arrive(AdKind kind, uint64_t generation);
    engine::Routine InterstitialCountdown(uint64_t generation);
    engine::Routine PlayVideo(uint64_t generation);
    void ShowBannerStrip();
    void BuildInterstitial();
    void BuildVideo();

    std::array<AdSlot, 3> slots_{};
    float videoLeft_ = 0;
};

}  // namespace Korvane::Desktop
