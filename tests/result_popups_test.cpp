// The dialogs that end a level, on a real board played to its end: the win dialog's stars, bonus,
// cake, life and advertising, and the lose dialog's paid continue, paid skip, replay and way out,
// each with and without the coins it asks for.
#include <algorithm>

#include "PlayFixture.h"
#include "app/Autoplay.h"
#include "bridge/utils/AdsCallPoints.h"
#include "bridge/utils/GameConfig.h"
#include "engine/Scene.h"
#include "meta/results/UILosePopup.h"
#include "meta/results/UIWinPopup.h"
#include "meta/shop/ShopManager.h"
#include "ui/Popup.h"
#include "ui/Transition.h"

using namespace engine;

namespace {

struct CountingAds : Korvane::Utils::AdsSink {
    int interstitials = 0;
    void ShowInterstitial() override { ++interstitials; }
};

// Swapping (0, 1) down lines up three blue cookies on the top row.
const std::vector<std::string> kThreeBlue = {"B G B O Y", "O B O G P", "Y P Y P G", "P Y P Y O", "G O G O Y"};

class ResultTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        configure->bonus1Star = 5;
        configure->bonus2Star = 10;
        configure->bonus3Star = 20;
        configure->keepPlayingCost = 90;
        configure->skipLevelCost = 200;
        configure->maxLife = 5;
        configure->maxLevel = 100;
        Korvane::Utils::AdsCallPoints::Install(&ads);
        mapsLoaded = 0;
        // The map scene stands in as a marker: the dialogs only have to get the player there.
        Scenes::RegisterBuilder("Map", [this] { ++mapsLoaded; });
    }
    void TearDown() override {
        Korvane::Utils::AdsCallPoints::Install(nullptr);
        PlayTest::TearDown();
    }

    // Plays level `level` to its end with one swap: a win when `target` blue cookies are enough,
    // with every star when `allStars`.
    void PlayToTheEnd(int level, int target, bool allStars = false) {
        LevelPicture p;
        p.items = kThreeBlue;
        p.target1 = "2," + std::to_string(target) + ",1";
        Play(p, 1, [level, allStars](LevelLoader& l) {
            l.level = level;
            l.cake = 3;
            if (allStars) l.score1Star = 1, l.score2Star = 2, l.score3Star = 3;
        });
        board->winPopup = Opener("WinPopup");
        board->losePopup = Opener("LosePopup");
        SwapWith(0, 1, 1, 0);
        UntilTurnEnds();
        Frames(2);  // the dialog starts
    }
    UILosePopup* Lose() {
        Entity* o = Find("LosePopup(Clone)");
        return o ? o->GetComponent<UILosePopup>() : nullptr;
    }
    UIWinPopup* Win() {
        Entity* o = Find("WinPopup(Clone)");
        return o ? o->GetComponent<UIWinPopup>() : nullptr;
    }
    static bool Shown(const Handle<Entity>& o) { return o && o->activeSelf(); }
    static std::string Text(const Handle<UIText>& t) { return t ? t->text : "<none>"; }
    Entity* ContinueButton() {
        UIWinPopup* win = Win();
        return win && win->buttonText ? win->buttonText->entity()->parent() : nullptr;
    }

    CountingAds ads;
    int mapsLoaded = 0;
};

}  // namespace

// ---- win ------------------------------------------------------------------------------------------

