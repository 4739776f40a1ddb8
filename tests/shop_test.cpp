// The coin shop and the package dialog: a rewarded video granted, refused or not loaded (through
// a test sink in the advertising seam), a reward that comes after the shop closed, the login
// coins, the booster stocks, and a booster package bought or, short of coins, the shop instead.
#include "RewardsFixture.h"
#include "bridge/utils/AdsCallPoints.h"
#include "bridge/utils/ToastCallPoint.h"
#include "match3/UIBoosterPopup.h"
#include "meta/shop/ShopManager.h"
#include "meta/shop/UIShopPopup.h"

using namespace engine;

namespace {

// A rewarded video that is loaded or not, and that the viewer watches to the end or not. The
// reward can also be held back and delivered later, as a native callback may be.
class TestAdsSink : public Korvane::Utils::AdsSink {
public:
    // With these defaults a shown video pays at once, inside the press itself. Each test flips
    // only the flag it is about.
    bool loaded = true;
    bool watchedToEnd = true;
    bool holdReward = false;
    int shown = 0;
    // Filled only when a video is shown with holdReward set. The test then plays the late callback
    // by calling it, so it must assert that something is held before the call.
    RewardCallback held;
    bool IsRewardVideoLoaded() const override { return loaded; }
    // The count goes up before the outcome is chosen, so a video closed early counts as shown too.
    // Closing early also wins over holdReward: nothing is held then.
    void ShowRewardVideo(RewardCallback onReward, FailCallback onFail) override {
        ++shown;
        if (!watchedToEnd) {
            // The failure callback may be left out by the caller, the reward callback may not: it
            // is called unchecked below.
            if (onFail) onFail(2, "closed early");
            return;
        }
        if (holdReward) held = std::move(onReward);
        else onReward(0);
    }
};

class ShopTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // The seam gets the address of a member of this fixture, so it must be cleared before the
        // fixture goes away.
        Korvane::Utils::AdsCallPoints::Install(&ads);
        Korvane::Utils::ToastCallPoint::Install([this](const std::string& text) { toasts.push_back(text); });
    }
    // Both seams point into this fixture, one at ads and one through the captured this. They are
    // cleared before the base class takes its world down, so no late call lands in a finished
    // test.
    void TearDown() override {
        Korvane::Utils::AdsCallPoints::Install(nullptr);
        Korvane::Utils::ToastCallPoint::Install(nullptr);
        RewardsTest::TearDown();
    }
    // Goes through the button's own Click, so whatever the shop does with a press, its one-second
    // guard included, is part of the test. The shop must have a "Video" child with a button.
    void PressVideo(Entity* shop) { shop->FindChild("Video")->GetComponent<UIButton>()->Click(); }
    // The sink belongs to the fixture and not to the game, so its count runs on across Reopen():
    // one video before and two after make 3.
    TestAdsSink ads;
    std::vector<std::string> toasts;
};

}  // namespace

// Two presses at one moment pay once: 135 + 20 = 155. After the reopening, two presses 1.1 seconds
// apart both pay. The amount is then read from Configure::instance instead of relying on the 20
// set here.
TEST_F(ShopTest, AWatchedVideoPaysOncePerPressAndUpdatesTheLabel) {
    configure->watchVideoCoin = 20;
    data->SavePlayerCoin(135);
    Entity* shop = Open("Prefabs/PlayScene/Popups/ShopPopupPlay");
    ASSERT_TRUE(shop);
    auto* play = shop->GetComponent<UIShopPopupPlay>();
    EXPECT_EQ(play->coinAmount->text, "135");
    EXPECT_TRUE(Shown(play->video.get()));

    PressVideo(shop);
    PressVideo(shop);  // a second press inside a second is ignored
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(data->GetPlayerCoin(), 155);
    Reopen();
    EXPECT_EQ(GameData::instance->GetPlayerCoin(), 155) << "saved the moment it was granted";
    // Comparing the whole list also proves that the ignored press raised no toast of its own.
    EXPECT_EQ(toasts, (std::vector<std::string>{"恭喜获得20金币！"}));

    shop = Open("Prefabs/PlayScene/Popups/ShopPopupPlay");
    play = shop->GetComponent<UIShopPopupPlay>();
    PressVideo(shop);
    // Just over the one second in which a repeated press is ignored; a shorter wait would lose the
    // second payment.
    Seconds(1.1);
    PressVideo(shop);
    EXPECT_EQ(ads.shown, 3);
    EXPECT_EQ(GameData::instance->GetPlayerCoin(), 155 + 2 * Configure::instance->watchVideoCoin);
    EXPECT_EQ(play->coinAmount->text, std::to_string(GameData::instance->GetPlayerCoin()));
}

