/*
 * Turns the bridge's operations into JNI calls on the SDK class and makes the Java objects those
 * calls need. The provider near the end builds the clients. Each ad client registers its events as
 * a peer, gives the peer's number to a Java listener and passes that listener with its loads,
 * which is how callbacks find their way back. Helpers and listeners are global references owned by
 * the clients, while the activity is borrowed from Jni. Jni::Attach has to run before a client is
 * made, because the constructors read the activity once and keep it.
 */
#include "bridge/android/AndroidClients.h"

#include <charconv>
#include <cstdarg>

#include "bridge/android/Jni.h"
#include "bridge/android/Natives.h"
#include "engine/Log.h"

namespace Korvane::Android {

SdkProxyClient* SdkProxyClient::instance = nullptr;

namespace {
// JNI type descriptors, as macros so that adjacent string literals join into one signature: "("
// ACTIVITY ")V" becomes "(Landroid/app/Activity;)V".
#define ACTIVITY "Landroid/app/Activity;"
#define STRING "Ljava/lang/String;"
#define AD_LISTENER "Lcom/korvane/sdkproxy/OnAdListener;"

// Fetched anew for each call from the class cache. When the class is missing this is null, and the
// Jni call helpers then answer their defaults.
jclass Sdk() { return Jni::Class(SdkProxyClient::SdkProxyClassName); }

// A new object of `className` made with the constructor of that signature; a local reference.
jobject NewObject(JNIEnv* env, const char* className, const char* signature, ...) {
    jclass cls = Jni::Class(className);
    if (!cls) return nullptr;
    // "<init>" is the name JNI gives to constructors. The variable arguments are read as the
    // signature says, with no check, so their C++ types must match it exactly.
    jmethodID ctor = env->GetMethodID(cls, "<init>", signature);
    // A failed lookup leaves a Java exception pending, which must be cleared before the next JNI
    // call.
    if (Jni::Failed(env, std::string("new ") + className) || !ctor) return nullptr;
    va_list args;
    va_start(args, signature);
    jobject o = env->NewObjectV(cls, ctor, args);
    va_end(args);
    if (Jni::Failed(env, std::string("new ") + className)) return nullptr;
    return o;
}

// Trades a local reference for a global one, so the object outlives the current native call. The
// local is deleted here because the constructors that use this open no LocalFrame. The result
// belongs to the caller, who gives it back through DropGlobal.
jobject Global(JNIEnv* env, jobject local) {
    if (!local) return nullptr;
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return global;
}

// Also sets the caller's variable to null, so a second call does nothing. Without an environment
// the reference can't be deleted and is only forgotten.
void DropGlobal(jobject& ref) {
    if (ref)
        if (JNIEnv* env = Jni::Env()) env->DeleteGlobalRef(ref);
    ref = nullptr;
}

// Shared by the three ad clients: the activity, the client's own library object, and the Java
// listener that leads the library's callbacks to this client's events.
class AdClientBase {
protected:
    AdClientBase(const void* sender, bool rewarded) {
        JNIEnv* env = Jni::Env();
        // With no VM the references stay null and the peer number stays 0; the object can still be
        // used, and its events still exist.
        if (!env) return;
        activity_ = Jni::Activity();
        helper_ = Global(env, NewObject(env, SdkProxyClient::SdkProxyClassName, "()V"));
        // The peer comes before the listener, because the listener's constructor takes the peer
        // number. The "(J)V" signature reads a 64-bit value, hence the jlong cast.
        peer_ = RegisterAdPeer(events_, sender, rewarded);
        listener_ = Global(env, NewObject(env, kAdListenerClass, "(J)V", static_cast<jlong>(peer_)));
    }
    ~AdClientBase() {
        // Dropping the global reference doesn't end the Java listener if the library still holds
        // it, so the peer number it carries is withdrawn first.
        ForgetAdPeer(peer_);
        DropGlobal(listener_);
        DropGlobal(helper_);
    }
    void Call(const char* method) { Jni::CallStaticVoid(Sdk(), method, "(" ACTIVITY ")V", activity_); }
    // A failed call answers false, so an ad that can't be asked about counts as not loaded.
    bool Ask(const char* method) { return Jni::CallStaticBool(false, Sdk(), method, "(" ACTIVITY ")Z", activity_); }
    void LoadWithListener(const char* method) {
        Jni::CallStaticVoid(Sdk(), method, "(" ACTIVITY AD_LISTENER ")V", activity_, listener_);
    }

