#pragma once
// The event sets of the clients. Clients and facades keep theirs in a shared_ptr, so a forwarder or
// a late callback can hold a weak reference and find out that its target is gone.
#include "bridge/api/Payloads.h"

namespace Korvane::Common {

struct SdkProxyEvents {
    Api::Event<> OnExitConfirm;
    Api::Event<> OnExitCancel;
    Api::Event<> OnInitSuccess;
};

// Banner and interstitial clients raise the first five; the rewarded video raises all eight.
struct AdEvents {
    Api::Event<> OnAdLoaded;
    Api::Event<Api::FailedEventArgs> OnAdFailed;
    Api::Event<> OnAdOpened;
    Api::Event<> OnAdClosed;
    Api::Event<> OnAdLeavingApplication;
    Api::Event<> OnAdStarted;
    Api::Event<Api::Reward> OnAdRewarded;
    Api::Event<> OnAdCompleted;
};

}  // namespace Korvane::Common