TEST_F(ResultTest, WinDialogBringsInTheStarsThenTheButtonAndGivesTheLifeBack) {
    configure->life = 3;
    configure->lifeStateKnown = true;  // as when the level was started from the map
    PlayToTheEnd(6, 3, true);
    ASSERT_EQ(board->result, Board::LevelResult::WON);
    UIWinPopup* win = Win();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(configure->life, 4) << "the life the level took comes back";
    Preferences::Load();  // what a game killed on this dialog finds on disk
    EXPECT_EQ(Preferences::GetInt(Configure::stringLife), 4) << "the life given back is saved when it is given";
    EXPECT_EQ(Text(win->levelText), "关卡 6");
    EXPECT_EQ(Text(win->scoreText), "得分: " + std::to_string(board->score));
    ASSERT_TRUE(win->cake);
    ASSERT_NE(win->cake->sprite, nullptr);
    EXPECT_EQ(win->cake->sprite->path, "Cakes/cake_3_4");
    Seconds(0.2);  // past the board's own end-of-level advertisement
    const int adsAtOpen = ads.interstitials;

    // Stars at 1.0, 1.5 and 2.0 s, the advertisement of an even level at 3.0 s, the button at 4.0 s.
    struct Beat {
        double at;
        bool s1, s2, s3, button;
        int ads;
    } beats[] = {{0.9, false, false, false, false, 0}, {1.1, true, false, false, false, 0},
                 {1.6, true, true, false, false, 0},   {2.1, true, true, true, false, 0},
                 {3.0, true, true, true, false, 0},    {3.25, true, true, true, false, 1},
                 {3.9, true, true, true, false, 1},    {4.1, true, true, true, true, 1}};
    double now = 0.2;
    for (const Beat& b : beats) {
        Seconds(b.at - now);
        now = b.at;
        EXPECT_EQ(Shown(win->star1), b.s1) << "at " << b.at;
        EXPECT_EQ(Shown(win->star2), b.s2) << "at " << b.at;
        EXPECT_EQ(Shown(win->star3), b.s3) << "at " << b.at;
        EXPECT_EQ(ContinueButton()->activeSelf(), b.button) << "at " << b.at;
        EXPECT_EQ(ads.interstitials - adsAtOpen, b.ads) << "at " << b.at;
    }
    EXPECT_EQ(Played("star1"), 1u);
    EXPECT_EQ(Played("star2"), 1u);
    EXPECT_EQ(Played("star3"), 1u);
    for (const auto* star : {&win->star1, &win->star2, &win->star3})
        EXPECT_NE((*star)->FindChild("StarExplode(Clone)"), nullptr) << "each star lands with its sparkles";
}

TEST_F(ResultTest, WinDialogTextsLivesAndAdvertisingFollowTheLevel) {
    struct Case {
        const char* what;
        int level, stars, lifeBefore, lifeAfter;
        const char* bonus;
        const char* button;
        bool advert;
    } cases[] = {
        {"odd level, no stars", 7, 0, 0, 1, "0", "继续", false},
        {"one star", 8, 1, 2, 3, "5", "继续", true},
        {"two stars", 9, 2, 4, 5, "10", "继续", false},
        {"full lives stay full", 10, 3, 5, 5, "20", "继续", true},
        {"the last level closes", 100, 3, 1, 2, "20", "关闭", true},
    };
    LevelPicture p;
    p.items = kThreeBlue;
    Play(p, 5);
    PopupOpener* opener = Opener("WinPopup");
    for (const Case& c : cases) {
        loader->level = c.level;
        board->star = c.stars;
        configure->life = c.lifeBefore;
        const int adsBefore = ads.interstitials;
        size_t starSounds = Played("star1") + Played("star2") + Played("star3");
        Entity* dialog = opener->OpenPopup();
        Frames(1);
        UIWinPopup* win = dialog->GetComponent<UIWinPopup>();
        EXPECT_EQ(Text(win->bonusText), c.bonus) << c.what;
        EXPECT_EQ(Text(win->buttonText), c.button) << c.what;
        EXPECT_EQ(configure->life, c.lifeAfter) << c.what;
        Seconds(4.2);
        EXPECT_EQ(ads.interstitials - adsBefore, c.advert ? 1 : 0) << c.what;
        EXPECT_EQ(Played("star1") + Played("star2") + Played("star3") - starSounds, static_cast<size_t>(c.stars)) << c.what;
        EXPECT_EQ(Shown(win->star1), c.stars >= 1) << c.what;
        EXPECT_EQ(Shown(win->star3), c.stars >= 3) << c.what;
        EXPECT_TRUE(ContinueButton()->activeSelf()) << c.what;
        dialog->GetComponent<Popup>()->Close();
        Seconds(0.6);
    }
}

