/*
 * Supplies the desktop's clients, built from local files, dialogs and the house ads. Ad events
 * travel in two steps: HouseAds raises into a client's network_, and the client passes them on to
 * events_, where the facade listens. Configuration and pages come from disk, and a file that
 * cannot be used gives an empty string instead of an exception from the file checks. Settings is
 * one shared object, consulted at each configuration read and each request for an ad client.
 */
#include "bridge/desktop/DesktopClients.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "bridge/api/Forward.h"
#include "bridge/common/RewardAmount.h"
#include "bridge/desktop/DesktopSettings.h"
#include "bridge/desktop/ExitDialog.h"
#include "bridge/desktop/HouseAds.h"
#include "bridge/desktop/ToastView.h"
#include "engine/Engine.h"

#ifndef BAKESHOP_VERSION_NAME
// Stands only when the build defines no version name of its own.
#define BAKESHOP_VERSION_NAME "0.0.0"
#endif
#ifndef BAKESHOP_VERSION_CODE
#define BAKESHOP_VERSION_CODE 0
#endif

using namespace engine;

namespace Korvane::Desktop {

// Built on the first call and returned by mutable reference, so a change is seen by later readers
// throughout the process.
DesktopSettings& Settings() {
    static DesktopSettings settings;
    return settings;
}

std::string ReadRemoteConfig() {
    namespace fs = std::filesystem;
    const DesktopSettings& s = Settings();
    fs::path file = s.remoteConfigFile;
    if (file.empty()) {
        // With an empty folder the path would become plain "remote_config.json" and be looked up
        // in the working directory.
        if (Application::persistentDataPath().empty()) return "";
        file = fs::path(Application::persistentDataPath()) / "remote_config.json";
        std::error_code ec;
        // A missing default file is normal and is not logged. A missing file named in the settings
        // skips this branch, fails at file_size below and is logged.
        if (!fs::exists(file, ec)) return "";
    }
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing. What it gives
    // for a directory depends on the implementation, so the next test also asks for a regular
    // file.
    const auto size = fs::file_size(file, ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        Log::Info("remote configuration ", file.string(), " cannot be read; playing with the defaults");
        return "";
    }
    // Tested before reading, so an oversized file is not loaded into memory. A file of exactly
    // kMaxRemoteConfigBytes is still accepted.
    if (size > kMaxRemoteConfigBytes) {
        Log::Info("remote configuration ", file.string(), " is too large (", size, " bytes, at most ",
                  kMaxRemoteConfigBytes, "); playing with the defaults");
        return "";
    }
    // The file can vanish or become unreadable after the checks above, so the read has its own
    // failure path.
    auto text = ReadWholeFile(file);
    if (!text) {
        Log::Info("remote configuration ", file.string(), " cannot be read; playing with the defaults");
        return "";
    }
    return *text;
}

std::string LocalPageUrl(const std::string& page) {
    auto file = Resources::Resolve(page, {".html"});
    if (!file) return "";
    std::error_code ec;
    // generic_string separates folders with forward slashes, which the loop below copies
    // unchanged.
    const std::string path = std::filesystem::absolute(*file, ec).generic_string();
    // Percent-encode everything but the plain characters of a path, so the address means this file.
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes must be unsigned: std::isalnum is undefined for negative values, and a byte above
    // 127 is negative where char is signed.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') url += static_cast<char>(c);
        else {
            url += '%';
            // High four bits first, then the low four: a space, 0x20, becomes %20, and the byte
            // 0xC3 becomes %C3 from hex[12] and hex[3].
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

namespace {

// False when the page does not resolve or OpenURL fails. DesktopHost::Call returns this result to
// its caller.
bool OpenPage(const std::string& page) {
    const std::string url = LocalPageUrl(page);
    if (url.empty()) {
        Log::Info("the page ", page, " is not shipped with this build");
        return false;
    }
    return Application::OpenURL(url);
}

class DesktopSdkProxyClient : public Common::ISdkProxyClient {
public:
    Common::SdkProxyEvents& Events() override { return *events_; }
    void Init() override {}
    std::string GetConfig() override { return ReadRemoteConfig(); }
    std::string GetChannel() override { return "desktop"; }
    void Exit() override {
        // The dialog may be answered after this client is gone, so its callbacks hold the events
        // weakly. The raw sender serves only as an identity for handlers and is not dereferenced
        // here.
        std::weak_ptr<Common::SdkProxyEvents> weak = events_;
        const void* sender = this;
        ExitDialog::Open(
            [weak, sender] {
                if (auto e = weak.lock()) e->OnExitConfirm.Raise(sender);
            },
            [weak, sender] {
                if (auto e = weak.lock()) e->OnExitCancel.Raise(sender);
            });
    }
    void OpenTerms() override { OpenPage("Pages/terms"); }
    void OpenPrivacy() override { OpenPage("Pages/privacy"); }
    std::string GetAppInfo(const std::string& k, const std::string& defVal) override {
        // The pages this build ships; nothing else is known about the host.
        static const std::map<std::string, std::string> info = {
            {"help", "true"}, {"privacy", "true"}, {"protocol", "true"}, {"more", "false"}};
        auto it = info.find(k);
        // An unknown key or an empty value gives the caller's default. A known key ignores it:
        // "more" answers "false" even when the default is "true".
        return it == info.end() || it->second.empty() ? defVal : it->second;
    }
    void OnMoreGames() override { Log::Info("more games: this build promotes no other game"); }
    std::string GetAppName() override { return "Bakeshop"; }
    std::string GetPackageName() override { return "com.bakeshop.game"; }
    std::string GetVersionName() override { return BAKESHOP_VERSION_NAME; }
    int GetVersionCode() override { return BAKESHOP_VERSION_CODE; }
    void LogEvent(const std::string& name, const std::string& data) override { Log::Trace("event ", name, " ", data); }
    void ShowToast(const std::string& msg, int) override { ToastView::Show(msg); }

private:
    std::shared_ptr<Common::SdkProxyEvents> events_ = std::make_shared<Common::SdkProxyEvents>();
};

class DesktopHost : public Common::IHostActivity {
public:
    bool Call(const std::string& method, const std::string&) override {
        if (method == "HideSplash") return true;  // the desktop shows no picture before the game's own
        if (method == "OpenTerms") return OpenPage("Pages/terms");
        if (method == "OpenPrivacy") return OpenPage("Pages/privacy");
        if (method == "OpenHelp") return OpenPage("Pages/help");
        Log::Info("the desktop host has no method ", method);
        return false;
    }
};

// One ad of the house network. The network raises into `network_`; the client passes every event on
// to its own events, a reward with the amount the device keeps.
template <class Interface>
class HouseAdClient : public Interface {
public:
    // Links the two event sets once, so repeated loads can hand over the same network_ without
    // subscribing again. Both sets already exist here, because member initializers run before the
    // constructor body.
    explicit HouseAdClient(AdKind kind) : kind_(kind) {
        using E = Common::AdEvents;
        // These six events share one type, so a single loop over member pointers links them.
        // OnAdFailed carries other arguments and needs its own call.
        for (auto member : {&E::OnAdLoaded, &E::OnAdOpened, &E::OnAdClosed, &E::OnAdLeavingApplication, &E::OnAdStarted,
                            &E::OnAdCompleted})
            Api::Forward(network_.get()->*member, events_, member, this);
        Api::Forward(network_->OnAdFailed, events_, &E::OnAdFailed, this);
        std::weak_ptr<E> weak = events_;
        const void* sender = this;
        // Not linked with Forward, because the amount changes on the way. The lambda holds events_
        // weakly, so a reward arriving after the client is gone is dropped.
        network_->OnAdRewarded.Subscribe([weak, sender](const void*, const Api::Reward& r) {
            auto e = weak.lock();
            if (!e) return;
            // The network's reward is const, so the amount is replaced in a copy; the type passes
            // through unchanged.
            Api::Reward kept = r;
            kept.Amount = Common::RememberedRewardAmount(r.Amount);
            e->OnAdRewarded.Raise(sender, kept);
        });
    }
    Common::AdEvents& Events() override { return *events_; }
    void LoadAd() override { HouseAds::Get().Load(kind_, network_); }
    // The ad is named by its kind alone, here and in ShowAd, so these calls do not tell two
    // clients of one kind apart.
    bool IsLoaded() override { return HouseAds::Get().IsLoaded(kind_); }
    void ShowAd() override { HouseAds::Get().Show(kind_); }

protected:
    AdKind kind_;
    std::shared_ptr<Common::AdEvents> events_ = std::make_shared<Common::AdEvents>();
    // Kept apart from events_ so that a reward can be altered before the facade sees it.
    std::shared_ptr<Common::AdEvents> network_ = std::make_shared<Common::AdEvents>();
};

class HouseBannerClient : public HouseAdClient<Common::IBannerAdClient> {
public:
    HouseBannerClient() : HouseAdClient(AdKind::Banner) {}
    void Create(Api::AdPosition p) override { position_ = p; }
    void HideAd() override { HouseAds::Get().Hide(kind_); }
    void Destroy() override { HouseAds::Get().Discard(kind_); }

private:
    Api::AdPosition position_ = Api::AdPosition::Bottom;
};

class HouseInterstitialClient : public HouseAdClient<Common::IInterstitialAdClient> {
public:
    HouseInterstitialClient() : HouseAdClient(AdKind::Interstitial) {}
    // Nothing to prepare: the kind was fixed in the constructor, and LoadAd supplies the event
    // set.
    void Create() override {}
    void Destroy() override { HouseAds::Get().Discard(kind_); }
};

class HouseVideoClient : public HouseAdClient<Common::IRewardVideoAdClient> {
public:
    HouseVideoClient() : HouseAdClient(AdKind::RewardVideo) {}
    void Create() override {}
    void SetUserId(const std::string&) override {}
};

class DesktopProvider : public ClientProvider {
public:
    std::unique_ptr<Common::ISdkProxyClient> SdkProxy() override { return std::make_unique<DesktopSdkProxyClient>(); }
    std::unique_ptr<Common::IBannerAdClient> BannerAd() override {
        // Null is a valid answer: the facade then works without a client. The setting is read when
        // a client is requested, so turning ads off later does not withdraw clients already handed
        // out.
        if (Settings().adsOff) return nullptr;
        return std::make_unique<HouseBannerClient>();
    }
    std::unique_ptr<Common::IInterstitialAdClient> InterstitialAd() override {
        if (Settings().adsOff) return nullptr;
        return std::make_unique<HouseInterstitialClient>();
    }
    std::unique_ptr<Common::IRewardVideoAdClient> RewardVideoAd() override {
        if (Settings().adsOff) return nullptr;
        return std::make_unique<HouseVideoClient>();
    }
    // The provider owns the host, so this pointer is valid only while the provider lives.
    Common::IHostActivity* Host() override { return &host_; }
    // True says only that the text was handed to ToastView.
    bool ShowSystemToast(const std::string& msg) override {
        ToastView::Show(msg);
        return true;
    }

private:
    DesktopHost host_;
};

}  // namespace

// The concrete class is local to this source, so callers depend on ClientProvider alone.
std::shared_ptr<ClientProvider> MakeDesktopProvider() { return std::make_shared<DesktopProvider>(); }

}  // namespace Korvane::Desktop
