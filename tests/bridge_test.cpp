// The platform bridge on the desktop: the facades' defaults without a client, every desktop
// operation, the remote configuration and its bad inputs, the simulated ad network's states and the
// coins a rewarded video grants, the back key's second press, and the bridge's thread-safe events.
#include <algorithm>
#include <fstream>
#include <thread>

#include "DataFolder.h"
#include "EngineFixture.h"
#include "bridge/KorvaneClientFactory.h"
#include "bridge/api/Ads.h"
#include "bridge/api/SdkProxy.h"
#include "bridge/desktop/DesktopClients.h"
#include "bridge/desktop/DesktopSettings.h"
#include "bridge/desktop/ExitDialog.h"
#include "bridge/desktop/HouseAds.h"
#include "bridge/desktop/ToastView.h"
#include "bridge/utils/AdsController.h"
#include "bridge/utils/AndroidBackButtonHandler.h"
#include "bridge/utils/BridgeRegistry.h"
#include "bridge/utils/GameConfig.h"
#include "bridge/utils/SdkProxyController.h"
#include "bridge/utils/Singleton.h"
#include "bridge/utils/ToastCallPoint.h"

using namespace engine;
using namespace Korvane;
using Desktop::AdKind;
using Desktop::AdState;

namespace {

// The fixture swaps process-wide hooks (settings, client factory, language, URL opener, log sink)
// for recording ones, so tests can read back what the bridge logged and which pages it opened.
// What it sets, TearDown must undo, or the next test inherits it.
class BridgeTest : public EngineTest {
protected:
    // Clears what an earlier test may have left before anything is built on it. The language is
    // fixed to Chinese because the toast checks compare the Chinese texts. The log sink goes in
    // last, so lines written by the set-up itself are not counted by Logged.
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoots({BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR});
        Desktop::Settings() = {};
        KorvaneClientFactory::Use(nullptr);
        Api::ResetFacadesForTest();
        RegisterBridgeComponents();
        Preferences::Load();
        Preferences::DeleteAll();
        Application::SetSystemLanguage("zh_CN");
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Log::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    // The URL opener and the log sink capture this fixture, so they must be removed before it is
    // destroyed. The clock is cleared here as well, because the back key test replaces it.
    void TearDown() override {
        EngineTest::TearDown();
        Api::ResetFacadesForTest();
        KorvaneClientFactory::Use(nullptr);
        Desktop::Settings() = {};
        Application::SetUrlOpener(nullptr);
        Application::SetSystemLanguage("");
        SetNowSource(nullptr);
        Log::SetSink(nullptr);
    }
    // Turns seconds into frames at 60 per second, rounded to the nearest: 0.6 gives 36 frames and
    // 0.2 gives 12.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Counts log lines, not occurrences: a line holding the text twice counts once. An expected
    // value of 1 therefore also proves that the message was not repeated.
    int Logged(const std::string& part) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // The controllers the start-up scene carries.
    Utils::AdsController* StartControllers() {
        // The three controllers share one parent, so a test can remove them together by destroying
        // "Managers".
        Entity* managers = CreateObject("Managers");
        CreateObject("SdkProxyController", managers)->AddComponent<Utils::SdkProxyController>();
        CreateObject("GameConfig", managers)->AddComponent<Utils::GameConfig>();
        auto* ads = CreateObject("AdsController", managers)->AddComponent<Utils::AdsController>();
        // One frame brings the controllers up but is too short for an ad to load, so callers that
        // need a loaded ad run further frames, usually 0.6 s.
        Frames(1);
        return ads;
    }
    // The assertion leaves only this helper. After a null button the calling test carries on, with
    // the failure already recorded.
    void Click(Entity* button) {
        ASSERT_NE(button, nullptr);
        button->GetComponent<UIButton>()->Click();
    }

