#pragma once
// Chooses the platform behind the bridge. A provider makes the clients; the desktop provider is the
// default, an Android build (or a JVM test) installs the JNI provider, and a provider that makes no
// clients leaves every facade on its defaults.
#include <memory>
#include <string>

#include "bridge/common/IAdClients.h"
#include "bridge/common/ISdkProxyClient.h"

namespace Korvane {

class ClientProvider {
public:
    virtual ~ClientProvider() = default;
    virtual std::unique_ptr<Common::ISdkProxyClient> SdkProxy() { return nullptr; }
    virtual std::unique_ptr<Common::IBannerAdClient> BannerAd() { return nullptr; }
    virtual std::unique_ptr<Common::IInterstitialAdClient> InterstitialAd() { return nullptr; }
    virtual std::unique_ptr<Common::IRewardVideoAdClient> RewardVideoAd() { return nullptr; }
    // The host application's entry points; nullptr where there is no host (calls do nothing).
    virtual Common::IHostActivity* Host() { return nullptr; }
    // A short system message; false when the platform has no toast of its own.
    virtual bool ShowSystemToast(const std::string& /*msg*/) { return false; }
    // True on Android, where the host's own methods exist.
    virtual bool IsAndroid() const { return false; }
};

class KorvaneClientFactory {
public:
    static std::unique_ptr<Common::ISdkProxyClient> GetSdkProxyClient();
    static std::unique_ptr<Common::IBannerAdClient> GetBannerAdClient();
    static std::unique_ptr<Common::IInterstitialAdClient> GetInterstitialAdClient();
    static std::unique_ptr<Common::IRewardVideoAdClient> GetRewardVideoAdClient();

    static ClientProvider& Provider();
    // Installs `provider`; nullptr brings back the desktop one. Facades already made keep their
    // clients until they are made anew (Api::ResetFacadesForTest).
    static void Use(std::shared_ptr<ClientProvider> provider);
};

}  // namespace Korvane
