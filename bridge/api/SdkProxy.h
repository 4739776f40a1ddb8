#pragma once
// The game's one door to the platform's SDK: exit confirmation, remote configuration, application
// information, analytics events, toasts and pages. Every operation goes to the platform's client;
// without one each answers its default ("" for texts, 0, the caller's default for app info).
#include <memory>
#include <string>

#include "bridge/common/ISdkProxyClient.h"

namespace Korvane::Api {

class SdkProxy {
public:
    // The facade, made on first use with the client the factory chooses.
    static SdkProxy& Instance();

    Common::ISdkProxyClient* client() const { return client_.get(); }

    // Raised with the facade as sender whenever the client raises its event of the same name.
    Event<>& OnExitConfirm() { return events_->OnExitConfirm; }
    Event<>& OnExitCancel() { return events_->OnExitCancel; }
    Event<>& OnInitSuccess() { return events_->OnInitSuccess; }

    void Init();
    std::string GetConfig();
    std::string GetChannel();
    void Exit();
    void OpenTerms();
    void OpenPrivacy();
    std::string GetAppInfo(const std::string& k, const std::string& defVal);
    void OnMoreGames();
    std::string GetAppName();
    std::string GetPackageName();
    std::string GetVersionName();
    int GetVersionCode();
    void LogEvent(const std::string& name, const std::string& data);
    void ShowToast(const std::string& msg, int duration);

    explicit SdkProxy(std::unique_ptr<Common::ISdkProxyClient> client);
    SdkProxy(const SdkProxy&) = delete;
    SdkProxy& operator=(const SdkProxy&) = delete;

private:
    std::unique_ptr<Common::ISdkProxyClient> client_;
    std::shared_ptr<Common::SdkProxyEvents> events_;
};

// Drops the process-wide facades (the SDK facade and the rewarded video), so the next use makes
// them anew with the factory's current provider. Tests only.
void ResetFacadesForTest();

}  // namespace Korvane::Api