    DataFolder data;
    // Both are filled by the hooks set in SetUp. Tests that run several cases and count lines per
    // case clear the log between them.
    std::vector<std::string> log, opened;
};

// Overrides nothing, so the base class gives the answers. This differs from passing a null
// provider to the factory, after which the desktop clients answer, as the later tests rely on.
class NoClients : public ClientProvider {};

// ---- defaults without a client --------------------------------------------------------------

TEST_F(BridgeTest, WithoutClientsEveryFacadeAnswersItsDefault) {
    // Installed before this test asks for its first facade; SetUp has just reset the facades, so
    // none is left over from the desktop clients.
    KorvaneClientFactory::Use(std::make_shared<NoClients>());
    auto& sdk = Api::SdkProxy::Instance();
    EXPECT_EQ(sdk.client(), nullptr);
    const std::vector<std::pair<std::string, std::string>> answers = {
        {sdk.GetConfig(), ""}, {sdk.GetChannel(), ""}, {sdk.GetAppName(), ""}, {sdk.GetPackageName(), ""},
        {sdk.GetVersionName(), ""}, {std::to_string(sdk.GetVersionCode()), "0"}, {sdk.GetAppInfo("help", "fallback"), "fallback"},
    };
    for (const auto& [answer, expected] : answers) EXPECT_EQ(answer, expected);
    // Without a client these calls must simply return. The checks below them confirm that no
    // dialog appeared and no page was opened.
    sdk.Init();
    sdk.Exit();
    sdk.OpenTerms();
    sdk.OpenPrivacy();
    sdk.OnMoreGames();
    sdk.LogEvent("e", "{}");
    sdk.ShowToast("t", 0);
    EXPECT_FALSE(Desktop::ExitDialog::IsOpen());
    EXPECT_TRUE(opened.empty());

    Api::BannerAd banner(Api::AdPosition::Bottom);
    Api::InterstitialAd interstitial;
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_FALSE(interstitial.IsLoaded());
    EXPECT_FALSE(Api::RewardVideoAd::Instance().IsLoaded());

    Utils::AdsController* ads = StartControllers();
    Seconds(1);
    EXPECT_FALSE(ads->IsRewardVideoLoaded());
    int code = -1;
    // The failure callback has to run inside this call: the code is checked with no frame in
    // between. The reward callback fails the test if it runs at all.
    ads->ShowRewardVideo([](int) { FAIL() << "no video, no reward"; }, [&](int c, const std::string& m) {
        code = c;
        EXPECT_EQ(m, "");
    });
    EXPECT_EQ(code, 1);
    // The player's toast follows the system language while the diagnostic line stays English, so
    // both are looked for separately, once each.
    EXPECT_EQ(Logged("toast: 广告暂未准备好"), 1);
    EXPECT_EQ(Logged("Reward video ad is not ready yet"), 1);
}

// ---- desktop operations ---------------------------------------------------------------------

TEST_F(BridgeTest, TheDesktopAnswersFromTheBuildAndShipsItsOwnPages) {
    auto& sdk = Api::SdkProxy::Instance();
    EXPECT_EQ(sdk.GetAppName(), "Bakeshop");
    EXPECT_EQ(sdk.GetPackageName(), "com.bakeshop.game");
    EXPECT_EQ(sdk.GetChannel(), "desktop");
    EXPECT_FALSE(sdk.GetVersionName().empty());
    // The code grows with the version: major, minor and patch as decimal places (0.10.0 is 1000).
    int major = 0, minor = 0, patch = 0;
    // All three numbers must be read before they are used; otherwise the comparison below would
    // work with zeros left from the initialisation.
    ASSERT_EQ(std::sscanf(sdk.GetVersionName().c_str(), "%d.%d.%d", &major, &minor, &patch), 3);
    // Version 1.2.3 gives 10000 + 200 + 3 = 10203. The order of versions holds as long as minor
    // and patch stay below 100.
    EXPECT_EQ(sdk.GetVersionCode(), major * 10000 + minor * 100 + patch);
    // Flags come back as the strings "true" and "false". The second argument is returned only for
    // a key the desktop does not know, which is why "more" gives "false" and not the empty
    // fallback.
    for (const char* key : {"help", "privacy", "protocol"}) EXPECT_EQ(sdk.GetAppInfo(key, ""), "true") << key;
    EXPECT_EQ(sdk.GetAppInfo("more", ""), "false");
    EXPECT_EQ(sdk.GetAppInfo("unknown", "d"), "d");

    StartControllers();
    auto* controller = Utils::SdkProxyController::Instance.get();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsHelp());
    EXPECT_TRUE(controller->IsPrivacy());
    EXPECT_FALSE(controller->IsMore());
    // The map keeps its keys sorted, so the expected JSON has "level" before "stars" whatever
    // order they are given in. A missing map is logged as an empty object.
    controller->LogEvent("level_win", std::map<std::string, std::string>{{"level", "3"}, {"stars", "2"}});
    controller->LogEvent("start", std::nullopt);
    EXPECT_EQ(Logged(R"(event level_win {"level":"3","stars":"2"})"), 1);
    EXPECT_EQ(Logged("event start {}"), 1);

