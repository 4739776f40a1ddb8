// The map: level buttons from the save, the start dialog and its boosters, scrolling, the back key.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "bridge/utils/SdkCallPoints.h"
#include "engine/Localization.h"
#include "meta/map/UILevelPopup.h"
#include "ui/LanguageButton.h"
#include "ui/Popup.h"

using namespace engine;

namespace {
// Fills the configuration, the save and the preferences, opens the map on them and then acts by
// taps, queued input or direct calls, finding the results by object name. What the map reads on
// arrival has to be set before OpenMap. Seconds and Frames let dialogs, fades and countdowns move
// on before they are checked. Tables whose cases need a fresh start call SetUp and TearDown inside
// their loops, and objects local to a test that are installed as host or log sink are taken out
// again at its end.
std::string SpriteOf(Entity* o) {
    auto* i = o ? o->GetComponent<UIImage>() : nullptr;
    return i && i->sprite ? i->sprite->path : "";
}
// Writes one mark per star: '-' for a hidden star, 'G' for a gold picture and 'g' for a visible
// star of another picture. A level won with two stars reads "GGg", an unplayed one "---".
std::string Stars(UILevel* b) {
    std::string s;
    for (const char* name : {"Star1", "Star2", "Star3"}) {
        Entity* star = b->entity()->FindChild(name);
        s += !star->activeSelf() ? '-' : SpriteOf(star).find("gold") != std::string::npos ? 'G' : 'g';
    }
    return s;
}
// The star marks of `count` levels: the ones given, then levels without stars.
std::vector<std::string> Marks(std::vector<std::string> first, int count) {
    // Pads the list up to `count`, so a table row for 102 levels needs to spell out only the first
    // three.
    first.resize(static_cast<size_t>(count), "---");
    return first;
}
}  // namespace