TEST_F(ResultTest, ContinueOpensTheNextLevelOnTheMap) {
    PlayToTheEnd(4, 3);
    Seconds(4.2);
    ASSERT_TRUE(ContinueButton()->activeSelf());
    ContinueButton()->GetComponent<UIButton>()->Click();
    EXPECT_EQ(configure->autoPopup, 5);
    EXPECT_NE(Find("TransitionCanvas"), nullptr) << "the fade to the map is under way";
    Seconds(1.1);
    EXPECT_EQ(mapsLoaded, 1);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Map");
}

// The dialog answers every handler its buttons may be bound to, the share button's included.
TEST_F(ResultTest, TheWinDialogAnswersItsButtonBindings) {
    std::vector<std::string> lines;
    Log::SetSink([&lines](const std::string& line) { lines.push_back(line); });
    PlayToTheEnd(4, 3);
    ASSERT_NE(Win(), nullptr);
    Entity* dialog = Win()->entity();
    EXPECT_TRUE(InvokeBoundAction(dialog, "", "ShareOnFacebook"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("ShareOnFacebookClicked") != std::string::npos; }));
    EXPECT_TRUE(InvokeBoundAction(dialog, "", "MapAutoPopup"));
    EXPECT_EQ(configure->autoPopup, 5);
    Log::SetSink(nullptr);
}

// ---- lose -----------------------------------------------------------------------------------------

TEST_F(ResultTest, LoseDialogShowsTheBalanceAndThePrices) {
    data->SavePlayerCoin(345);
    PlayToTheEnd(3, 50);
    ASSERT_EQ(board->result, Board::LevelResult::LOST);
    UILosePopup* lose = Lose();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(Text(lose->coinText), "345");
    EXPECT_EQ(Text(lose->keepCost), "90");
    EXPECT_EQ(Text(lose->skipCost), "200");
}

// Videos watched in the coin shop over the lose dialog pay later than the press; the balance the
// dialog shows when the player comes back is the one the coins add up to.
TEST_F(ResultTest, LoseDialogShowsTheCoinsOfVideosWatchedInTheShop) {
    struct Case {
        const char* what;
        bool paidAfterTheShopClosed;
    } cases[] = {{"paid while the shop is open", false}, {"paid after the shop closed", true}};
    for (const Case& c : cases) {
        SetUp();
        configure->watchVideoCoin = 20;
        data->SavePlayerCoin(30);
        PlayToTheEnd(3, 50);
        UILosePopup* lose = Lose();
        ASSERT_NE(lose, nullptr) << c.what;
        lose->KeepButtonClick();  // 30 coins are short of 90: the shop opens
        Seconds(0.5);
        Entity* shop = Find("ShopPopupPlay(Clone)");
        ASSERT_NE(shop, nullptr) << c.what;
        if (c.paidAfterTheShopClosed) {
            shop->GetComponent<Popup>()->Close();
            Seconds(0.6);
        }
        for (int video = 0; video < 3; ++video) ShopManager::GrantVideoReward();
        Frames(1);
        EXPECT_EQ(Text(lose->coinText), "90") << c.what;
        TearDown();
    }
}