    controller->OpenTerms();
    controller->OpenPrivacy();
    controller->OpenHelp();
    // The facade is asked directly this time and must open the same page as the controller did,
    // which makes the fourth entry.
    sdk.OpenTerms();
    ASSERT_EQ(opened.size(), 4u);
    const char* pages[] = {"/Pages/terms.html", "/Pages/privacy.html", "/Pages/help.html", "/Pages/terms.html"};
    for (size_t i = 0; i < 4; ++i) {
        // A search that may match only at position 0 works as a "starts with" test: the pages are
        // local files, not web addresses.
        EXPECT_EQ(opened[i].rfind("file:///", 0), 0u) << opened[i];
        EXPECT_NE(opened[i].find(pages[i]), std::string::npos) << opened[i];
    }
    Seconds(0.2);
    EXPECT_EQ(opened.size(), 4u) << "hiding the splash opens nothing on the desktop";
}

TEST_F(BridgeTest, ToastsShowOneAtATimeAndFadeAway) {
    // The text is current as soon as Show returns; no frame is needed before the check.
    Utils::ToastCallPoint::Show("再按一次退出");
    EXPECT_EQ(Desktop::ToastView::Current(), "再按一次退出");
    Seconds(1);
    Utils::ToastCallPoint::Show("恭喜获得20金币！");
    Frames(1);
    EXPECT_EQ(Desktop::ToastView::Current(), "恭喜获得20金币！") << "the new message replaces the old one";
    int toasts = 0;
    // An object already marked destroyed can still be in the list, so it is left out of the count.
    for (Entity* o : AllObjects()) toasts += o->name == "Toast" && !o->destroyed();
    EXPECT_EQ(toasts, 1);
    // Counted from the second toast: its full display time, then the fade, then 0.1 s of margin.
    // After that the current text is empty.
    Seconds(Desktop::ToastView::kSeconds + Desktop::ToastView::kFadeSeconds + 0.1);
    EXPECT_EQ(Desktop::ToastView::Current(), "");
}

