#pragma once
// The game's side of the SDK: the exit confirmation flow, hiding the platform's splash picture,
// the host application's feature flags and pages, and analytics events. One per process: the first
// controller stays across scene loads, a later copy removes itself.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bridge/api/Event.h"
#include "bridge/utils/SdkCallPoints.h"
#include "engine/Engine.h"

namespace Korvane::Utils {

// Ends the program (the main loop stops after this frame).
void QuitApplication();

class SdkProxyController : public engine::Component, public SdkSink {
public:
    static engine::Handle<SdkProxyController> Instance;

    bool IsInitialized = false;
    std::function<void()> _OnExitConfirm, _OnExitCancel;
    Api::Event<> OnInitSuccess;

    // Asks for the exit confirmation; `onConfirm` runs when the player confirms (empty: the game
    // quits), `onCancel` when the player stays. The next Exit replaces both.
    void Exit(std::function<void()> onConfirm, std::function<void()> onCancel) override;
    std::string GetConfig();
    std::string GetAppInfo(const std::string& k, const std::string& defVal) override;
    void OpenTerms();
    void OpenPrivacy() override;
    void OpenHelp() override;
    // The splash is hidden 0.1 s after this controller starts, which is when the splash scene is up.
    void SplashSceneShown() override {}
    bool IsHelp();
    bool IsPrivacy();
    bool IsProtocol();
    bool IsMore();
    // `data` becomes a JSON object of strings (empty without data).
    void LogEvent(const std::string& name, const std::optional<std::map<std::string, std::string>>& data);
    void ShowToast(const std::string& msg, int duration);
    void OnMoreGames();
    std::string GetChannel();
    std::string GetAppName();
    std::string GetPackageName();
    std::string GetVersionName();
    int GetVersionCode();
    // Calls the host application's own method (Android only; errors are logged, never raised).
    void CallAndroid(const std::string& method, const std::string& args = "");
    void Initialize();

    engine::Routine CloseSplash();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Handlers of the bridge's events (main thread).
    void HandleExitConfirm();
    void HandleExitCancel();
    void HandleInitSuccess();

private:
    engine::Routine ConfirmAtEndOfFrame();
    Api::Event<>::Token confirmToken_ = 0, cancelToken_ = 0, initToken_ = 0;
};

}  // namespace Korvane::Utils