TEST_F(ResultTest, KeepAndSkipChargeOnlyWhenTheCoinsAreThere) {
    struct Case {
        const char* what;
        bool keep;  // else skip
        int coins;
        bool shop;  // a coin shop template to open
        bool paid;
    } cases[] = {
        {"keep with exactly the price", true, 90, true, true},
        {"keep one coin short opens the shop", true, 89, true, false},
        {"keep short without a shop changes nothing", true, 10, false, false},
        {"skip with more than the price", false, 250, true, true},
        {"skip short opens the shop", false, 199, true, false},
        {"skip short without a shop changes nothing", false, 0, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        data->SavePlayerCoin(c.coins);
        data->SaveOpendedLevel(3);
        PlayToTheEnd(3, 50);
        UILosePopup* lose = Lose();
        ASSERT_NE(lose, nullptr) << c.what;
        // A dialog template that exists stands in for the coin shop.
        lose->shopPopup->popupPrefab = c.shop ? "Prefabs/PlayScene/Popups/SettingsPopup" : "Prefabs/NoSuchShop";
        const int scoreBefore = board->score;
        if (c.keep) lose->KeepButtonClick();
        else lose->SkipButtonClick();
        Seconds(0.6);
        const int cost = c.keep ? 90 : 200;
        EXPECT_EQ(data->GetPlayerCoin(), c.paid ? c.coins - cost : c.coins) << c.what;
        EXPECT_EQ(Played("coinPay"), c.paid ? 1u : 0u) << c.what;
        EXPECT_EQ(Find("SettingsPopup(Clone)") != nullptr, !c.paid && c.shop) << c.what;
        if (c.keep && c.paid) {
            EXPECT_EQ(Find("LosePopup(Clone)"), nullptr) << c.what;
            EXPECT_EQ(board->moveLeft, 5) << c.what;
            EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP) << c.what;
            EXPECT_EQ(board->result, Board::LevelResult::PLAYING) << c.what;
            EXPECT_TRUE(board->WaitingForTouch()) << c.what << ": the player can swap again";
        } else if (!c.keep && c.paid) {
            EXPECT_EQ(configure->autoPopup, 4) << c.what;
            EXPECT_EQ(data->GetOpendedLevel(), 4) << c.what << ": skipping opens the next level";
            EXPECT_EQ(data->GetLevelScore(3), scoreBefore) << c.what;
            EXPECT_EQ(data->GetLevelStar(3), 0) << c.what;
            Seconds(0.5);
            EXPECT_EQ(mapsLoaded, 1) << c.what;
        } else {
            EXPECT_NE(Find("LosePopup(Clone)"), nullptr) << c.what << ": the dialog stays";
            EXPECT_EQ(board->result, Board::LevelResult::LOST) << c.what;
            EXPECT_EQ(board->moveLeft, 0) << c.what;
            EXPECT_EQ(data->GetOpendedLevel(), 3) << c.what;
            EXPECT_EQ(configure->autoPopup, 0) << c.what;
            Seconds(1.0);
            EXPECT_EQ(mapsLoaded, 0) << c.what;
        }
        TearDown();
    }
}

TEST_F(ResultTest, FiveMoreMovesAreFiveWhateverTheBoosterGivesAndCanBeBoughtOnce) {
    configure->plusMoves = 8;
    data->SavePlayerCoin(1000);
    PlayToTheEnd(2, 50);
    UILosePopup* lose = Lose();
    ASSERT_NE(lose, nullptr);
    lose->KeepButtonClick();
    lose->KeepButtonClick();  // a second tap while the dialog goes away
    lose->SkipButtonClick();
    EXPECT_EQ(data->GetPlayerCoin(), 910) << "charged once";
    Seconds(0.6);
    EXPECT_EQ(board->moveLeft, 5);
    EXPECT_EQ(mapsLoaded, 0);
    // The five moves play on, and using them up with the target still open loses again.
    for (int turn = 0; turn < 20 && board->result == Board::LevelResult::PLAYING; ++turn) {
        std::vector<BotSwap> swaps = AcceptedSwaps(*board);
        ASSERT_FALSE(swaps.empty());
        SwapWith(swaps[0].fromRow, swaps[0].fromColumn, swaps[0].toRow - swaps[0].fromRow,
                 swaps[0].toColumn - swaps[0].fromColumn);
        UntilTurnEnds();
    }
    EXPECT_EQ(board->result, Board::LevelResult::LOST);
    EXPECT_EQ(board->moveLeft, 0);
    Frames(2);
    EXPECT_NE(Find("LosePopup(Clone)"), nullptr);
}