TEST_F(BridgeTest, TheExitDialogConfirmsOrStaysAndAsksOnceAtATime) {
    StartControllers();
    auto* controller = Utils::SdkProxyController::Instance.get();
    int confirmed = 0, cancelled = 0;
    controller->Exit([&] { ++confirmed; }, [&] { ++cancelled; });
    // Asked while the first dialog is still open, so it must add neither a dialog nor a second set
    // of callbacks. The single cancellation counted after the click below confirms the latter.
    controller->Exit([&] { ++confirmed; }, [&] { ++cancelled; });
    int dialogs = 0;
    for (Entity* o : AllObjects()) dialogs += o->name == "ExitDialog" && !o->destroyed();
    EXPECT_EQ(dialogs, 1);

    Click(Desktop::ExitDialog::NoButton());
    Frames(2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(Desktop::ExitDialog::IsOpen());

    // With no callbacks, "yes" falls back to asking the engine to quit. That confirmed stays 0
    // also shows that callbacks from the earlier dialog are not kept for this one.
    controller->Exit(nullptr, nullptr);
    Click(Desktop::ExitDialog::YesButton());
    Frames(2);
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(Input::QuitRequested()) << "yes without a callback leaves the game";
}

// ---- remote configuration -------------------------------------------------------------------

TEST_F(BridgeTest, RemoteConfigurationComesFromTheOptionElseTheDataFolderElseDefaults) {
    EXPECT_EQ(Desktop::ReadRemoteConfig(), "") << "no file: defaults";
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the next read.
        std::ofstream(data.path() / "remote_config.json") << R"({"banner":0})";
    }
    EXPECT_EQ(Desktop::ReadRemoteConfig(), R"({"banner":0})");
    const auto option = data.path() / "given.json";
    std::ofstream(option) << R"({"bonus":1,"pack":3})";
    Desktop::Settings().remoteConfigFile = option.string();
    // The data folder's file is still there, and the file named by the option wins over it.
    EXPECT_EQ(Desktop::ReadRemoteConfig(), R"({"bonus":1,"pack":3})");

    StartControllers();
    Seconds(0.2);
    auto* config = Utils::GameConfig::Instance.get();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->BONUS);
    EXPECT_EQ(config->PACK, 3);
    // The data folder's file does set the banner flag, so a false value here shows that the two
    // files are not merged: only the chosen one is read.
    EXPECT_FALSE(config->bannerGiven) << "the flags the file leaves out stay as they were";
    EXPECT_TRUE(config->BannerAllowed());

    // A named file that is missing gives an empty text and one log line. It does not fall back to
    // the data folder's file, which still exists.
    Desktop::Settings().remoteConfigFile = (data.path() / "missing.json").string();
    EXPECT_EQ(Desktop::ReadRemoteConfig(), "");
    EXPECT_EQ(Logged("cannot be read"), 1);
    // One byte over the limit is enough to be refused.
    std::ofstream(option) << std::string(Desktop::kMaxRemoteConfigBytes + 1, ' ');
    Desktop::Settings().remoteConfigFile = option.string();
    EXPECT_EQ(Desktop::ReadRemoteConfig(), "");
    EXPECT_EQ(Logged("is too large"), 1);
}

TEST_F(BridgeTest, ABadRemoteConfigurationIsRefusedWithOneLogLineAndTheDefaultsStay) {
    Utils::GameConfig config;
    // The digits alone reach the limit and the 9 characters around them push the text over it. The
    // expected reason is the size, although the number would not fit an integer either.
    const std::string huge = "{\"pack\":" + std::string(Utils::GameConfig::kMaxConfigBytes, '1') + "}";
    const struct {
        std::string text, why;
    } cases[] = {
        {"not json at all", "not JSON"},
        {"[1,2,3]", "not a JSON object"},
        {R"({"banner":"0"})", "not a whole number"},
        {R"({"no_ads":true})", "not a whole number"},
        {R"({"pack":1.5})", "not a whole number"},
        {R"({"pack":123456789012345678901234567890})", "not a whole number"},
        {huge, "more than"},
        {R"({"bonus":1,"pack":)", "not JSON"},
    };
    // One object takes all the bad texts in turn, so a value that slipped in from any of them
    // would show up in the checks.
    for (const auto& c : cases) {
        log.clear();
        EXPECT_FALSE(config.OnGetConfig(c.text)) << c.text.substr(0, 60);
        // Stops the test unless exactly one line was logged, so that reading log[0] is valid.
        ASSERT_EQ(log.size(), 1u) << c.text.substr(0, 60);
        EXPECT_NE(log[0].find(c.why), std::string::npos) << log[0];
        EXPECT_FALSE(config.BONUS || config.PACK || config.BANNER || config.No_Ads || config.Show_Ad || config.bannerGiven ||
                     config.showAdGiven);
    }
    log.clear();
    // An empty text is what a missing file gives. It is reported as not applied, but without a log
    // line, unlike malformed text.
    EXPECT_FALSE(config.OnGetConfig("")) << "empty: nothing changes, nothing to say";
    EXPECT_TRUE(config.OnGetConfig("{}"));
    EXPECT_TRUE(log.empty());
    // A newer server's keys are skipped with one line; the known ones still count.
    EXPECT_TRUE(config.OnGetConfig(R"({"banner":0,"colour":"pink","theme":{"dark":true},"no_ads":1})"));
    // Both unknown keys are named in a single line, and the nested object under "theme" does not
    // make the text invalid.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"colour\", \"theme\""), std::string::npos) << log[0];
    EXPECT_TRUE(config.bannerGiven);
    EXPECT_TRUE(config.No_Ads);
    config.No_Ads = false;
    EXPECT_TRUE(config.OnGetConfig(R"({"banner":0,"show_ad":1,"pack":-2})"));
    // A banner value of 0 looks the same as the default, so bannerGiven is what tells "switched
    // off by the server" from "not mentioned".
    EXPECT_FALSE(config.BANNER);
    EXPECT_TRUE(config.bannerGiven);
    EXPECT_TRUE(config.Show_Ad);
    // Negative whole numbers are accepted as they are.
    EXPECT_EQ(config.PACK, -2);
}

