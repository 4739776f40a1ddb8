/*
 * Turns a JSON text from the SDK into flags and pacing numbers, most of which decide when
 * advertising may appear. The text is read 0.1 s after Start and again when the SDK reports that
 * it is initialised; both paths end in OnGetConfig. That method checks the whole text before it
 * writes a field, and a key that is absent leaves its field as it was. One instance stays across
 * scene loads, and later copies remove themselves.
 */
#include "bridge/utils/GameConfig.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "bridge/api/SdkProxy.h"
#include "bridge/utils/AdsController.h"
#include "bridge/utils/SdkProxyController.h"

using namespace engine;

namespace Korvane::Utils {

Handle<GameConfig> GameConfig::Instance;

namespace {
std::string ReadFromSdk() {
    // The controller forwards to the same SDK call, so the text does not depend on which branch
    // runs.
    if (SdkProxyController* c = SdkProxyController::Instance.get()) return c->GetConfig();
    return Api::SdkProxy::Instance().GetConfig();
}

bool Known(const std::string& key) {
    return key == "bonus" || key == "pack" || key == "banner" || key == "no_ads" || key == "show_ad" ||
           key == "ad_interval" || key == "ad_from_level";
}

// Why the configuration cannot be taken, or "" when it can. Keys this copy does not know (a newer
// server's) are no reason: they are skipped, so the flags it does know still arrive.
std::string Refusal(const nlohmann::json& config) {
    if (!config.is_object()) return "it is not a JSON object";
    // A value such as 1.0 or true fails this test too, and one bad known key refuses the whole
    // text.
    for (const auto& [key, value] : config.items())
        if (Known(key) && !value.is_number_integer()) return "\"" + key + "\" is not a whole number";
    return "";
}
}  // namespace

void GameConfig::Awake() {
    if (!Instance) {
        Instance = this;
        PACK = 0;
        BONUS = false;
        BANNER = false;
        KeepAcrossScenes(entity());
    } else if (Instance.get() != this) {
        Destroy(entity());
    }
}

void GameConfig::Start() {
    if (Instance.get() != this) return;
    StartRoutine(ReadConfig(), "ReadConfig");
    // Without a controller at this moment there is no subscription, and the timed read is the only
    // one.
    if (SdkProxyController* c = SdkProxyController::Instance.get()) {
        // The callback holds a handle, not a bare pointer, so an event that comes after this
        // object is gone does nothing.
        Handle<GameConfig> self(this);
        initToken_ = c->OnInitSuccess.Subscribe([self](const void* sender, const Api::EventArgs& args) {
            if (GameConfig* g = self.get()) g->OnInitSuccess(sender, args);
        });
    }
}

void GameConfig::OnDestroy() {
    // A copy that removed itself must not clear the Instance that belongs to the first one.
    if (Instance.get() != this) return;
    if (SdkProxyController* c = SdkProxyController::Instance.get()) c->OnInitSuccess.Unsubscribe(initToken_);
    Instance.reset();
}

Routine GameConfig::ReadConfig() {
    co_await Wait{0.1f};
    OnGetConfig(ReadFromSdk());
}

void GameConfig::OnInitSuccess(const void*, const Api::EventArgs&) {
    OnGetConfig(ReadFromSdk());
    if (SdkProxyController* c = SdkProxyController::Instance.get()) c->OnInitSuccess.Unsubscribe(initToken_);
}

bool GameConfig::OnGetConfig(const std::string& config) {
    if (config.empty()) return false;
    if (config.size() > kMaxConfigBytes) {
        Log::Info("remote configuration refused: ", config.size(), " bytes is more than ", kMaxConfigBytes,
                  "; playing with the defaults");
        return false;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line tests.
    const nlohmann::json parsed = nlohmann::json::parse(config, nullptr, false);
    const std::string why = parsed.is_discarded() ? "it is not JSON" : Refusal(parsed);
    if (!why.empty()) {
        Log::Info("remote configuration refused: ", why, "; playing with the defaults");
        return false;
    }
    std::string unknown;
    for (const auto& [key, value] : parsed.items())
        if (!Known(key)) unknown += (unknown.empty() ? "\"" : ", \"") + key + "\"";
    if (!unknown.empty()) Log::Info("remote configuration: ignored the keys this version does not know: ", unknown);
    // A whole number beyond 64 bits arrives as a float and was refused above.
    auto flag = [&](const char* key) { return parsed.at(key).get<int64_t>() > 0; };
    if (parsed.contains("bonus")) BONUS = flag("bonus");
    if (parsed.contains("pack")) {
        const auto pack = parsed.at("pack").get<int64_t>();
        // Clamped before it is narrowed: 3000000000 becomes 2147483647 instead of wrapping to a
        // negative number.
        PACK = static_cast<int>(std::clamp<int64_t>(pack, INT32_MIN, INT32_MAX));
    }
    if (parsed.contains("banner")) {
        BANNER = flag("banner");
        // Records that the key was present, so BannerAllowed can tell an explicit 0, which forbids
        // the banner, from an absent key, which does not.
        bannerGiven = true;
    }
    if (parsed.contains("no_ads")) No_Ads = flag("no_ads");
    // Pacing counts: a negative one counts as 0 (no pause, no first levels spared).
    auto count = [&](const char* key) { return static_cast<int>(std::clamp<int64_t>(parsed.at(key).get<int64_t>(), 0, INT32_MAX)); };
    if (parsed.contains("ad_interval")) interstitialInterval = count("ad_interval");
    if (parsed.contains("ad_from_level")) interstitialFromLevel = count("ad_from_level");
    if (parsed.contains("show_ad")) {
        Show_Ad = flag("show_ad");
        showAdGiven = true;
    }
    // A banner asked for before the configuration arrived goes when the configuration forbids it.
    if (!BannerAllowed())
        if (AdsController* ads = AdsController::Instance.get()) ads->HideBanner();
    return true;
}

}  // namespace Korvane::Utils
