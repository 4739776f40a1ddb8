/*
 * Plays a fixed, timed tour of the ads: one coroutine, started with the component, asks the shared
 * ad sink for each ad, waits, and presses its close button before moving on to the exit dialog.
 */
#include "app/AdsPreview.h"

#include "bridge/utils/AdsCallPoints.h"
#include "bridge/utils/SdkProxyController.h"
#include "bridge/utils/ToastCallPoint.h"
#include "engine/Engine.h"
#include "engine/Localization.h"

using namespace engine;

namespace {

// Presses the close button of the ad on screen, as the player would.
void CloseAd(const char* view, const char* button) {
    // Each lookup may come back null; then nothing is clicked and the tour simply carries on.
    if (Entity* ad = Find(view))
        if (Entity* close = ad->FindChild(button))
            if (auto* b = close->GetComponent<UIButton>()) b->Click();
}

class AdsPreview : public Component {
public:
    void Start() override { StartRoutine(Show()); }

private:
    Routine Show() {
        auto& ads = Korvane::Utils::AdsCallPoints::Sink();
        co_await Wait{0.7f};
        ads.ShowBanner();
        co_await Wait{0.3f};
        // The callback ignores its argument, so the toast reads 20 whatever the ad reports.
        ads.ShowRewardVideo([](int) { Korvane::Utils::ToastCallPoint::Show(FormatPlaceholders(Tr("恭喜获得{0}金币！"), {Num(20)})); }, nullptr);
        // Waits add up: 0.7 + 0.3 + 6.0 closes the video at 7 s, so shortening one shifts every
        // later step.
        co_await Wait{6.0f};
        CloseAd("HouseVideo", "Close");
        co_await Wait{1.0f};
        ads.ShowInterstitial();
        co_await Wait{4.5f};
        CloseAd("HouseInterstitial", "Card/Close");
        co_await Wait{0.5f};
        if (auto* controller = Korvane::Utils::SdkProxyController::Instance.get()) controller->Exit(nullptr, nullptr);
    }
};

}  // namespace

void RegisterAdsPreview() { ComponentRegistry::Register<AdsPreview>("AdsPreview"); }