// ---- the simulated ad network ---------------------------------------------------------------

TEST_F(BridgeTest, ARewardedVideoGrantsItsCoinsOnlyWhenWatchedToTheEnd) {
    // A null toast marks the cases in which a video is really shown; the others must fail with
    // that message and open no view.
    const struct {
        const char* name;
        bool adsFail, fill, closeEarly;
        AdState afterLoad;
        int coins;
        const char* toast;
    } cases[] = {
        {"watched to the end", false, true, false, AdState::Ready, 20, nullptr},
        {"closed early", false, true, true, AdState::Ready, 0, nullptr},
        {"failed to load", true, true, false, AdState::Failed, 0, "广告暂未准备好"},
        {"no fill", false, false, false, AdState::Failed, 0, "广告暂未准备好"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a fresh engine and fresh facades, so no video loaded in the
        // previous case is still ready.
        Engine::ResetForTest();
        Api::ResetFacadesForTest();
        log.clear();
        // Set before the controllers start, because they begin loading the video at once, as the
        // Loading state checked below shows.
        Desktop::Settings().adsFailToLoad = c.adsFail;
        Desktop::Settings().fill = c.fill;
        Utils::AdsController* ads = StartControllers();
        auto& network = Desktop::HouseAds::Get();
        EXPECT_EQ(network.State(AdKind::RewardVideo), AdState::Loading);
        EXPECT_FALSE(ads->IsRewardVideoLoaded());
        Seconds(network.loadSeconds + 0.1);
        EXPECT_EQ(network.State(AdKind::RewardVideo), c.afterLoad);

        int coins = 0, failures = 0;
        // The shop's grant: its configured amount, whatever the video's reward says.
        ads->ShowRewardVideo([&](int) { coins += 20; }, [&](int, const std::string&) { ++failures; });
        // When no video is ready, the toast and the failure callback come within the call itself,
        // so they are checked before any further frame.
        if (c.toast) {
            EXPECT_EQ(Desktop::ToastView::Current(), c.toast);
            EXPECT_EQ(failures, 1);
            EXPECT_EQ(network.View(AdKind::RewardVideo), nullptr);
            continue;
        }
        Frames(1);
        Entity* view = network.View(AdKind::RewardVideo);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(network.State(AdKind::RewardVideo), AdState::Showing);
        if (c.closeEarly) {
            // Closing at half the length is before the reward is due, so no coins are expected.
            Seconds(network.videoSeconds / 2);
        } else {
            // Runs slightly past the end while the view is still open. The coins must come from
            // reaching the end, not from the click on the close button.
            Seconds(network.videoSeconds + 0.3);
            EXPECT_EQ(coins, 20) << "granted before the player closes the video";
        }
        Click(view->FindChild("Close"));
        Frames(2);
        EXPECT_EQ(network.View(AdKind::RewardVideo), nullptr);
        EXPECT_EQ(network.State(AdKind::RewardVideo), AdState::Loading) << "the next video is on its way";
        // Another full video length gives a late or doubled reward time to appear, and lets the
        // next video finish loading for the last check.
        Seconds(network.videoSeconds);
        EXPECT_EQ(coins, c.coins);
        EXPECT_EQ(failures, 0);
        EXPECT_TRUE(ads->IsRewardVideoLoaded());
    }
}

TEST_F(BridgeTest, ARewardAfterItsControllerIsGoneGrantsNothing) {
    Utils::AdsController* ads = StartControllers();
    Seconds(0.6);
    int coins = 0;
    ads->ShowRewardVideo([&](int) { coins += 20; }, nullptr);
    Frames(1);
    // The controllers go while the video is still playing. The simulated network carries on, so
    // the moment for the reward passes with nobody left to receive it.
    Destroy(Find("Managers"));
    Seconds(Desktop::HouseAds::Get().videoSeconds + 1);
    EXPECT_EQ(coins, 0);
    // Only the addresses are compared, as the controller is already gone. The call points must
    // still return some sink, but not this one.
    EXPECT_EQ(&Utils::AdsCallPoints::Sink() == static_cast<Utils::AdsSink*>(ads), false) << "the call points let go";
}

TEST_F(BridgeTest, TheInterstitialCanBeClosedOnlyAfterItsCountdown) {
    Utils::AdsController* ads = StartControllers();
    int opened = 0, closed = 0;
    ads->OnInterstitialAdOpened = [&] { ++opened; };
    ads->OnInterstitialAdClosed = [&] { ++closed; };
    // A request made before the ad has loaded is dropped, not kept for later: after the second
    // request the opened count is 1.
    ads->ShowInterstitial();
    EXPECT_EQ(Desktop::HouseAds::Get().View(AdKind::Interstitial), nullptr) << "not loaded yet: not shown";
    Seconds(0.6);
    ads->ShowInterstitial();
    Frames(1);
    Entity* view = Desktop::HouseAds::Get().View(AdKind::Interstitial);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(opened, 1);
    Entity* close = view->FindChild("Card/Close");
    // The close button exists from the start but is inactive, so it has to be found first and its
    // state checked before and after the delay.
    EXPECT_FALSE(close->activeSelf());
    Seconds(Desktop::HouseAds::Get().interstitialCloseDelay + 0.1);
    EXPECT_TRUE(close->activeSelf());
    Click(close);
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Desktop::HouseAds::Get().View(AdKind::Interstitial), nullptr);
}

