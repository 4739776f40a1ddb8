// The Android clients against a real Java VM: the VM starts in this process, loads Java stand-ins of
// the platform and the native SDK, and every operation goes through the bridge to them. The tests
// read what reached Java, and fire every callback from a Java thread of its own.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "../DataFolder.h"
#include "bridge/KorvaneClientFactory.h"
#include "bridge/android/AndroidClients.h"
#include "bridge/android/Jni.h"
#include "bridge/api/Ads.h"
#include "bridge/api/SdkProxy.h"
#include "bridge/utils/AdsController.h"
#include "bridge/utils/BridgeRegistry.h"
#include "bridge/utils/SdkProxyController.h"
#include "bridge/utils/Toast.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

using namespace engine;
namespace Jni = Korvane::Android::Jni;

namespace {

// One virtual machine serves the whole program: the JavaVm environment creates it before the first
// test, and the fixture then gives each test a reset engine, a new activity, cleared Java records
// and the Android provider. Outgoing calls are checked through the SDK class's static calls list,
// while its other static fields set the answers Java gives. In the other direction FireAd and
// FireExit make Java raise a callback, and the test runs Frames before it looks for the effect on
// the main thread.
JavaVM* g_vm = nullptr;

class JavaVm : public ::testing::Environment {
public:
    // This belongs in an environment rather than in the fixture because a process can hold only
    // one Java VM and cannot reliably create another after destroying it.
    void SetUp() override {
        std::string classpath = std::string("-Djava.class.path=") + BAKESHOP_JVM_CLASSPATH;
        // The options hold bare pointers, so classpath must live until JNI_CreateJavaVM has
        // returned. The second option makes the VM check JNI calls for misuse, such as bad
        // references or a call made with an exception pending.
        JavaVMOption options[] = {{const_cast<char*>(classpath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // Must equal the number of entries in options.
        args.nOptions = 2;
        args.options = options;
        JNIEnv* env = nullptr;
        // The creating thread is attached by this call, so the test thread can use JNI without
        // attaching itself.
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
};
// Registered during static initialization, before RUN_ALL_TESTS runs the environments. GoogleTest
// owns the object and deletes it.
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new JavaVm);

JNIEnv* Env() { return Jni::Env(); }
jclass SdkClass() { return Jni::Class("com.korvane.sdkproxy.SdkProxy"); }

// Calls a static void test helper of the SDK stand-in and fails the test on a Java exception.
template <class... Args>
void JavaHelper(const char* name, const char* signature, Args... args) {
    // The arguments go unchanged into a C variadic call, so callers must pass JNI types that match
    // the signature, such as jint for I. A failed ASSERT here leaves only this helper; the calling
    // test goes on with the failure recorded.
    JNIEnv* env = Env();
    jmethodID m = env->GetStaticMethodID(SdkClass(), name, signature);
    ASSERT_NE(m, nullptr) << name;
    env->CallStaticVoidMethod(SdkClass(), m, args...);
    // Checked directly after the call, because most JNI functions must not be called while an
    // exception is pending.
    ASSERT_FALSE(Jni::Failed(env, name)) << name;
}

// The field must be a static String of the SDK class. Once stored, the Java field keeps the string
// alive, so the local reference can be dropped.
void SetStaticString(const char* field, const std::string& value) {
    JNIEnv* env = Env();
    jfieldID f = env->GetStaticFieldID(SdkClass(), field, "Ljava/lang/String;");
    jstring s = Jni::NewString(env, value);
    env->SetStaticObjectField(SdkClass(), f, s);
    env->DeleteLocalRef(s);
}

void SetStaticBool(const char* field, bool value) {
    JNIEnv* env = Env();
    // Z is the JNI signature of boolean; a field of another type would not be found under it.
    env->SetStaticBooleanField(SdkClass(), env->GetStaticFieldID(SdkClass(), field, "Z"), value ? JNI_TRUE : JNI_FALSE);
}

// The strings of a static java.util.List<String> field of class `cls`.
std::vector<std::string> StaticList(jclass cls, const char* field) {
    JNIEnv* env = Env();
    // Each array element read below creates one more local reference. The frame releases them
    // together on return, by which time the texts have been copied into C++ strings.
    Jni::LocalFrame frame(env, 64);
    jobject list = env->GetStaticObjectField(cls, env->GetStaticFieldID(cls, field, "Ljava/util/List;"));
    jclass listClass = env->FindClass("java/util/List");
    auto array = static_cast<jobjectArray>(env->CallObjectMethod(list, env->GetMethodID(listClass, "toArray", "()[Ljava/lang/Object;")));
    // A failed toArray gives an empty list, and the array is not touched.
    if (Jni::Failed(env, "toArray")) return {};
    std::vector<std::string> out;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i)
        out.push_back(Jni::ToUtf8(env, static_cast<jstring>(env->GetObjectArrayElement(array, i))));
    return out;
}
std::vector<std::string> Calls() { return StaticList(SdkClass(), "calls"); }
// Counts whole entries, not parts of them: "activity.OpenTerms()" does not count as
// "openTerms(activity)".
int Count(const std::vector<std::string>& v, const std::string& s) { return static_cast<int>(std::count(v.begin(), v.end(), s)); }

// The same four arguments serve every event. The tests use text as the reward's name for
// onAdRewarded and as the message for onAdFailed, and amount matters only to the reward.
void FireAd(const char* which, const char* event, const std::string& text = "", float amount = 0) {
    JNIEnv* env = Env();
    jstring w = Jni::NewString(env, which), e = Jni::NewString(env, event), t = Jni::NewString(env, text);
    JavaHelper("fireAd", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V", w, e, t, static_cast<jfloat>(amount));
    env->DeleteLocalRef(w);
    env->DeleteLocalRef(e);
    env->DeleteLocalRef(t);
}
// The index picks a listener in the order the exit requests were made, starting at 0. An answered
// listener keeps its place, so after FireExit(0, ...) the second request is still number 1 and can
// even be answered again.
void FireExit(int index, bool confirm) {
    JavaHelper("fireExit", "(IZ)V", static_cast<jint>(index), confirm ? JNI_TRUE : JNI_FALSE);
}

class JvmBridgeTest : public ::testing::Test {
protected:
    // The order matters: the engine is reset before components are registered, the activity is
    // attached before the SDK class is used, and the provider is installed before the facades are
    // dropped. An ASSERT that fails here keeps the test body from running.
    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        Engine::ResetForTest();
        Screen::SetSize(720, 1280);
        RegisterBridgeComponents();
        Preferences::Load();
        // Stored values would otherwise pass from test to test. A leftover r_amount, for example,
        // would decide the amount in the reward test, where the first one ever received stays.
        Preferences::DeleteAll();
        // The sink captures this fixture, so TearDown has to remove it before the log vector is
        // destroyed.
        Log::SetSink([this](const std::string& line) { log.push_back(line); });
        JNIEnv* env = nullptr;
        // The environment is asked of the VM itself, since Jni::Attach is not called until further
        // down.
        g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        // This thread never returns to Java, so its local references are freed by frames only.
        Jni::LocalFrame frame(env);
        jclass activityClass = env->FindClass("com/bakeshop/test/TestActivity");
        ASSERT_NE(activityClass, nullptr);
        jobject activity = env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
        ASSERT_TRUE(Jni::Attach(g_vm, activity));
        // Later code gets the activity from Jni::Activity(), not through this local reference.
        env->DeleteLocalRef(activity);
        JavaHelper("reset", "()V");
        jclass toast = Jni::Class("android.widget.Toast");
        ASSERT_NE(toast, nullptr);
        // The toast list is static in a class of its own and the VM outlives each test, so old
        // toasts would stay and break the toast test, which compares the whole list.
        env->CallVoidMethod(env->GetStaticObjectField(toast, env->GetStaticFieldID(toast, "shown", "Ljava/util/List;")),
                            env->GetMethodID(env->FindClass("java/util/List"), "clear", "()V"));
        ASSERT_FALSE(Jni::Failed(env, "clear"));
        Korvane::KorvaneClientFactory::Use(Korvane::Android::MakeAndroidProvider());
        // Facades made from now on find the Android provider already in place.
        Korvane::Api::ResetFacadesForTest();
        mainThread = std::this_thread::get_id();
    }
    // The engine is reset while facades and provider still exist, so components go before what
    // they use. The sink is removed last, so lines logged on the way are still collected.
    void TearDown() override {
        Engine::ResetForTest();
        Korvane::Api::ResetFacadesForTest();
        Korvane::KorvaneClientFactory::Use(nullptr);
        Log::SetSink(nullptr);
    }
    // A frame advances the game by 1/60 s, so a delay of 0.1 s takes about 6 frames. The frame
    // counts in the tests are chosen on either side of that.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(platform);
    }
    // Finds part of any line logged since SetUp or the last log.clear(), so a line from an earlier
    // step can also satisfy it.
    bool Logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    DataFolder data;
    headless::HeadlessPlatform platform{1.0 / 60.0};
    std::vector<std::string> log;
    std::thread::id mainThread;
};

// ---- every operation, by name and signature --------------------------------------------------

TEST_F(JvmBridgeTest, EverySdkOperationReachesJavaWithItsArgumentsAndAnswers) {
    auto& sdk = Korvane::Api::SdkProxy::Instance();
    ASSERT_NE(sdk.client(), nullptr);
    SetStaticString("config", R"({"banner":0})");
    SetStaticString("appInfo", "true");
    // Operations without a result return an empty string, so one table can check both kinds.
    struct Case {
        std::function<std::string()> run;
        std::string reached, answer;
    };
    const std::vector<Case> cases = {
        {[&] { sdk.Init(); return std::string(); }, "init(activity)", ""},
        {[&] { sdk.ShowToast("再按一次退出 🍪", 0); return std::string(); }, "showToast(activity,再按一次退出 🍪,0)", ""},
        {[&] { return sdk.GetConfig(); }, "getConfig()", R"({"banner":0})"},
        {[&] { return sdk.GetAppInfo("help", "no"); }, "getAppInfo(.,help)", "true"},
        {[&] { sdk.OnMoreGames(); return std::string(); }, "onMoreGame(activity)", ""},
        {[&] { return sdk.GetChannel(); }, "getChannel()", "test-channel"},
        {[&] { return sdk.GetAppName(); }, "getAppName()", "Bakeshop"},
        {[&] { return sdk.GetPackageName(); }, "getPackageName()", "com.bakeshop.game"},
        {[&] { return sdk.GetVersionName(); }, "getAppVersionName()", "1.2.3"},
        {[&] { return std::to_string(sdk.GetVersionCode()); }, "getAppVersionCode()", "42"},
        {[&] { sdk.LogEvent("level_start", R"({"level":"3"})"); return std::string(); }, R"(logEvent(level_start,{"level":"3"}))", ""},
        {[&] { sdk.Exit(); return std::string(); }, "onExit(activity,listener)", ""},
        {[&] { sdk.OpenTerms(); return std::string(); }, "openTerms(activity)", ""},
        {[&] { sdk.OpenPrivacy(); return std::string(); }, "openPrivacy(activity)", ""},
    };
    for (const Case& c : cases) {
        // The calls list must start empty for each case. The two answers are set again after the
        // reset so that they do not depend on what it clears.
        JavaHelper("reset", "()V");
        SetStaticString("config", R"({"banner":0})");
        SetStaticString("appInfo", "true");
        EXPECT_EQ(c.run(), c.answer) << c.reached;
        // Comparing the whole list also catches extra calls: an operation that reached Java twice
        // would fail here.
        EXPECT_EQ(Calls(), std::vector<std::string>{c.reached});
    }
    EXPECT_FALSE(Logged("Exception")) << "no call may fail";
}

TEST_F(JvmBridgeTest, EveryAdOperationReachesJavaWithTheActivityAndTheClientsListener) {
    Korvane::Api::BannerAd banner(Korvane::Api::AdPosition::Bottom);
    Korvane::Api::InterstitialAd interstitial;
    auto& video = Korvane::Api::RewardVideoAd::Instance();
    SetStaticBool("bannerLoaded", true);
    SetStaticBool("videoLoaded", true);
    // Operations without a result return a constant false, so for them only the recorded call says
    // anything.
    struct Case {
        std::function<bool()> run;
        std::string reached;
        bool answer;
    };
    const std::vector<Case> cases = {
        {[&] { banner.LoadAd(); return false; }, "loadBannerAd(activity,BOTTOM,listener)", false},
        {[&] { return banner.IsLoaded(); }, "isBannerAdLoaded(activity)", true},
        {[&] { banner.ShowAd(); return false; }, "showBannerAd(activity)", false},
        {[&] { banner.HideAd(); return false; }, "hideBannerAd(activity)", false},
        {[&] { banner.Destroy(); return false; }, "destroyBannerAd(activity)", false},
        {[&] { interstitial.LoadAd(); return false; }, "loadInterstitialAd(activity,listener)", false},
        {[&] { return interstitial.IsLoaded(); }, "isInterstitialAdLoaded(activity)", false},
        {[&] { interstitial.ShowAd(); return false; }, "showInterstitialAd(activity)", false},
        {[&] { interstitial.Destroy(); return false; }, "destroyInterstitialAd(activity)", false},
        {[&] { video.LoadAd(); return false; }, "loadRewardVideoAd(activity,listener)", false},
        {[&] { return video.IsLoaded(); }, "isRewardVideoAdLoaded(activity)", true},
        {[&] { video.ShowAd(); return false; }, "showRewardVideoAd(activity)", false},
    };
    for (const Case& c : cases) {
        // Only the calls are cleared here, because the loaded flags set above must still give true
        // for the banner and the video.
        JavaHelper("clearCalls", "()V");
        EXPECT_EQ(c.run(), c.answer) << c.reached;
        EXPECT_EQ(Calls(), std::vector<std::string>{c.reached});
    }
    EXPECT_FALSE(Logged("Exception")) << "no call may fail";
}

// ---- failures -------------------------------------------------------------------------------

TEST_F(JvmBridgeTest, ACallThatThrowsIsCaughtLoggedAndAnsweredWithItsDefault) {
    auto& sdk = Korvane::Api::SdkProxy::Instance();
    SetStaticBool("configThrows", true);
    EXPECT_EQ(sdk.GetConfig(), "{}");
    EXPECT_TRUE(Logged("configuration service is down"));

    SetStaticBool("appInfoThrows", true);
    EXPECT_EQ(sdk.GetAppInfo("privacy", "fallback"), "fallback");
    EXPECT_TRUE(Logged("app info is broken"));

    // The exception has to be switched off first, or the empty answer would never be reached.
    SetStaticBool("appInfoThrows", false);
    SetStaticString("appInfo", "");
    // An empty default cannot tell the two outcomes apart; the next call, with "x", shows that the
    // default replaced the empty answer.
    EXPECT_EQ(sdk.GetAppInfo("help", ""), "") << "an empty answer gives the caller's default";
    EXPECT_EQ(sdk.GetAppInfo("help", "x"), "x");

    // The text starts with a digit, so a parser that stopped at the x would give 4. The expected 0
    // shows that the whole text must be a number.
    SetStaticString("versionCode", "4x2");
    EXPECT_EQ(sdk.GetVersionCode(), 0);
    EXPECT_TRUE(Logged("not a whole number"));

    // The host's own method throws: logged, the game goes on.
    Korvane::Utils::SdkProxyController controller;
    // This controller stands alone, without an entity or a frame having run, and the call still
    // reaches the activity.
    controller.OpenHelp();
    EXPECT_TRUE(Logged("the help page is broken"));
}

TEST_F(JvmBridgeTest, AWrongMethodNameOrSignatureIsLoggedAndAnswersTheDefault) {
    struct Case {
        const char* name;
        const char* signature;
    };
    // JNI matches the name and the full signature, return type included. The three cases are wrong
    // in one way each: the letter case of the name, the return type, and a missing parameter.
    for (const Case& c : {Case{"getconfig", "()Ljava/lang/String;"}, Case{"getConfig", "()Ljava/lang/Object;"},
                          Case{"getAppInfo", "(Ljava/lang/String;)Ljava/lang/String;"}}) {
        // Without this the first case's NoSuchMethodError would satisfy the check for the other
        // two.
        log.clear();
        EXPECT_EQ(Jni::CallStaticString("default", SdkClass(), c.name, c.signature), "default") << c.name << c.signature;
        EXPECT_TRUE(Logged("NoSuchMethodError")) << c.name << c.signature;
        EXPECT_EQ(Count(Calls(), "getConfig()"), 0);
    }
}

// ---- callbacks from the library's thread ------------------------------------------------------

TEST_F(JvmBridgeTest, ExitAnswersFromAJavaThreadRunTheirCallbacksOnTheMainThreadOnce) {
    Entity* o = CreateObject("SdkProxyController");
    auto* controller = o->AddComponent<Korvane::Utils::SdkProxyController>();
    // The controller sets itself up during its first frame, which IsInitialized confirms.
    Frames(1);
    ASSERT_TRUE(controller->IsInitialized);

    int confirmed = 0, cancelled = 0;
    std::thread::id ranOn;
    // Both requests pass callbacks with the same effect, so the counters show how many ran, not
    // which request they came from.
    controller->Exit([&] { ++confirmed; ranOn = std::this_thread::get_id(); }, [&] { ++cancelled; ranOn = std::this_thread::get_id(); });
    controller->Exit([&] { ++confirmed; ranOn = std::this_thread::get_id(); }, [&] { ++cancelled; ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(Count(Calls(), "onExit(activity,listener)"), 2) << "each request hands over a listener of its own";

    FireExit(0, false);
    EXPECT_EQ(cancelled, 0) << "nothing runs on the library's thread";
    Frames(1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(Logged("HandleExitCancel"));

    FireExit(1, true);
    Frames(1);
    EXPECT_EQ(confirmed, 1) << "the confirmation runs at the end of the frame that received it";
    EXPECT_EQ(ranOn, mainThread);
    // The first confirmation consumed the stored callback, so this one finds none and takes the
    // default way out, which is to quit. The count stays at 1.
    FireExit(1, true);  // the library answers twice
    Frames(2);
    EXPECT_EQ(confirmed, 1) << "the stored callback is used up";
    EXPECT_TRUE(Input::QuitRequested()) << "a confirmation without a callback leaves the game";
}

TEST_F(JvmBridgeTest, AnExitConfirmationWithoutAnyClientQuits) {
    Korvane::Api::SdkProxy::Instance().Exit();
    Korvane::Api::ResetFacadesForTest();  // the client is gone when the answer arrives
    FireExit(0, true);
    Frames(2);  // handed to the main thread, then the quit is seen by the next frame
    EXPECT_TRUE(Input::QuitRequested());
}

TEST_F(JvmBridgeTest, TheRewardedVideoGrantsOnceOnTheMainThreadWithTheFirstAmountEverReceived) {
    Entity* o = CreateObject("AdsController");
    auto* ads = o->AddComponent<Korvane::Utils::AdsController>();
    Frames(1);
    // A single copy of the list is enough, since all three loads were requested during the first
    // frame.
    auto calls = Calls();
    for (const char* load : {"loadBannerAd(activity,BOTTOM,listener)", "loadInterstitialAd(activity,listener)",
                             "loadRewardVideoAd(activity,listener)"})
        EXPECT_EQ(Count(calls, load), 1) << load;

    // Java must report a loaded video before ShowRewardVideo is called, so that the request goes
    // on to showing it.
    SetStaticBool("videoLoaded", true);
    int grants = 0;
    std::thread::id ranOn;
    ads->ShowRewardVideo([&](int) { ++grants; ranOn = std::this_thread::get_id(); }, nullptr);
    EXPECT_EQ(Count(Calls(), "showRewardVideoAd(activity)"), 1);

    // Both reports arrive before the next frame, so the second comes while the first grant is
    // still waiting.
    FireAd("video", "onAdRewarded", "coins", 10);
    FireAd("video", "onAdRewarded", "coins", 10);  // the library reports the same video twice
    // 3 frames are 0.05 s, short of the delay. The 6 below bring the total to 9 frames, or 0.15 s,
    // which is past it.
    Frames(3);
    EXPECT_EQ(grants, 0) << "the grant waits 0.1 s";
    Frames(6);
    EXPECT_EQ(grants, 1) << "one video, one grant";
    EXPECT_EQ(ranOn, mainThread);
    // The default of -1 would show that nothing had been stored.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("r_amount", -1), 10);

    ads->ShowRewardVideo([&](int) { ++grants; }, nullptr);
    FireAd("video", "onAdRewarded", "coins", 20);
    Frames(10);
    EXPECT_EQ(grants, 2);
    // The first video already logged a line for 10, so the check below, that no line names 20, is
    // the one that proves the second amount was not used.
    EXPECT_TRUE(Logged("HandleRewardVideoRewarded event received for 10 coins")) << "the first amount stays";
    EXPECT_FALSE(Logged("received for 20"));
}

TEST_F(JvmBridgeTest, EveryAdCallbackFromAJavaThreadReachesTheController) {
    Entity* o = CreateObject("AdsController");
    auto* ads = o->AddComponent<Korvane::Utils::AdsController>();
    int interstitialOpened = 0, interstitialClosed = 0, videoOpened = 0, videoClosed = 0, failures = 0;
    ads->OnInterstitialAdOpened = [&] { ++interstitialOpened; };
    ads->OnInterstitialAdClosed = [&] { ++interstitialClosed; };
    ads->OnRewardVideoAdOpened = [&] { ++videoOpened; };
    ads->OnRewardVideoAdClosed = [&] { ++videoClosed; };
    Frames(1);
    SetStaticBool("videoLoaded", true);
    // The checks inside run only if the callback is called; the failures counter, compared after
    // the loop, proves that it was.
    ads->ShowRewardVideo([](int) {}, [&](int code, const std::string& message) {
        ++failures;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(message, "网络错误");
    });
    const struct {
        const char* event;
        const char* line;
    } videoEvents[] = {
        {"onAdLoaded", "HandleRewardVideoLoaded event received"},
        {"onAdOpened", "HandleRewardVideoOpened event received"},
        {"onAdStarted", "HandleRewardVideoStarted event received"},
        {"onAdCompleted", "HandleRewardVideoCompleted event received"},
        {"onAdLeftApplication", "HandleRewardVideoLeftApplication event received"},
        {"onAdClosed", "HandleRewardVideoClosed event received"},
        {"onAdFailed", "HandleRewardVideoFailed event received with message: 网络错误"},
    };
    // Each event gets a frame of its own, so its line must be in the log before the next one is
    // fired. All carry the same text, but only the failure line repeats it.
    for (const auto& e : videoEvents) {
        FireAd("video", e.event, "网络错误");
        Frames(1);
        EXPECT_TRUE(Logged(e.line)) << e.event;
    }
    EXPECT_EQ(videoOpened, 1);
    EXPECT_EQ(videoClosed, 1);
    // The failure is fired last, after the close, and still reaches the callback given to
    // ShowRewardVideo.
    EXPECT_EQ(failures, 1);

    FireAd("interstitial", "onAdOpened");
    FireAd("interstitial", "onAdClosed");
    FireAd("banner", "onAdLoaded");
    FireAd("banner", "onAdFailed", "no fill");
    Frames(1);
    EXPECT_EQ(interstitialOpened, 1);
    EXPECT_EQ(interstitialClosed, 1);
}

TEST_F(JvmBridgeTest, ACallbackAfterItsControllerIsGoneDoesNothing) {
    Entity* o = CreateObject("AdsController");
    auto* ads = o->AddComponent<Korvane::Utils::AdsController>();
    Frames(1);
    SetStaticBool("videoLoaded", true);
    int grants = 0;
    ads->ShowRewardVideo([&](int) { ++grants; }, nullptr);
    // The entity is destroyed while its video is still showing, and the frame after it lets the
    // removal finish before Java answers.
    Destroy(o);
    Frames(1);
    FireAd("video", "onAdRewarded", "coins", 10);
    FireAd("video", "onAdClosed");
    // Ten frames are about 0.17 s, longer than the 0.1 s grant delay, so a grant that was merely
    // waiting would show up.
    Frames(10);
    EXPECT_EQ(grants, 0);

    // Even with every facade gone, a late callback finds nobody and is dropped.
    Korvane::Api::ResetFacadesForTest();
    FireAd("video", "onAdRewarded", "coins", 10);
    Frames(2);
    EXPECT_EQ(grants, 0);
}

// ---- the activity: splash, pages, toast ---------------------------------------------------------

TEST_F(JvmBridgeTest, TheControllerCallsTheActivitysOwnMethodsAndHidesTheSplashAfterATenthOfASecond) {
    Entity* o = CreateObject("SdkProxyController");
    auto* controller = o->AddComponent<Korvane::Utils::SdkProxyController>();
    // 3 frames are 0.05 s, too early for the splash to go; with the next 5 the total is 8 frames,
    // about 0.13 s.
    Frames(3);
    EXPECT_EQ(Count(Calls(), "activity.HideSplash()"), 0);
    Frames(5);
    EXPECT_EQ(Count(Calls(), "activity.HideSplash()"), 1);
    controller->OpenTerms();
    controller->OpenPrivacy();
    auto calls = Calls();
    EXPECT_EQ(Count(calls, "activity.OpenTerms()"), 1);
    EXPECT_EQ(Count(calls, "activity.OpenPrivacy()"), 1);
    // The method is looked up by name at run time, so a wrong name shows up as a logged error and
    // not at compile time.
    controller->CallAndroid("NoSuchMethod");
    EXPECT_TRUE(Logged("NoSuchMethodError"));
}

TEST_F(JvmBridgeTest, AToastIsShownByTheActivitysUserInterfaceThread) {
    Korvane::Utils::Toast::ShowMessage("再按一次退出");
    JNIEnv* env = Env();
    jobject activity = Jni::Activity();
    // The toast is shown on another thread, so the test waits for that thread before reading the
    // list. The method is looked up on the object's own class, which is the test activity.
    env->CallVoidMethod(activity, env->GetMethodID(env->GetObjectClass(activity), "awaitUiThread", "()V"));
    ASSERT_FALSE(Jni::Failed(env, "awaitUiThread"));
    EXPECT_EQ(StaticList(Jni::Class("android.widget.Toast"), "shown"), std::vector<std::string>{"再按一次退出|0"});
}

}  // namespace

// The VM is started inside RUN_ALL_TESTS, through the registered environment. Mentioning
// g_environment marks the constant as used, since nothing else reads it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    (void)g_environment;
    return RUN_ALL_TESTS();
}