    std::shared_ptr<Common::AdEvents> events_ = std::make_shared<Common::AdEvents>();
    jobject activity_ = nullptr;
    jobject helper_ = nullptr;
    jobject listener_ = nullptr;
    int64_t peer_ = 0;
};

class BannerAdClient : public Common::IBannerAdClient, AdClientBase {
public:
    // Only the address is passed as the sender: the derived object isn't built yet while the base
    // constructor runs, so nothing may be read through it there.
    BannerAdClient() : AdClientBase(this, false) {}
    Common::AdEvents& Events() override { return *events_; }
    // Only remembers the position. The library hears of it in LoadAd, so a change takes effect at
    // the next load.
    void Create(Api::AdPosition p) override { position_ = p; }
    void LoadAd() override {
        JNIEnv* env = Jni::Env();
        if (!env) return;
        // Frees the position object on return. The class below is a cached global reference and
        // isn't affected by the frame.
        Jni::LocalFrame frame(env);
        jclass positions = Jni::Class("com.korvane.sdkproxy.AdPosition");
        if (!positions) return;
        // A Java enum constant is a static field whose type is the enum itself, so the field's
        // signature names the same class.
        jfieldID field = env->GetStaticFieldID(positions, Api::AdPositionConstant(position_), "Lcom/korvane/sdkproxy/AdPosition;");
        if (Jni::Failed(env, std::string("AdPosition.") + Api::AdPositionConstant(position_)) || !field) return;
        jobject position = env->GetStaticObjectField(positions, field);
        Jni::CallStaticVoid(Sdk(), "loadBannerAd", "(" ACTIVITY "Lcom/korvane/sdkproxy/AdPosition;" AD_LISTENER ")V",
                            activity_, position, listener_);
    }
    bool IsLoaded() override { return Ask("isBannerAdLoaded"); }
    void ShowAd() override { Call("showBannerAd"); }
    void HideAd() override { Call("hideBannerAd"); }
    void Destroy() override { Call("destroyBannerAd"); }

private:
    Api::AdPosition position_ = Api::AdPosition::Bottom;
};

class InterstitialAdClient : public Common::IInterstitialAdClient, AdClientBase {
public:
    InterstitialAdClient() : AdClientBase(this, false) {}
    Common::AdEvents& Events() override { return *events_; }
    // Nothing to remember here, unlike the banner's position; the library is first called in
    // LoadAd.
    void Create() override {}
    void LoadAd() override { LoadWithListener("loadInterstitialAd"); }
    bool IsLoaded() override { return Ask("isInterstitialAdLoaded"); }
    void ShowAd() override { Call("showInterstitialAd"); }
    void Destroy() override { Call("destroyInterstitialAd"); }
};

class RewardVideoAdClient : public Common::IRewardVideoAdClient, AdClientBase {
public:
    RewardVideoAdClient() : AdClientBase(this, true) {}
    Common::AdEvents& Events() override { return *events_; }
    void Create() override {}
    void LoadAd() override { LoadWithListener("loadRewardVideoAd"); }
    bool IsLoaded() override { return Ask("isRewardVideoAdLoaded"); }
    void ShowAd() override { Call("showRewardVideoAd"); }
    void SetUserId(const std::string&) override {}
    void Destroy() { Call("destroyRewardVideoAd"); }
};

class AndroidHost : public Common::IHostActivity {
public:
    // Empty args select the Java method without parameters, anything else the one taking a String:
    // "" looks for "()V" and "x" for "(Ljava/lang/String;)V". The activity is looked up at each
    // call, not kept as the clients keep it.
    bool Call(const std::string& method, const std::string& args) override {
        return Jni::CallInstanceVoid(Jni::Activity(), method, args.empty() ? nullptr : &args);
    }
};

// Makes a new client on each request, but has one host object. The pointer from Host() is owned by
// the provider and must not be used after the provider is gone.
class AndroidProvider : public ClientProvider {
public:
    std::unique_ptr<Common::ISdkProxyClient> SdkProxy() override { return std::make_unique<SdkProxyClient>(); }
    std::unique_ptr<Common::IBannerAdClient> BannerAd() override { return std::make_unique<BannerAdClient>(); }
    std::unique_ptr<Common::IInterstitialAdClient> InterstitialAd() override { return std::make_unique<InterstitialAdClient>(); }
    std::unique_ptr<Common::IRewardVideoAdClient> RewardVideoAd() override { return std::make_unique<RewardVideoAdClient>(); }
    Common::IHostActivity* Host() override { return &host_; }
    bool IsAndroid() const override { return true; }

