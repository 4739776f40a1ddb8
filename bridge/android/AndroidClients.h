#pragma once
// The Android clients: each operation is one call of a static method of the native library's class
// "com.korvane.sdkproxy.SdkProxy", through JNI, with the activity and the game's listener objects.
// A call that fails (missing, wrong signature, or throwing) is logged and answers its default.
#include <jni.h>

#include <memory>
#include <string>

#include "bridge/KorvaneClientFactory.h"

namespace Korvane::Android {

inline constexpr const char* kExitListenerClass = "com.bakeshop.bridge.ExitListener";
inline constexpr const char* kAdListenerClass = "com.bakeshop.bridge.AdListener";
inline constexpr const char* kToastTaskClass = "com.bakeshop.bridge.ToastTask";

class SdkProxyClient : public Common::ISdkProxyClient {
public:
    static constexpr const char* SdkProxyClassName = "com.korvane.sdkproxy.SdkProxy";
    // The client made last; the exit listener delivers its answers to it (main thread).
    static SdkProxyClient* instance;

    SdkProxyClient();
    ~SdkProxyClient() override;
    SdkProxyClient(const SdkProxyClient&) = delete;
    SdkProxyClient& operator=(const SdkProxyClient&) = delete;

    Common::SdkProxyEvents& Events() override { return *events_; }
    void Init() override;
    std::string GetConfig() override;
    std::string GetChannel() override;
    void Exit() override;
    void OpenTerms() override;
    void OpenPrivacy() override;
    std::string GetAppInfo(const std::string& k, const std::string& defVal) override;
    void OnMoreGames() override;
    std::string GetAppName() override;
    std::string GetPackageName() override;
    std::string GetVersionName() override;
    int GetVersionCode() override;
    void LogEvent(const std::string& name, const std::string& data) override;
    void ShowToast(const std::string& msg, int duration) override;

private:
    std::shared_ptr<Common::SdkProxyEvents> events_ = std::make_shared<Common::SdkProxyEvents>();
    jobject activity_ = nullptr;
    jobject helper_ = nullptr;
};

// The platform's side when the game runs with a Java VM: the JNI clients, the activity's own
// methods, and the system toast.
std::shared_ptr<ClientProvider> MakeAndroidProvider();

}  // namespace Korvane::Android
