/*
 * Keeps the process-wide SDK facade and passes its calls to the client it was built with. Instance
 * builds the facade on first use, and the constructor links the client's three events to the
 * facade's own, so the game subscribes to the facade alone. The client stays the same for the
 * facade's whole life.
 */
#include "bridge/api/SdkProxy.h"

#include "bridge/KorvaneClientFactory.h"
#include "bridge/api/Ads.h"
#include "bridge/api/Forward.h"

namespace Korvane::Api {
namespace {
std::unique_ptr<SdkProxy>& Shared() {
    static std::unique_ptr<SdkProxy> facade;
    return facade;
}
}  // namespace

SdkProxy& SdkProxy::Instance() {
    // The factory is asked only while the slot is empty, so a provider changed later does not
    // affect a facade that already exists.
    if (!Shared()) Shared() = std::make_unique<SdkProxy>(KorvaneClientFactory::GetSdkProxyClient());
    return *Shared();
}

SdkProxy::SdkProxy(std::unique_ptr<Common::ISdkProxyClient> client)
    : client_(std::move(client)), events_(std::make_shared<Common::SdkProxyEvents>()) {
    // The event set exists even without a client, so the game can still subscribe; there is just
    // no client to raise anything.
    if (!client_) return;
    auto& from = client_->Events();
    using E = Common::SdkProxyEvents;
    Forward(from.OnExitConfirm, events_, &E::OnExitConfirm, this);
    Forward(from.OnExitCancel, events_, &E::OnExitCancel, this);
    Forward(from.OnInitSuccess, events_, &E::OnInitSuccess, this);
}

void SdkProxy::Init() {
    if (client_) client_->Init();
}
std::string SdkProxy::GetConfig() { return client_ ? client_->GetConfig() : ""; }
std::string SdkProxy::GetChannel() { return client_ ? client_->GetChannel() : ""; }
void SdkProxy::Exit() {
    if (client_) client_->Exit();
}
void SdkProxy::OpenTerms() {
    if (client_) client_->OpenTerms();
}
void SdkProxy::OpenPrivacy() {
    if (client_) client_->OpenPrivacy();
}
std::string SdkProxy::GetAppInfo(const std::string& k, const std::string& defVal) {
    // The default goes to the client too, because the client decides when a key counts as unknown.
    return client_ ? client_->GetAppInfo(k, defVal) : defVal;
}
void SdkProxy::OnMoreGames() {
    if (client_) client_->OnMoreGames();
}
std::string SdkProxy::GetAppName() { return client_ ? client_->GetAppName() : ""; }
std::string SdkProxy::GetPackageName() { return client_ ? client_->GetPackageName() : ""; }
std::string SdkProxy::GetVersionName() { return client_ ? client_->GetVersionName() : ""; }
int SdkProxy::GetVersionCode() { return client_ ? client_->GetVersionCode() : 0; }
void SdkProxy::LogEvent(const std::string& name, const std::string& data) {
    if (client_) client_->LogEvent(name, data);
}
void SdkProxy::ShowToast(const std::string& msg, int duration) {
    if (client_) client_->ShowToast(msg, duration);
}

void ResetFacadesForTest() {
    // Both objects are destroyed here, so a reference kept from an earlier Instance call must not
    // be used afterwards.
    Shared().reset();
    RewardVideoAd::ResetForTest();
}

}  // namespace Korvane::Api