TEST_F(BridgeTest, RemoteFlagsSwitchTheBannerAndTheInterstitialOff) {
    const struct {
        // In the last two cases no_ads wins even where the banner and interstitial flags
        // explicitly allow them.
        const char* config;
        bool banner, interstitial;
    } cases[] = {
        {"{}", true, true},
        {R"({"banner":0})", false, true},
        {R"({"banner":1})", true, true},
        {R"({"show_ad":0})", true, false},
        {R"({"no_ads":1})", false, false},
        {R"({"no_ads":1,"banner":1,"show_ad":1})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        Engine::ResetForTest();
        Api::ResetFacadesForTest();
        Utils::AdsController* ads = StartControllers();
        Seconds(0.6);
        // Given after the ads have loaded, so a missing view is due to the flags and not to an ad
        // that was not ready.
        Utils::GameConfig::Instance->OnGetConfig(c.config);
        // Goes through the call points, the way game code asks, instead of calling the controller
        // directly.
        Utils::AdsCallPoints::Sink().ShowBanner();
        Utils::AdsCallPoints::Sink().ShowInterstitial();
        Frames(1);
        EXPECT_EQ(Desktop::HouseAds::Get().View(AdKind::Banner) != nullptr, c.banner);
        EXPECT_EQ(Desktop::HouseAds::Get().View(AdKind::Interstitial) != nullptr, c.interstitial);
        Utils::AdsCallPoints::Sink().HideBanner();
        Frames(1);
        EXPECT_EQ(Desktop::HouseAds::Get().View(AdKind::Banner), nullptr);
        // The no_ads flag does not reach rewarded videos, which the player starts on purpose.
        EXPECT_TRUE(ads->IsRewardVideoLoaded()) << "the player's own choice stays";
    }
}

// Interstitials are paced like a real network's: after one is shown, none comes again until the
// configured pause has passed, counted from the one shown (asking early does not restart it).
TEST_F(BridgeTest, InterstitialsKeepTheirConfiguredPause) {
    const struct {
        const char* config;
        // Seconds between two interstitials. With no value in the configuration the pause is 180.
        double pause;
    } cases[] = {{"{}", 180}, {R"({"ad_interval":60})", 60}, {R"({"ad_interval":0})", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        Engine::ResetForTest();
        Api::ResetFacadesForTest();
        Utils::AdsController* ads = StartControllers();
        ASSERT_TRUE(Utils::GameConfig::Instance->OnGetConfig(c.config));
        Seconds(0.6);
        auto shownAfter = [&](double seconds) {
            Seconds(seconds);
            ads->ShowInterstitial();
            Frames(1);
            const bool shown = Desktop::HouseAds::Get().View(AdKind::Interstitial) != nullptr;
            // The shown ad is closed at once, so that a view found by the next call can only come
            // from a new one.
            if (shown) Desktop::HouseAds::Get().Close(AdKind::Interstitial);
            return shown;
        };
        EXPECT_TRUE(shownAfter(0)) << "the first one";
        if (c.pause > 0) {
            // For a pause of 60, the refused requests come about 30 s and 59 s after the first ad,
            // and the last one at about 60.5 s. Had a refusal restarted the pause, the final 1.5 s
            // would not be enough.
            EXPECT_FALSE(shownAfter(c.pause / 2));
            EXPECT_FALSE(shownAfter(c.pause / 2 - 1));
        }
        // Even without a pause, the next ad needs time to load after the last one closed; one
        // second covers that.
        EXPECT_TRUE(shownAfter(c.pause > 0 ? 1.5 : 1)) << "once the pause has passed";
    }
}

// A level opened at once asks for its banner on its first frame, before the configuration is read.
TEST_F(BridgeTest, ABannerAskedForBeforeTheConfigurationGoesWhenTheConfigurationForbidsIt) {
    for (const char* config : {R"({"banner":0})", R"({"no_ads":1})"}) {
        SCOPED_TRACE(config);
        Engine::ResetForTest();
        Api::ResetFacadesForTest();
        StartControllers();
        Utils::AdsCallPoints::Sink().ShowBanner();
        Seconds(0.6);
        // A banner asked for before it has loaded appears once it is ready, unlike an
        // interstitial. It must be visible here, or its absence below would prove nothing.
        ASSERT_NE(Desktop::HouseAds::Get().View(AdKind::Banner), nullptr);
        Utils::GameConfig::Instance->OnGetConfig(config);
        Frames(1);
        EXPECT_EQ(Desktop::HouseAds::Get().View(AdKind::Banner), nullptr);
    }
}

TEST_F(BridgeTest, WithAdsOffNoAdIsAskedForAndAVideoIsNeverReady) {
    // Set before the controllers start, so they never begin loading.
    Desktop::Settings().adsOff = true;
    Utils::AdsController* ads = StartControllers();
    Seconds(1);
    EXPECT_FALSE(ads->IsRewardVideoLoaded());
    EXPECT_FALSE(ads->IsBannerLoaded());
    Utils::AdsCallPoints::Sink().ShowBanner();
    Frames(1);
    EXPECT_EQ(Desktop::HouseAds::Get().View(AdKind::Banner), nullptr);
    // The language is read when the toast is shown, so changing it after the controllers have
    // started still gives the English text.
    Application::SetSystemLanguage("en_US");
    ads->ShowRewardVideo([](int) {}, nullptr);
    EXPECT_EQ(Desktop::ToastView::Current(), "Reward video ad is not ready yet");
}

// ---- back key -------------------------------------------------------------------------------

TEST_F(BridgeTest, TheBackKeyAsksForASecondPressWithinThreeSeconds) {
    StartControllers();
    // The handler's time comes from this variable, which only press moves. Frames run in between,
    // such as those closing the dialog, do not count towards the three seconds.
    DateTime now = DateTime::FromParts(2026, 12, 24, 10, 0, 0);
    SetNowSource([&] { return now; });
    CreateObject("BackButton")->AddComponent<Utils::AndroidBackButtonHandler>();
    Frames(1);
    auto press = [&](double after) {
        now = now.AddSeconds(after);
        Input::Queue({InputEvent::Type::Back});
        Frames(1);
    };
    press(0);
    EXPECT_EQ(Desktop::ToastView::Current(), "再按一次退出");
    EXPECT_FALSE(Desktop::ExitDialog::IsOpen());
    press(2.9);
    EXPECT_TRUE(Desktop::ExitDialog::IsOpen()) << "a second press within 3 s";
    Click(Desktop::ExitDialog::NoButton());
    Frames(2);
    EXPECT_FALSE(Desktop::ExitDialog::IsOpen());
    EXPECT_FALSE(Input::QuitRequested());
    // The second press did not renew the reminder: 2.9 + 0.2 = 3.1 s is over the limit, so this
    // press shows a new reminder instead of the dialog.
    press(0.2);  // 3.1 s after the press that showed the reminder
    EXPECT_FALSE(Desktop::ExitDialog::IsOpen());
    EXPECT_EQ(Logged("toast: 再按一次退出"), 2);
    // One second after the new reminder, so it counts as its second press.
    press(1);
    ASSERT_TRUE(Desktop::ExitDialog::IsOpen());
    Click(Desktop::ExitDialog::YesButton());
    Frames(2);
    EXPECT_TRUE(Input::QuitRequested());
}

// ---- plumbing -------------------------------------------------------------------------------

TEST_F(BridgeTest, SubscriptionsFromManyThreadsAreNeverLost) {
    Api::Event<> event;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) event.Subscribe([](const void*, const Api::EventArgs&) {});
        });
    for (auto& t : threads) t.join();
    // 8 threads with 200 subscriptions each make 1600. The count is read after all threads have
    // been joined, so a smaller number would mean a lost entry.
    EXPECT_EQ(event.Count(), 1600u);
    int raised = 0;
    // Raised once while subscribed and once after unsubscribing, so the count of 1 shows that the
    // token removes exactly this handler.
    auto token = event.Subscribe([&](const void*, const Api::EventArgs&) { ++raised; });
    event.Raise(nullptr);
    event.Unsubscribe(token);
    event.Raise(nullptr);
    EXPECT_EQ(raised, 1);
}

