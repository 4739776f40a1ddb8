/*
 * Holds one process-wide provider and asks it for a client on each call, so the provider installed
 * at that moment decides what kind the caller gets.
 */
#include "bridge/KorvaneClientFactory.h"

#include "bridge/desktop/DesktopClients.h"

namespace Korvane {
namespace {
std::shared_ptr<ClientProvider>& Current() {
    static std::shared_ptr<ClientProvider> provider;
    return provider;
}
}  // namespace

ClientProvider& KorvaneClientFactory::Provider() {
    // Checked on each request, not once at start, so an emptied slot is filled with a desktop
    // provider the next time one is needed.
    if (!Current()) Current() = Desktop::MakeDesktopProvider();
    return *Current();
}

void KorvaneClientFactory::Use(std::shared_ptr<ClientProvider> provider) { Current() = std::move(provider); }

std::unique_ptr<Common::ISdkProxyClient> KorvaneClientFactory::GetSdkProxyClient() { return Provider().SdkProxy(); }
std::unique_ptr<Common::IBannerAdClient> KorvaneClientFactory::GetBannerAdClient() { return Provider().BannerAd(); }
std::unique_ptr<Common::IInterstitialAdClient> KorvaneClientFactory::GetInterstitialAdClient() {
    return Provider().InterstitialAd();
}
std::unique_ptr<Common::IRewardVideoAdClient> KorvaneClientFactory::GetRewardVideoAdClient() {
    return Provider().RewardVideoAd();
}

}  // namespace Korvane
