#pragma once
// What the SDK facade needs from a platform: the exit confirmation, configuration, application
// information, analytics events, toasts and pages.
#include <memory>
#include <string>

#include "bridge/common/ClientEvents.h"

namespace Korvane::Common {

class ISdkProxyClient {
public:
    virtual ~ISdkProxyClient() = default;
    // OnExitConfirm, OnExitCancel, OnInitSuccess.
    virtual SdkProxyEvents& Events() = 0;
    virtual void Init() = 0;
    virtual std::string GetConfig() = 0;
    virtual std::string GetChannel() = 0;
    // Asks for the exit confirmation; the answer comes later as OnExitConfirm or OnExitCancel.
    virtual void Exit() = 0;
    virtual void OpenTerms() = 0;
    virtual void OpenPrivacy() = 0;
    virtual std::string GetAppInfo(const std::string& k, const std::string& defVal) = 0;
    virtual void OnMoreGames() = 0;
    virtual std::string GetAppName() = 0;
    virtual std::string GetPackageName() = 0;
    virtual std::string GetVersionName() = 0;
    virtual int GetVersionCode() = 0;
    virtual void LogEvent(const std::string& name, const std::string& data) = 0;
    virtual void ShowToast(const std::string& msg, int duration) = 0;
};

}  // namespace Korvane::Common