    // The activity runs a toast task on its user-interface thread; this call returns at once.
    bool ShowSystemToast(const std::string& msg) override {
        JNIEnv* env = Jni::Env();
        jobject activity = Jni::Activity();
        if (!env || !activity) return false;
        // Frees the class, context, string and task references on return. The Java side holds its
        // own reference to the task, so it may run later.
        Jni::LocalFrame frame(env);
        jclass activityClass = env->GetObjectClass(activity);
        jmethodID getContext = env->GetMethodID(activityClass, "getApplicationContext", "()Landroid/content/Context;");
        if (Jni::Failed(env, "getApplicationContext")) return false;
        jobject context = env->CallObjectMethod(activity, getContext);
        if (Jni::Failed(env, "getApplicationContext")) return false;
        jobject task = NewObject(env, kToastTaskClass, "(Landroid/content/Context;" STRING ")V", context, Jni::NewString(env, msg));
        if (!task) return false;
        jmethodID run = env->GetMethodID(activityClass, "runOnUiThread", "(Ljava/lang/Runnable;)V");
        if (Jni::Failed(env, "runOnUiThread")) return false;
        env->CallVoidMethod(activity, run, task);
        // True means that handing over the task threw nothing, not that the toast has been shown.
        return !Jni::Failed(env, "runOnUiThread");
    }

private:
    AndroidHost host_;
};
}  // namespace

// ---- the SDK client -------------------------------------------------------------------------

SdkProxyClient::SdkProxyClient() {
    // The newest client takes over the exit answers from an older one.
    instance = this;
    activity_ = Jni::Activity();
    if (JNIEnv* env = Jni::Env()) helper_ = Global(env, NewObject(env, SdkProxyClassName, "()V"));
}

SdkProxyClient::~SdkProxyClient() {
    // Clears the pointer only if it still names this client. If A is made and then B, destroying A
    // leaves B in place; destroying B leaves null, not A.
    if (instance == this) instance = nullptr;
    DropGlobal(helper_);
}

void SdkProxyClient::Init() { Jni::CallStaticVoid(Sdk(), "init", "(" ACTIVITY ")V", activity_); }

void SdkProxyClient::ShowToast(const std::string& msg, int duration) {
    JNIEnv* env = Jni::Env();
    if (!env) return;
    Jni::LocalFrame frame(env);
    Jni::CallStaticVoid(Sdk(), "showToast", "(" ACTIVITY STRING "I)V", activity_, Jni::NewString(env, msg),
                        static_cast<jint>(duration));
}

// The fallback is an empty JSON object, so a caller that parses the answer still gets valid text.
std::string SdkProxyClient::GetConfig() { return Jni::CallStaticString("{}", Sdk(), "getConfig", "()" STRING); }

std::string SdkProxyClient::GetAppInfo(const std::string& k, const std::string& defVal) {
    JNIEnv* env = Jni::Env();
    if (!env) return defVal;
    Jni::LocalFrame frame(env);
    std::string value = Jni::CallStaticString("", Sdk(), "getAppInfo", "(" STRING STRING ")" STRING,
                                              Jni::NewString(env, "."), Jni::NewString(env, k));
    // A failed call, a null answer and an empty value all arrive here as "", so the caller gets
    // defVal for each of them.
    return value.empty() ? defVal : value;
}

void SdkProxyClient::OnMoreGames() { Jni::CallStaticVoid(Sdk(), "onMoreGame", "(" ACTIVITY ")V", activity_); }
std::string SdkProxyClient::GetChannel() { return Jni::CallStaticString("", Sdk(), "getChannel", "()" STRING); }
std::string SdkProxyClient::GetAppName() { return Jni::CallStaticString("", Sdk(), "getAppName", "()" STRING); }
std::string SdkProxyClient::GetPackageName() { return Jni::CallStaticString("", Sdk(), "getPackageName", "()" STRING); }
std::string SdkProxyClient::GetVersionName() { return Jni::CallStaticString("", Sdk(), "getAppVersionName", "()" STRING); }

int SdkProxyClient::GetVersionCode() {
    const std::string text = Jni::CallStaticString("", Sdk(), "getAppVersionCode", "()" STRING);
    int code = 0;
    // from_chars throws nothing and stops at the first character that doesn't fit, so the end must
    // be checked too: "42" gives 42, while "42a", "1.2", "" and a number too large for int give 0.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Info("SdkProxy.getAppVersionCode answered \"", text, "\", not a whole number; using 0");
        return 0;
    }
    return code;
}

void SdkProxyClient::LogEvent(const std::string& name, const std::string& data) {
    JNIEnv* env = Jni::Env();
    if (!env) return;
    Jni::LocalFrame frame(env);
    Jni::CallStaticVoid(Sdk(), "logEvent", "(" STRING STRING ")V", Jni::NewString(env, name), Jni::NewString(env, data));
}

void SdkProxyClient::Exit() {
    JNIEnv* env = Jni::Env();
    if (!env) return;
    Jni::LocalFrame frame(env);
    // The listener carries no client number; its answer goes to whichever client `instance` names
    // at that time.
    jobject listener = NewObject(env, kExitListenerClass, "()V");  // a fresh one for every request
    Jni::CallStaticVoid(Sdk(), "onExit", "(" ACTIVITY "Lcom/korvane/sdkproxy/OnExitListener;)V", activity_, listener);
}

void SdkProxyClient::OpenTerms() { Jni::CallStaticVoid(Sdk(), "openTerms", "(" ACTIVITY ")V", activity_); }
void SdkProxyClient::OpenPrivacy() { Jni::CallStaticVoid(Sdk(), "openPrivacy", "(" ACTIVITY ")V", activity_); }

// Touches no Java state, so it may run before Jni::Attach; the clients, made later on request, may
// not.
std::shared_ptr<ClientProvider> MakeAndroidProvider() { return std::make_shared<AndroidProvider>(); }

}  // namespace Korvane::Android
