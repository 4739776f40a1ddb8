/*
 * Carries exit requests, page openings, analytics and queries to the SDK or the host, and brings
 * SDK events back to the main thread. Exit stores two callbacks and asks the SDK; the confirm or
 * cancel event that follows decides which one runs. The SDK's init event is raised again as this
 * controller's own OnInitSuccess, which GameConfig listens to. Awake claims the single instance,
 * Start subscribes, and OnDestroy undoes both for the claiming instance only.
 */
#include "bridge/utils/SdkProxyController.h"

#include <nlohmann/json.hpp>

#include "bridge/KorvaneClientFactory.h"
#include "bridge/api/SdkProxy.h"

using namespace engine;

namespace Korvane::Utils {

Handle<SdkProxyController> SdkProxyController::Instance;

void QuitApplication() { Input::Queue({InputEvent::Type::Quit}); }

void SdkProxyController::Awake() {
    if (!Instance) {
        Instance = this;
        KeepAcrossScenes(entity());
        if (!SdkCallPoints::HasInstalled()) SdkCallPoints::Install(this);
    } else if (Instance.get() != this) {
        Destroy(entity());  // the first controller keeps its state and subscriptions
    }
}

void SdkProxyController::Start() {
    if (Instance.get() != this) return;
    StartRoutine(CloseSplash(), "CloseSplash");
    Initialize();
}

void SdkProxyController::OnDestroy() {
    // Copies removed in Awake pass through here as well; going further would reset the Instance of
    // the live controller.
    if (Instance.get() != this) return;
    if (IsInitialized) {
        auto& sdk = Api::SdkProxy::Instance();
        sdk.OnExitConfirm().Unsubscribe(confirmToken_);
        sdk.OnExitCancel().Unsubscribe(cancelToken_);
        sdk.OnInitSuccess().Unsubscribe(initToken_);
    }
    // Removes only its own sink: one installed by someone else since then stays, while leaving
    // this one would keep a pointer to a destroyed object.
    if (&SdkCallPoints::Sink() == this) SdkCallPoints::Install(nullptr);
    Instance.reset();
}

void SdkProxyController::Initialize() {
    // A second round would run each handler twice per event and overwrite the tokens needed to
    // unsubscribe the first.
    if (IsInitialized) return;
    auto& sdk = Api::SdkProxy::Instance();
    // The events may come from the platform's own thread: the handlers run on the main thread,
    // and only while this controller exists.
    Handle<SdkProxyController> self(this);
    // Builds a subscriber in two layers: the outer one hands the work to the main thread, and the
    // inner one resolves the handle there, so a controller destroyed in between is noticed.
    auto onMain = [self](void (SdkProxyController::*handler)()) {
        return [self, handler](const void*, const Api::EventArgs&) {
            MainThread::RunOrPost([self, handler] {
                if (SdkProxyController* c = self.get()) (c->*handler)();
            });
        };
    };
    confirmToken_ = sdk.OnExitConfirm().Subscribe(onMain(&SdkProxyController::HandleExitConfirm));
    cancelToken_ = sdk.OnExitCancel().Subscribe(onMain(&SdkProxyController::HandleExitCancel));
    initToken_ = sdk.OnInitSuccess().Subscribe(onMain(&SdkProxyController::HandleInitSuccess));
    IsInitialized = true;
}

Routine SdkProxyController::CloseSplash() {
    co_await Wait{0.1f};
    CallAndroid("HideSplash");
}

// ---- exit -----------------------------------------------------------------------------------

void SdkProxyController::Exit(std::function<void()> onConfirm, std::function<void()> onCancel) {
    // Both callbacks are stored before the SDK is asked, so an answer that comes back at once
    // already finds them.
    _OnExitConfirm = std::move(onConfirm);
    _OnExitCancel = std::move(onCancel);
    Api::SdkProxy::Instance().Exit();
}

void SdkProxyController::HandleExitConfirm() {
    Log::Trace("HandleExitConfirm");
    StartRoutine(ConfirmAtEndOfFrame());
}

Routine SdkProxyController::ConfirmAtEndOfFrame() {
    // The callback is looked up after this wait, so an Exit call made in the meantime still
    // replaces it.
    co_await EndOfFrame{};
    if (_OnExitConfirm) {
        // Moved out and cleared before the call, so the callback runs once and may itself call
        // Exit: the new callbacks it stores are not wiped afterwards.
        auto confirm = std::move(_OnExitConfirm);
        _OnExitConfirm = nullptr;
        confirm();
    } else {
        // Exit(nullptr, nullptr), as the back key handler sends it, ends here.
        QuitApplication();
    }
}

void SdkProxyController::HandleExitCancel() {
    Log::Trace("HandleExitCancel");
    if (_OnExitCancel) {
        auto cancel = std::move(_OnExitCancel);
        _OnExitCancel = nullptr;
        cancel();
    }
}

void SdkProxyController::HandleInitSuccess() {
    Log::Trace("HandleInitSuccess");
    OnInitSuccess.Raise(this);
}

// ---- forwarding -----------------------------------------------------------------------------

std::string SdkProxyController::GetConfig() { return Api::SdkProxy::Instance().GetConfig(); }
std::string SdkProxyController::GetAppInfo(const std::string& k, const std::string& defVal) {
    return Api::SdkProxy::Instance().GetAppInfo(k, defVal);
}
void SdkProxyController::OpenTerms() { CallAndroid("OpenTerms"); }
void SdkProxyController::OpenPrivacy() { CallAndroid("OpenPrivacy"); }
void SdkProxyController::OpenHelp() { CallAndroid("OpenHelp"); }
// Only the exact text "true" counts; "True", "1" and the empty default all give false.
bool SdkProxyController::IsHelp() { return GetAppInfo("help", "") == "true"; }
bool SdkProxyController::IsPrivacy() { return GetAppInfo("privacy", "") == "true"; }
bool SdkProxyController::IsProtocol() { return GetAppInfo("protocol", "") == "true"; }
bool SdkProxyController::IsMore() { return GetAppInfo("more", "") == "true"; }

void SdkProxyController::LogEvent(const std::string& name,
                                  const std::optional<std::map<std::string, std::string>>& data) {
    // Starting from an explicit object makes missing data come out as {} and not as null.
    nlohmann::json object = nlohmann::json::object();
    if (data)
        for (const auto& [k, v] : *data) object[k] = v;
    // Texts that are not UTF-8 are replaced, not allowed to throw.
    Api::SdkProxy::Instance().LogEvent(name, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SdkProxyController::ShowToast(const std::string& msg, int duration) { Api::SdkProxy::Instance().ShowToast(msg, duration); }
void SdkProxyController::OnMoreGames() { Api::SdkProxy::Instance().OnMoreGames(); }
std::string SdkProxyController::GetChannel() { return Api::SdkProxy::Instance().GetChannel(); }
std::string SdkProxyController::GetAppName() { return Api::SdkProxy::Instance().GetAppName(); }
std::string SdkProxyController::GetPackageName() { return Api::SdkProxy::Instance().GetPackageName(); }
std::string SdkProxyController::GetVersionName() { return Api::SdkProxy::Instance().GetVersionName(); }
int SdkProxyController::GetVersionCode() { return Api::SdkProxy::Instance().GetVersionCode(); }

void SdkProxyController::CallAndroid(const std::string& method, const std::string& args) {
    // The desktop host answers the same names with its own pages; where there is no host, nothing.
    Common::IHostActivity* host = KorvaneClientFactory::Provider().Host();
    if (!host) return;
    try {
        host->Call(method, args);
    } catch (const std::exception& e) {
        Log::Info("CallAndroid ", method, ": ", e.what());
    }
}

}  // namespace Korvane::Utils
