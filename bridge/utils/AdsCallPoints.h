#pragma once
// Where the game asks for advertising: a banner while a level is played, an interstitial when a
// level ends. Until the advertising controller exists these calls go to a sink that shows
// nothing; the controller (or a test) installs its own sink.
namespace Korvane::Utils {

class AdsSink {
public:
    virtual ~AdsSink() = default;
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual bool HasBanner() const { return false; }
    virtual void ShowInterstitial() {}
};

namespace AdsCallPoints {
// The sink in use; never null (a silent one when none is installed).
AdsSink& Sink();
// Installs `sink` (not owned; it must outlive its use) or, with nullptr, the silent one again.
void Install(AdsSink* sink);
}  // namespace AdsCallPoints

}  // namespace Korvane::Utils