TEST_F(ResultTest, ReplayAndExitGoToTheMap) {
    struct Case {
        const char* what;
        bool replay;
        int autoPopup;
    } cases[] = {{"replay reopens the same level", true, 3}, {"the way out opens nothing", false, 0}};
    for (const Case& c : cases) {
        SetUp();
        configure->life = 2;
        PlayToTheEnd(3, 50);
        UILosePopup* lose = Lose();
        ASSERT_NE(lose, nullptr) << c.what;
        if (c.replay) lose->ReplayButtonClick();
        else lose->ExitButtonClick();
        Seconds(1.1);
        EXPECT_EQ(configure->autoPopup, c.autoPopup) << c.what;
        EXPECT_EQ(mapsLoaded, 1) << c.what;
        EXPECT_EQ(configure->life, 2) << c.what << ": a lost level keeps its life";
        EXPECT_EQ(Played("buttonClick"), 1u) << c.what;
        TearDown();
    }
}

// ---- advertising ----------------------------------------------------------------------------------

// The lose dialog's offer is seen before any advertisement: the level's advertisement comes with the
// player's choice to leave, and none with five more moves bought.
TEST_F(ResultTest, TheLoseDialogsAdvertisementWaitsForThePlayersChoice) {
    struct Case {
        const char* what;
        void (UILosePopup::*choice)();
        int ads;
    } cases[] = {{"to the map", &UILosePopup::ExitButtonClick, 1},
                 {"replay", &UILosePopup::ReplayButtonClick, 1},
                 {"skip the level", &UILosePopup::SkipButtonClick, 1},
                 {"five more moves", &UILosePopup::KeepButtonClick, 0}};
    for (const Case& c : cases) {
        SetUp();
        ads.interstitials = 0;
        data->SavePlayerCoin(1000);
        PlayToTheEnd(9, 50);
        UILosePopup* lose = Lose();
        ASSERT_NE(lose, nullptr) << c.what;
        Seconds(10);
        EXPECT_EQ(ads.interstitials, 0) << c.what << ": the dialog is on screen, no advertisement over it";
        (lose->*c.choice)();
        Seconds(0.3);
        EXPECT_EQ(ads.interstitials, c.ads) << c.what;
        TearDown();
    }
}

// A new player's first levels end without an advertisement; from the configured level on they come.
TEST_F(ResultTest, NoAdvertisementAfterAPlayersFirstLevels) {
    struct Case {
        const char* config;
        int level;
        bool advert;
    } cases[] = {{"{}", 7, false},
                 {"{}", 9, true},
                 {R"({"ad_from_level":3})", 1, false},
                 {R"({"ad_from_level":3})", 3, true},
                 {R"({"ad_from_level":0})", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " level " + std::to_string(c.level));
        SetUp();
        ads.interstitials = 0;
        auto* config = CreateObject("GameConfig")->AddComponent<Korvane::Utils::GameConfig>();
        ASSERT_TRUE(config->OnGetConfig(c.config));
        PlayToTheEnd(c.level, 3);  // won, on an odd level: only the board's advertisement
        ASSERT_EQ(board->result, Board::LevelResult::WON);
        Seconds(4.2);
        EXPECT_EQ(ads.interstitials, c.advert ? 1 : 0);
        TearDown();
    }
}

// A designer's level played from its file is not the campaign: no coins, no record, and the win
// dialog names the file as the top bar does.
TEST_F(ResultTest, ALevelFromAFileLeavesThePlayersProgressAlone) {
    const int coins = data->GetPlayerCoin();
    LevelPicture p;
    p.items = kThreeBlue;
    p.target1 = "2,3,1";
    Play(p, 1, [](LevelLoader& l) {
        l.level = 0;
        l.fileName = "my-level.json";
        l.score1Star = 1, l.score2Star = 2, l.score3Star = 3;
    });
    board->winPopup = Opener("WinPopup");
    board->losePopup = Opener("LosePopup");
    SwapWith(0, 1, 1, 0);
    UntilTurnEnds();
    Frames(2);  // the dialog starts
    ASSERT_EQ(board->result, Board::LevelResult::WON);
    UIWinPopup* win = Win();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(Text(win->levelText), LevelLoader::instance->Title());
    EXPECT_EQ(Text(win->levelText).find("关卡"), std::string::npos);
    EXPECT_EQ(data->GetPlayerCoin(), coins) << "no star bonus paid into the player's save";
    EXPECT_TRUE(data->levelStatistics.empty()) << "no record for a level that is not in the campaign";
}
