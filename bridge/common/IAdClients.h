#pragma once
// What the advertising facades need from a platform.
#include <string>

#include "bridge/common/ClientEvents.h"

namespace Korvane::Common {

class IBannerAdClient {
public:
    virtual ~IBannerAdClient() = default;
    virtual AdEvents& Events() = 0;
    virtual void Create(Api::AdPosition position) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    virtual void Destroy() = 0;
};

class IInterstitialAdClient {
public:
    virtual ~IInterstitialAdClient() = default;
    virtual AdEvents& Events() = 0;
    virtual void Create() = 0;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() = 0;
    virtual void ShowAd() = 0;
    virtual void Destroy() = 0;
};

class IRewardVideoAdClient {
public:
    virtual ~IRewardVideoAdClient() = default;
    virtual AdEvents& Events() = 0;
    virtual void Create() = 0;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() = 0;
    virtual void ShowAd() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};

// The host application's own entry points ("HideSplash", "OpenTerms", "OpenPrivacy", "OpenHelp"):
// named methods without arguments. False when the host has no such method or the call failed.
class IHostActivity {
public:
    virtual ~IHostActivity() = default;
    virtual bool Call(const std::string& method, const std::string& args) = 0;
};

}  // namespace Korvane::Common
