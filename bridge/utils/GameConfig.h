#pragma once
// The remote configuration: five flags read once, 0.1 s after start, from the SDK. A text that is
// not a JSON object, has a key of the wrong type or one the game does not know, or is too large is
// refused whole with one log line, and the flags keep their defaults: the game plays on.
//
// What the flags do:
//   "banner" 0  no banner during play       (absent or > 0: the banner shows)
//   "show_ad" 0 no interstitial after a level (absent or > 0: it shows)
//   "no_ads" 1  neither banner nor interstitial; rewarded videos stay, the player asks for those
//   "bonus", "pack"  kept for the shop and its packages to read
//   "ad_interval" N   at least N seconds from one interstitial to the next (default 180)
//   "ad_from_level" N no interstitial after levels below N, a new player's first ones (default 8)
#include <string>

#include "bridge/api/Event.h"
#include "engine/Engine.h"

namespace Korvane::Utils {

class GameConfig : public engine::Component {
public:
    static engine::Handle<GameConfig> Instance;
    static constexpr size_t kMaxConfigBytes = 64 * 1024;

    bool BONUS = false;
    int PACK = 0;
    bool BANNER = false;
    bool No_Ads = false;
    bool Show_Ad = false;
    double interstitialInterval = 180;
    int interstitialFromLevel = 8;
    // Whether the configuration named the flag at all (an absent flag switches nothing off).
    bool bannerGiven = false, showAdGiven = false;

    // Parses a configuration text; true when it was taken (an empty text changes nothing).
    bool OnGetConfig(const std::string& config);
    void OnInitSuccess(const void* sender, const Api::EventArgs& args);

    bool BannerAllowed() const { return !No_Ads && (!bannerGiven || BANNER); }
    bool InterstitialAllowed() const { return !No_Ads && (!showAdGiven || Show_Ad); }
    bool InterstitialAllowedAfter(int level) const { return InterstitialAllowed() && level >= interstitialFromLevel; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ReadConfig();
    Api::Event<>::Token initToken_ = 0;
};

}  // namespace Korvane::Utils