TEST_F(ShopTest, ARefusedOrMissingVideoGrantsNothing) {
    data->SavePlayerCoin(50);
    ads.watchedToEnd = false;
    Entity* shop = Open("Prefabs/MapScene/ShopPopupMap");
    ASSERT_TRUE(shop);
    PressVideo(shop);
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(data->GetPlayerCoin(), 50);
    EXPECT_TRUE(toasts.empty());

    ads.loaded = false;
    // Without this wait the press would fall to the one-second guard, and the count would stay at
    // 1 for the wrong reason. The log line below shows that the press did reach the check for a
    // loaded video.
    Seconds(1.1);
    PressVideo(shop);
    EXPECT_EQ(ads.shown, 1) << "nothing to show";
    EXPECT_TRUE(Logged("Rewarded video is not ready."));
    // The shop opened earlier, while a video was loaded, could still be pressed. This one opens
    // with none loaded and must hide the button from the start.
    Entity* again = Open("Prefabs/MapScene/ShopPopupMap");
    EXPECT_FALSE(Shown(again->FindChild("Video"))) << "no video loaded: no video button";
}

// The reward callback has to work without the shop's objects: the shop is gone by the time it is
// called, yet the coins and the toast must still come.
TEST_F(ShopTest, ARewardAfterTheShopClosedIsStillBooked) {
    configure->watchVideoCoin = 20;
    ads.holdReward = true;
    Entity* shop = Open("Prefabs/MapScene/ShopPopupMap");
    PressVideo(shop);
    shop->GetComponent<Popup>()->Close();
    Seconds(1);
    // If the shop were still there, the rest would only test a slow reward in an open shop.
    ASSERT_FALSE(Find("ShopPopupMap(Clone)"));
    ASSERT_TRUE(ads.held);
    ads.held(0);
    EXPECT_EQ(data->GetPlayerCoin(), 20);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(ShopTest, TheMapShopPinsItsBarAndPaysTheLoginCoinsOnce) {
    Screen::SetSize(720, 1560);
    configure->FBLoginCoin = 100;
    Entity* shop = Open("Prefabs/MapScene/ShopPopupMap");
    // 780 is 1560 / 2: positions are measured from the middle of the screen.
    EXPECT_FLOAT_EQ(shop->FindChild("TopBar")->localPosition.y, 780) << "the top edge of a tall screen";
    EXPECT_EQ(shop->FindChild("Login/Amount")->GetComponent<UIText>()->text, "+100");
    shop->FindChild("Login")->GetComponent<UIButton>()->Click();
    EXPECT_EQ(data->GetPlayerCoin(), 100);
    EXPECT_EQ(Played("coinAdd"), 1u);
    shop->FindChild("Login")->GetComponent<UIButton>()->Click();
    EXPECT_EQ(data->GetPlayerCoin(), 100) << "no login takes place: the coins come once, not once per press";
    Reopen();
    shop = Open("Prefabs/MapScene/ShopPopupMap");
    EXPECT_FALSE(Shown(shop->FindChild("Login"))) << "and the offer is gone for good";
}

// The login coins are seen to arrive: a toast, the balance in the shop, the row gone, and a line
// that offers only what is left, also when the shop opens again.
TEST_F(ShopTest, TheMapShopShowsTheLoginCoinsArriveAndOffersOnlyWhatIsLeft) {
    // With a video the offer shrinks from two ways to one. Without it the login was the only way,
    // so the line changes to one asking the player to come back later.
    struct Case {
        bool video;
        const char* before;  // the line with the login coins still there
        const char* after;   // and once they were given
    } cases[] = {{true, "看视频或登录，领取金币", "看视频，领取金币"},
                 {false, "登录账号，领取金币", "现在没有免费金币，稍后再来看看"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video ? "with a video" : "without a video");
        // The mark that the coins were given outlives Reopen(). Left in place, it would have the
        // second case open a shop without the login row.
        Preferences::DeleteKey(ShopManager::kLoginCoinsGiven);
        configure->FBLoginCoin = 100;
        data->SavePlayerCoin(40);
        // Set before the shop opens, since its line and its video button are checked as they stand
        // on opening.
        ads.loaded = c.video;
        toasts.clear();
        Entity* shop = Open("Prefabs/MapScene/ShopPopupMap");
        auto text = [&shop](const char* path) -> std::string {
            Entity* o = shop->FindChild(path);
            auto* t = o ? o->GetComponent<UIText>() : nullptr;
            return t ? t->text : "<none>";
        };
        EXPECT_EQ(text("Line"), c.before);
        EXPECT_EQ(text("CoinAmount"), "40");
        shop->FindChild("Login")->GetComponent<UIButton>()->Click();
        Frames(1);
        // 40 + 100, shown in the shop that is already open.
        EXPECT_EQ(text("CoinAmount"), "140");
        EXPECT_EQ(toasts, std::vector<std::string>{"恭喜获得100金币！"});
        EXPECT_FALSE(Shown(shop->FindChild("Login")));
        EXPECT_EQ(text("Line"), c.after);
        Reopen();
        shop = Open("Prefabs/MapScene/ShopPopupMap");
        EXPECT_EQ(text("Line"), c.after);
        EXPECT_EQ(Shown(shop->FindChild("Video")), c.video);
        Reopen();
    }
}

TEST_F(ShopTest, APackageBoughtShowsInThePackageDialogAndShortCoinsOpenTheShop) {
    Entity* package = Open("Prefabs/MapScene/PackagePopup");
    ASSERT_TRUE(package);
    const char* stocks[] = {"Single", "Row", "Column", "Rainbow", "Oven", "FiveMoves", "BeginRainbow", "BeginBomb"};
    for (const char* s : stocks)
        EXPECT_EQ(package->FindChild(std::string("Stocks/") + s + "/Count")->GetComponent<UIText>()->text, "x0") << s;
    package->GetComponent<Popup>()->Close();
    Seconds(1);

    data->SavePlayerCoin(100);
    configure->beginRainbowCost1 = 150;
    configure->package1Amount = 3;
    // The dialog is put together by hand, so the booster and the shop prefab, which it needs for
    // buying and for the way to the shop, are set here before its first frame.
    Entity* buy = CreateObject("BeginBooster2Popup(Clone)", Find("Canvas"));
    auto* popup = buy->AddComponent<UIBoosterPopup>();
    buy->AddComponent<Popup>();
    popup->booster = BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER;
    popup->shopPopup->popupPrefab = "Prefabs/MapScene/ShopPopupMap";
    Frames(1);
    popup->BuyButtonClick(1);
    Frames(1);
    EXPECT_TRUE(Find("ShopPopupMap(Clone)")) << "150 coins wanted, 100 there: the shop opens";
    EXPECT_EQ(data->GetBeginRainbow(), 0);
    EXPECT_EQ(data->GetPlayerCoin(), 100);

    // 200 coins now cover the price of 150: 50 are left and the stock goes from 0 to 3, the amount
    // of package 1. Both the saved stock and the package dialog must show it after a reopening.
    data->SavePlayerCoin(200);
    Seconds(1.1);
    popup->BuyButtonClick(1);
    EXPECT_EQ(data->GetPlayerCoin(), 50);
    Reopen();
    EXPECT_EQ(GameData::instance->GetBeginRainbow(), 3);
    package = Open("Prefabs/MapScene/PackagePopup");
    EXPECT_EQ(package->FindChild("Stocks/BeginRainbow/Count")->GetComponent<UIText>()->text, "x3");
}