TEST_F(BridgeTest, ASecondControllerRemovesItselfAndTheFirstKeepsItsSubscriptions) {
    StartControllers();
    auto* first = Utils::SdkProxyController::Instance.get();
    // Taken before the copy is made. An equal count afterwards shows that the copy left no
    // subscription behind and did not remove the first controller's.
    const size_t subscribed = Api::SdkProxy::Instance().OnExitConfirm().Count();
    auto* second = CreateObject("Copy")->AddComponent<Utils::SdkProxyController>();
    (void)second;
    Frames(1);
    EXPECT_EQ(Utils::SdkProxyController::Instance.get(), first);
    EXPECT_EQ(Find("Copy"), nullptr);
    EXPECT_EQ(Api::SdkProxy::Instance().OnExitConfirm().Count(), subscribed);
}

// Passes itself as the template argument, which gives it its own instance and state, separate from
// other singletons.
struct Shop : Utils::Singleton<Shop> {};

TEST_F(BridgeTest, TheSingleInstanceIsMadeOnceAndNotAgainAfterItsObjectIsGone) {
    // The instance state is static and outlives a test, so it is reset before use and again at the
    // end.
    Utils::Singleton<Shop>::ResetForTest();
    Shop* shop = Shop::Instance();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->entity()->name, "~Shop");
    EXPECT_EQ(Shop::Instance(), shop);
    // Once its object is destroyed, the singleton answers null and logs one line instead of making
    // a new object. Callers must therefore expect null during shutdown.
    Destroy(shop->entity());
    Frames(1);
    EXPECT_EQ(Shop::Instance(), nullptr);
    EXPECT_EQ(Logged("[Singleton] Instance 'Shop' already destroyed on application quit. Won't create again - returning null."), 1);
    Utils::Singleton<Shop>::ResetForTest();
}

}  // namespace