TEST_F(MapTest, ButtonsTakeTheirStateAndStarsFromTheSave) {
    struct Case {
        const char* what;
        int maxLevel, opened;
        std::vector<std::pair<int, int>> stars;  // level, best stars
        std::string states;                      // per level: L locked, C current, O opened
        std::vector<std::string> starMarks;      // per level, as Stars() shows them
        std::string starText;
    };
    // The star total counts the best stars against three for each opened level, not for each level
    // of the map: 1 + 3 + 3 over 3 x 3 gives "7/9", and a fresh player has "0/3" although the map
    // shows five levels.
    const Case cases[] = {
        {"a fresh player", 5, 1, {}, "CLLLL", {"---", "---", "---", "---", "---"}, "0/3"},
        {"level 1 finished with 2 stars", 5, 2, {{1, 2}}, "OCLLL", {"GGg", "---", "---", "---", "---"}, "2/6"},
        {"the last level finished stays current with its stars", 3, 3, {{1, 1}, {2, 3}, {3, 3}}, "OOC",
         {"Ggg", "GGG", "GGG"}, "7/9"},
        // Levels 101 and 102 have no level file: locked whatever the save says.
        {"levels past the level files", 102, 102, {{1, 3}, {2, 3}, {3, 3}}, std::string(100, 'O') + "LL",
         Marks({"GGG", "GGG", "GGG"}, 102), "9/306"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set up again for each case, so that stars and opened levels from the row before do not
        // count towards this one.
        SetUp();
        configure->maxLevel = c.maxLevel;
        data->openedLevel = c.opened;
        for (auto [level, stars] : c.stars) data->SaveLevelStatistics(level, 100, stars);
        OpenMap();
        for (int n = 1; n <= c.maxLevel; ++n) {
            UILevel* b = Button(n);
            ASSERT_NE(b, nullptr) << n;
            EXPECT_EQ(b->level, n);
            const char want = c.states[static_cast<size_t>(n - 1)];
            const MAP_LEVEL_STATUS status = want == 'L'   ? MAP_LEVEL_STATUS::LOCKED
                                            : want == 'C' ? MAP_LEVEL_STATUS::CURRENT
                                                          : MAP_LEVEL_STATUS::OPENED;
            EXPECT_EQ(b->status, status) << "level " << n;
            EXPECT_EQ(Stars(b), c.starMarks[static_cast<size_t>(n - 1)]) << "level " << n;
            EXPECT_EQ(b->entity()->GetComponent<UIButton>()->interactable, want != 'L') << "level " << n;
        }
        EXPECT_EQ(Find("Level" + std::to_string(c.maxLevel + 1)), nullptr) << "one button per level";
        EXPECT_EQ(Text("Canvas/Hud/Stars/Amount"), c.starText);
        // The marker stands above the current level.
        const int current = static_cast<int>(c.states.find('C')) + 1;
        // Without a 'C' in the states, find returns npos, which becomes -1 as an int and 0 after
        // the addition. The case with 102 levels therefore skips the marker, as it has no current
        // level.
        if (current > 0) {
            Entity* person = Find("Person");
            EXPECT_EQ(person->parent(), Button(current)->entity()->parent());
            EXPECT_NEAR(person->localPosition.x, Button(current)->entity()->localPosition.x, 0.01);
        }
        TearDown();
    }
    // The loop took down the last world, and the framework will call TearDown once more after the
    // body, so a fresh one is left for it.
    SetUp();
}

TEST_F(MapTest, LockedButtonIgnoresTouchesAndAnOpenOneOpensItsStartDialog) {
    configure->maxLevel = 5;
    data->openedLevel = 2;
    OpenMap();
    // Level 2 is the highest one opened, which makes level 3 the first locked button.
    Tap("Level3");
    Seconds(0.3);
    EXPECT_EQ(Find("LevelPopup(Clone)"), nullptr) << "a locked level opens nothing";
    Tap("Level1");
    Seconds(0.5);
    Entity* dialog = Find("LevelPopup(Clone)");
    ASSERT_NE(dialog, nullptr);
    // The pressed button hands its number over through LevelLoader, and the dialog's title and
    // target have to agree with it.
    EXPECT_EQ(LevelLoader::instance->level, 1);
    EXPECT_EQ(Text("LevelPopup(Clone)/Ribbon/Title"), "关卡 1");
    EXPECT_EQ(Text("LevelPopup(Clone)/Target"), "收集 20 个蓝色饼干");
    EXPECT_EQ(SpriteOf(dialog->FindChild("Cake")), "Cakes/cake_1_4");
}

TEST_F(MapTest, PlayTakesOneLifeOnceAndStartsTheLevel) {
    OpenMap();
    // The checks below subtract one from a full stock, so the test stops here if the lives do not
    // start full.
    ASSERT_EQ(configure->life, configure->maxLife);
    Tap("Level1");
    Seconds(0.6);
    Tap("PlayButton");
    Tap("PlayButton");  // a second press during the fade takes nothing more
    EXPECT_EQ(configure->life, configure->maxLife - 1);
    EXPECT_EQ(Preferences::GetInt(Configure::stringLife), configure->maxLife - 1) << "saved at once";
    EXPECT_GT(configure->timer, 0) << "the countdown to the next life has begun";
    Seconds(1.2);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Play");
    EXPECT_NE(Find("Board"), nullptr);
}

TEST_F(MapTest, WithoutLivesPlayOpensTheLivesDialogAndItsRefillCostsCoins) {
    configure->maxLife = 5;
    configure->recoveryCostPerLife = 60;
    // Lives, the countdown and the time of leaving belong together. The time is set to now, so
    // that no time away is credited and the count really begins at 0.
    Preferences::SetInt(Configure::stringLife, 0);
    Preferences::SetFloat(Configure::stringTimer, 600);
    Preferences::SetString(Configure::exit_date_time, DateText::Format(now));
    data->SavePlayerCoin(100);
    OpenMap();
    ASSERT_EQ(configure->life, 0);
    Tap("Level1");
    Seconds(0.6);
    Tap("PlayButton");
    Seconds(0.5);
    ASSERT_NE(Find("LifePopup(Clone)"), nullptr);
    EXPECT_NE(Find("LevelPopup(Clone)"), nullptr) << "the start dialog stays open";
    EXPECT_EQ(Scenes::ActiveSceneName(), "Map");
    EXPECT_EQ(Text("LifePopup(Clone)/LifeRemain"), "生命: 0/5");
    // Five missing lives at 60 coins each.
    EXPECT_EQ(Text("LifePopup(Clone)/Price/Cost"), "300");

    Tap("RefillButton");  // 100 coins are not enough: nothing is charged, the coin shop opens
    EXPECT_EQ(data->GetPlayerCoin(), 100);
    EXPECT_EQ(configure->life, 0);
    Seconds(0.5);
    ASSERT_NE(Find("ShopPopupMap(Clone)"), nullptr);
    Find("ShopPopupMap(Clone)")->GetComponent<Popup>()->Close();
    Seconds(0.6);

    // One refill at 300 leaves 50 coins, and the same dialog is still open to take the press.
    data->SavePlayerCoin(350);
    Tap("RefillButton");
    EXPECT_EQ(data->GetPlayerCoin(), 50);
    EXPECT_EQ(configure->life, 5);
    EXPECT_EQ(Text("Canvas/Hud/Coins/Amount"), "50");
    EXPECT_EQ(Text("LifePopup(Clone)/LifeRemain"), "生命: 5/5");
    // With all lives back there is nothing left to buy, so the button goes away.
    EXPECT_FALSE(Find("LifePopup(Clone)")->FindChild("RefillButton")->activeSelf());
    EXPECT_EQ(Preferences::GetInt(Configure::stringLife), 5) << "the lives bought are saved with the coins";
}

// The start dialog says there is no life to start with before the play button is pressed.
TEST_F(MapTest, TheStartDialogSaysWhenThereIsNoLifeToStartWith) {
    struct Case {
        int lives;
        const char* line;  // "" when the line is hidden
    } cases[] = {{0, "没有生命了，09:59 后恢复一条"}, {1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        SetUp();
        configure->maxLife = 5;
        // A life takes ten minutes to return, the same 600 seconds stored as the countdown below.
        // After the 0.6 seconds the dialog needs to open, the line reads 09:59.
        configure->lifeRecoveryHour = 0, configure->lifeRecoveryMinute = 10, configure->lifeRecoverySecond = 0;
        Preferences::SetInt(Configure::stringLife, c.lives);
        Preferences::SetFloat(Configure::stringTimer, 600);
        Preferences::SetString(Configure::exit_date_time, DateText::Format(now));
        OpenMap();
        Tap("Level1");
        Seconds(0.6);
        Entity* line = FindPath("LevelPopup(Clone)/NoLives");
        ASSERT_NE(line, nullptr);
        // Looks at the first character: an empty expected text means that the line must be hidden.
        EXPECT_EQ(line->activeSelf(), *c.line != 0);
        if (*c.line) {
            EXPECT_EQ(Text("LevelPopup(Clone)/NoLives"), c.line);
        }
        TearDown();
    }
    SetUp();
}

// While a life is missing the lives dialog counts down to the next one, and a life that comes back
// while it is open shows at once, with the price of the rest.
TEST_F(MapTest, TheLivesDialogCountsDownToTheNextLife) {
    configure->maxLife = 5;
    configure->recoveryCostPerLife = 60;
    configure->lifeRecoveryHour = 0, configure->lifeRecoveryMinute = 10, configure->lifeRecoverySecond = 0;
    Preferences::SetInt(Configure::stringLife, 3);
    Preferences::SetFloat(Configure::stringTimer, 65);
    Preferences::SetString(Configure::exit_date_time, DateText::Format(now));
    OpenMap();
    ASSERT_EQ(configure->life, 3);
    // Opens the dialog through the map's handler; the half second that follows is part of the
    // countdown checked below.
    MapScene::instance->LifeButtonClick();
    Seconds(0.5);
    ASSERT_NE(Find("LifePopup(Clone)"), nullptr);
    // Each `after` counts from the beat before. The 65 seconds have run for half a second at the
    // first beat and show 01:04, then 00:34 after 30 more. Another 35 take the timer past zero:
    // one life returns, a new ten minutes begin at 09:59, and the price falls from 2 x 60 to 1 x
    // 60.
    struct Beat {
        double after;
        const char *lives, *next, *price;
    } beats[] = {{0, "生命: 3/5", "下一条生命: 01:04", "120"},
                 {30, "生命: 3/5", "下一条生命: 00:34", "120"},
                 {35, "生命: 4/5", "下一条生命: 09:59", "60"}};
    for (const Beat& b : beats) {
        SCOPED_TRACE(b.next);
        Seconds(b.after);
        EXPECT_EQ(Text("LifePopup(Clone)/LifeRemain"), b.lives);
        EXPECT_EQ(Text("LifePopup(Clone)/NextLife"), b.next);
        EXPECT_EQ(Text("LifePopup(Clone)/Price/Cost"), b.price);
    }
    // Set behind the dialog's back, to show that it follows the current number of lives from frame
    // to frame and not only when it opens.
    configure->life = 5;
    Frames(2);
    EXPECT_FALSE(FindPath("LifePopup(Clone)/NextLife")->activeSelf()) << "no countdown with every life there";
    EXPECT_EQ(Text("LifePopup(Clone)/LifeRemain"), "生命: 5/5");
}

TEST_F(MapTest, PreLevelBoostersUnlockByLevelAndAnEmptyStockOpensItsBuyDialog) {
    configure->beginFiveMovesLevel = 10;
    OpenMap();
    // The level goes into LevelLoader before the popup opens, because the dialog works out its
    // booster slots for that level. Each call returns the component of the dialog then open, so
    // the one before must be destroyed first.
    auto open = [&](int level) {
        LevelLoader::instance->level = level;
        MapScene::instance->levelPopup->OpenPopup();
        Frames(2);
        return Find("LevelPopup(Clone)")->GetComponent<UILevelPopup>();
    };
    UILevelPopup* popup = open(9);
    // Slots are numbered from 1 in the click handlers and the popup names, but the dialog's arrays
    // start at 0, so entry 0 belongs to slot 1.
    EXPECT_FALSE(popup->avaialbe[0]);
    EXPECT_EQ(popup->lockedText[0]->text, "\n10 关");
    EXPECT_TRUE(popup->locked[0]->activeSelf());
    popup->BeginBoosterClick(1);
    EXPECT_EQ(Find("BeginBooster1Popup(Clone)"), nullptr) << "a locked slot ignores presses";
    // The frame lets the old dialog disappear, otherwise the next search by name could find it
    // again.
    Destroy(popup->entity());
    Frames(1);

    data->openedLevel = 11;  // level 10 finished: its lesson, and the booster it gives, are behind
    popup = open(10);
    EXPECT_TRUE(popup->avaialbe[0]);
    EXPECT_TRUE(popup->add[0]->activeSelf()) << "an empty stock shows the plus";
    popup->BeginBoosterClick(1);
    Frames(1);
    EXPECT_NE(Find("BeginBooster1Popup(Clone)"), nullptr);
    EXPECT_FALSE(configure->beginFiveMoves) << "not chosen without a stock";

    data->SavePlayerCoin(1000);
    // Runs the purchase by the action's name on the open popup, as its button would. The start
    // dialog underneath must notice the new stock without being opened again.
    InvokeBoundAction(nullptr, "BeginBooster1Popup(Clone)", "BuyButtonClick1");
    EXPECT_EQ(data->GetBeginFiveMoves(), configure->package1Amount);
    EXPECT_TRUE(configure->beginFiveMoves) << "a bought booster is chosen";
    EXPECT_TRUE(popup->tick[0]->activeSelf());
    EXPECT_EQ(popup->number[0]->text, std::to_string(configure->package1Amount));
    popup->BeginBoosterClick(1);
    EXPECT_FALSE(configure->beginFiveMoves) << "a second press puts it back";
    EXPECT_EQ(data->GetBeginFiveMoves(), configure->package1Amount) << "the board takes the stock, not the dialog";
}

TEST_F(MapTest, ALevelBringingInAPreLevelBoosterGivesOneToTryWhenTheStockIsEmpty) {
    // Each row names the getter of its own booster as a member pointer, which lets one loop check
    // three different stocks.
    struct Case {
        int level, slot;
        int (GameData::*stock)() const;
    } cases[] = {{10, 1, &GameData::GetBeginFiveMoves},
                 {20, 2, &GameData::GetBeginRainbow},
                 {23, 3, &GameData::GetBeginBombBreaker}};
    OpenMap();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The level is opened but not yet finished, and this is when the gift is due. The test
        // above sets 11 for level 10 and so finds an empty stock instead.
        data->openedLevel = c.level;
        LevelLoader::instance->level = c.level;
        MapScene::instance->levelPopup->OpenPopup();
        Frames(2);
        auto* popup = Find("LevelPopup(Clone)")->GetComponent<UILevelPopup>();
        const size_t i = static_cast<size_t>(c.slot - 1);
        EXPECT_EQ((data->*c.stock)(), 1);
        EXPECT_EQ(popup->number[i]->text, "1");
        EXPECT_FALSE(popup->add[i]->activeSelf()) << "no plus: nothing to buy";
        // The press must find the gift in stock; with an empty one it would open the buy dialog,
        // as in the test before.
        popup->BeginBoosterClick(c.slot);
        Frames(1);
        EXPECT_EQ(Find("BeginBooster" + std::to_string(c.slot) + "Popup(Clone)"), nullptr) << "no shop over the lesson";
        EXPECT_TRUE(popup->tick[i]->activeSelf()) << "the gift is chosen";
        Destroy(popup->entity());
        Frames(1);
    }
}

TEST_F(MapTest, AutoPopupOpensTheStartDialogOnArrival) {
    struct Case {
        const char* what;
        int autoPopup;
        bool opens;
    };
    // Past the last level (the win dialog of the last one asks for the next) nothing opens, and the
    // request must not stay behind to block the next arrival.
    for (const Case& c : {Case{"a level of the map", 2, true}, Case{"after the last level", 4, false}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        configure->maxLevel = 3;
        // Level 4 lies beyond the three levels configured, so only the first of the two requests
        // has a button to belong to.
        configure->autoPopup = c.autoPopup;
        data->openedLevel = 3;
        OpenMap();
        Seconds(0.6);
        EXPECT_EQ(Find("LevelPopup(Clone)") != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(LevelLoader::instance->level, c.autoPopup);
        }
        EXPECT_EQ(configure->autoPopup, 0) << "consumed";
        TearDown();
    }
}

TEST_F(MapTest, MapScrollsByDragAndWheelWithinItsEnds) {
    configure->maxLevel = 30;
    OpenMap();
    EXPECT_EQ(Offset(), 0) << "level 1 is near the bottom: the map starts at its bottom";
    // Offsets run from 0 at the bottom of the map down to this negative value at its top, so going
    // up the map makes the offset smaller.
    const float lowest = MapScene::instance->LowestOffset();
    ASSERT_LT(lowest, -3000);

    // A finger pressed on level 1 and dragged: the map follows the finger up to its bottom end, and
    // level 1 is not opened.
    Vector3 at = ScreenOf(Find("Level1"));
    // Moves in ten steps with a frame after each, so that the map sees a finger travelling. With
    // dy = 400 every step is 40 pixels, and the release comes at the last point reached.
    auto drag = [&](Vector3 from, float dy) {
        Input::Queue({InputEvent::Type::PointerDown, from.x, from.y});
        Frames(1);
        for (int k = 1; k <= 10; ++k) {
            Input::Queue({InputEvent::Type::PointerMove, from.x, from.y + dy * k / 10});
            Frames(1);
        }
        Input::Queue({InputEvent::Type::PointerUp, from.x, from.y + dy});
        Frames(1);
    };
    // Screen y grows upwards, so this drag pushes the map up past its bottom end; once it has
    // settled, the offset must be 0 again.
    drag(at, 400);
    Seconds(1);
    EXPECT_EQ(Offset(), 0) << "the bottom of the map is its end";
    // Level 1 is back where it was, so the same starting point still lies on its button.
    drag(at, -400);
    Seconds(1);
    EXPECT_LT(Offset(), -300) << "a finger drawn down brings the levels above into view";
    EXPECT_EQ(Find("LevelPopup(Clone)"), nullptr) << "a drag that began on a button does not press it";

    const float before = Offset();
    Input::Queue({InputEvent::Type::Wheel, 0, 2});
    Input::Queue({InputEvent::Type::PointerMove, at.x, at.y});
    Frames(1);
    // One step of the wheel moves the map by 160 units, and the two steps queued above by 320.
    EXPECT_NEAR(Offset(), before - 2 * 160, 0.5f) << "the wheel turned away goes up the map";
    // All forty events are handled in one frame and ask for 40 x 5 x 160 = 32000 units, so the
    // offset has to stop at the limit.
    for (int k = 0; k < 40; ++k) Input::Queue({InputEvent::Type::Wheel, 0, 5});
    Frames(1);
    EXPECT_EQ(Offset(), lowest) << "the top of the map is its other end";

    // The found-target button shows while the current level is out of view, and brings it back.
    Frames(1);
    EXPECT_TRUE(Find("Canvas")->FindChild("FoundTarget")->activeSelf());
    // The way back is animated, so the offset is compared only after the movement has ended.
    MapScene::instance->FoundTargetButtonClick();
    Seconds(1.2);
    EXPECT_EQ(Offset(), 0);
    EXPECT_FALSE(Find("Canvas")->FindChild("FoundTarget")->activeSelf());
}

TEST_F(MapTest, FoundTargetShowsOutsideTheBandAroundTheCurrentLevel) {
    configure->maxLevel = 30;
    data->openedLevel = 25;
    OpenMap();
    // The offset that brings the button to a height of 640, where the map centres the current
    // level.
    const float centred = 640 - Button(25)->entity()->localPosition.y;
    EXPECT_NEAR(Offset(), centred, 0.01) << "the map opens centred on the current level";
    struct Case {
        float shift;
        bool shown;
    };
    // The values lie one unit on either side of the band's edges, which are not symmetric: about
    // 440 on the negative side and 390 on the positive one.
    for (Case c : {Case{0, false}, Case{-439, false}, Case{-441, true}, Case{389, false}, Case{391, true}}) {
        // Places the map directly, without a drag or an animation, and then gives the button one
        // frame to react.
        MapScene::instance->scrollContent->localPosition.y = centred + c.shift;
        Frames(1);
        EXPECT_EQ(Find("Canvas")->FindChild("FoundTarget")->activeSelf(), c.shown) << c.shift;
    }
}

TEST_F(MapTest, BackKeyClosesTheStartDialogThenAsksToLeave) {
    // Stands in for the host and only counts the requests to leave; it calls neither of the
    // callbacks it is given, so the map stays open.
    struct Recorder : Korvane::Utils::SdkSink {
        int exits = 0;
        void Exit(std::function<void()>, std::function<void()>) override { ++exits; }
    } sink;
    Korvane::Utils::SdkCallPoints::Install(&sink);
    OpenMap();
    Tap("Level1");
    Seconds(0.6);
    ASSERT_NE(Find("LevelPopup(Clone)"), nullptr);
    Input::Queue({InputEvent::Type::Back});
    Seconds(0.6);
    EXPECT_EQ(Find("LevelPopup(Clone)"), nullptr);
    // The first press is used up by the dialog. Only the second, with no dialog left, may reach
    // the host.
    EXPECT_EQ(sink.exits, 0);
    Input::Queue({InputEvent::Type::Back});
    Frames(1);
    EXPECT_EQ(sink.exits, 1);
    // The installed pointer refers to a local object, so it is cleared before the test returns.
    Korvane::Utils::SdkCallPoints::Install(nullptr);
}

TEST_F(MapTest, SplashStartControlFadesToTheMap) {
    Scenes::LoadScene("Splash");
    ASSERT_TRUE(Scenes::ApplyPending());
    Frames(2);
    Tap("StartButton");
    // A third of a second falls inside the fade, while the transition canvas still exists; the
    // longer wait below goes past its end.
    Seconds(0.3);
    ASSERT_NE(Find("TransitionCanvas"), nullptr);
    EXPECT_NE(Find("Loading Image(Clone)"), nullptr) << "the loading picture shows during the fade";
    Seconds(1.2);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Map");
    EXPECT_NE(Find("Level1"), nullptr);
    EXPECT_EQ(Find("TransitionCanvas"), nullptr) << "the fade is gone";
}

TEST_F(MapTest, DialogButtonsOpenTheirDialogsOnce) {
    std::vector<std::string> lines;
    // The sink writes into the local list through a reference and is therefore removed at the end
    // of the test.
    Log::SetSink([&](const std::string& line) { lines.push_back(line); });
    OpenMap();
    struct Case {
        const char* button;
        const char* dialog;
        const char* action;  // the button's action, pressed again while its dialog is open
    };
    const Case cases[] = {{"CoinButton", "ShopPopupMap(Clone)", "CoinButtonClick"},
                          {"DailyRewards", "DailyRewardsPopup(Clone)", "DailyRewardsButtonClick"},
                          {"LuckySpin", "LuckySpinPopup(Clone)", "LuckySpinButtonClick"},
                          {"Package", "PackagePopup(Clone)", "PackageButtonClick"},
                          {"Settings", "SettingMapScene(Clone)", "SettingButtonClick"},
                          {"LifeBar", "LifePopup(Clone)", "LifeButtonClick"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        lines.clear();
        Tap(c.button);
        Seconds(0.2);
        ASSERT_NE(Find(c.dialog), nullptr);
        // Invoked by name instead of by a second tap, because the open dialog may cover the button
        // and would then take the touch.
        MapScene::instance->InvokeAction(c.action);
        Frames(1);
        int open = 0;
        // Counts over all objects, since a search by name returns one match and would hide a
        // duplicate. Objects already marked as destroyed are left out.
        for (Entity* o : AllObjects()) open += o->name == c.dialog && !o->destroyed();
        EXPECT_EQ(open, 1) << "a second press while it is open opens no second one";
        Find(c.dialog)->GetComponent<Popup>()->Close();
        Seconds(0.6);
        // No line logged from the tap to the closing may carry this message, so every button must
        // lead to a dialog that exists.
        for (const std::string& line : lines) EXPECT_EQ(line.find("is not there yet"), std::string::npos) << line;
    }
    Log::SetSink(nullptr);
}

TEST_F(MapTest, SettingsShowPrivacyAndHelpOnlyWhenTheHostOffersThem) {
    struct Host : Korvane::Utils::SdkSink {
        std::string privacy, help;
        int opened = 0;
        // Answers for the two keys under test and gives back the caller's default for any other,
        // so unrelated settings keep their usual values.
        std::string GetAppInfo(const std::string& key, const std::string& def) override {
            return key == "privacy" ? privacy : key == "help" ? help : def;
        }
        void OpenPrivacy() override { ++opened; }
    } host;
    Korvane::Utils::SdkCallPoints::Install(&host);
    struct Case {
        std::string privacy, help;
        bool privacyShown, helpShown;
    };
    // Only the exact text "true" shows an entry: an empty answer, "false" and the capitals of
    // "TRUE" all hide it.
    for (const Case& c : {Case{"true", "true", true, true}, Case{"", "true", false, true}, Case{"TRUE", "false", false, false}}) {
        // The dialog is built anew for each case after the host's answers have changed, while the
        // host itself stays installed throughout.
        SetUp();
        host.privacy = c.privacy;
        host.help = c.help;
        OpenMap();
        MapScene::instance->SettingButtonClick();
        Frames(2);
        Entity* dialog = Find("SettingMapScene(Clone)");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->FindChild("Privacy")->activeSelf(), c.privacyShown) << c.privacy;
        EXPECT_EQ(dialog->FindChild("Help")->activeSelf(), c.helpShown) << c.help;
        if (c.privacyShown) {
            Tap("Privacy");
            EXPECT_EQ(host.opened, 1);
            // Reset so that the count of 1 holds for each case in which the privacy entry is
            // shown.
            host.opened = 0;
        }
        TearDown();
    }
    Korvane::Utils::SdkCallPoints::Install(nullptr);
    // Leaves a world for the framework's final TearDown, as the loop has already removed its own.
    SetUp();
}

// The map's and the board's settings dialogs both carry the language switch, which names the other
// language, switches every text at once and is remembered.
TEST_F(MapTest, BothSettingsDialogsSwitchTheLanguageAndRememberIt) {
    for (const char* prefab : {"Prefabs/MapScene/SettingMapScene", "Prefabs/PlayScene/Popups/SettingsPopup"}) {
        SCOPED_TRACE(prefab);
        // Both dialogs start from Chinese with no stored choice, so the second cannot pass on what
        // the first one left behind.
        Localization::SetLanguage("zh");
        Preferences::DeleteKey(LanguageButton::kPreferenceKey);
        Entity* dialog = Spawn(prefab);
        ASSERT_NE(dialog, nullptr);
        Frames(1);
        Entity* button = dialog->FindChild("Language");
        ASSERT_NE(button, nullptr);
        // The same label is read after each click, which shows that the open dialog changes its
        // text in place and needs no reopening.
        UIText* label = button->FindChild("Label")->GetComponent<UIText>();
        EXPECT_EQ(label->text, "English");
        button->GetComponent<UIButton>()->Click();
        EXPECT_EQ(Localization::Language(), "en");
        EXPECT_EQ(Preferences::GetString(LanguageButton::kPreferenceKey, ""), "en");
        EXPECT_EQ(label->text, "中文");
        // The second click returns to Chinese and stores that choice too, so the preference
        // follows every switch and the next prefab starts clean.
        button->GetComponent<UIButton>()->Click();
        EXPECT_EQ(Localization::Language(), "zh");
        EXPECT_EQ(Preferences::GetString(LanguageButton::kPreferenceKey, ""), "zh");
        Destroy(dialog);
        Frames(1);
    }
}
