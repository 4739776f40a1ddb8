// Controls of the real map and play scenes as a player meets them: the music switch, the back key
// over the dialogs of a level, and the ways to swap.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "bridge/desktop/ExitDialog.h"
#include "engine/Audio.h"
#include "match3/Board.h"
#include "meta/results/UILosePopup.h"
#include "ui/Music.h"
#include "ui/Popup.h"

using namespace engine;

namespace {

class ControlsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        Log::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        MapTest::TearDown();
    }
    // From the map into level 1, until the board waits for the first swap.
    void EnterLevel() {
        OpenMap();
        Tap("Level1");
        Seconds(0.6);
        Tap("PlayButton");
        Seconds(1.2);
        ASSERT_EQ(Scenes::ActiveSceneName(), "Play");
        board = Find("Board")->GetComponent<Board>();
        for (int f = 0; f < 600 && !board->WaitingForTouch(); ++f) Frames(1);
        ASSERT_TRUE(board->WaitingForTouch());
    }
    void Back() {
        Input::Queue({InputEvent::Type::Back});
        Seconds(0.6);
    }
    size_t Toasts() const {
        size_t n = 0;
        for (const std::string& line : log) n += line.find("再按一次退出") != std::string::npos;
        return n;
    }

    std::vector<std::string> log;
    Board* board = nullptr;
};

}  // namespace

// The switch silences the music of the scene it is pressed in at once, and turns it up again.
TEST_F(ControlsTest, TheMusicSwitchActsOnTheMusicPlayingNow) {
    for (const bool inLevel : {false, true}) {
        SCOPED_TRACE(inLevel ? "in a level" : "on the map");
        SetUp();
        Preferences::SetInt("music_on", 1);
        if (inLevel) {
            EnterLevel();
            Find("Settings")->GetComponent<UIButton>()->Click();
        } else {
            OpenMap();
            MapScene::instance->SettingButtonClick();
        }
        Seconds(0.5);
        ASSERT_NE(BackgroundMusic::Instance.get(), nullptr);
        ASSERT_TRUE(Audio::MusicPlaying());
        ASSERT_FLOAT_EQ(Audio::MusicVolume(), 1.0f);
        Entity* dialog = Find(inLevel ? "SettingsPopup(Clone)" : "SettingMapScene(Clone)");
        ASSERT_NE(dialog, nullptr);
        auto* music = dialog->GetComponentInChildren<MusicButton>();
        ASSERT_NE(music, nullptr);
        UIButton* button = music->entity()->GetComponent<UIButton>();
        button->Click();
        EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.0f);
        EXPECT_EQ(Preferences::GetInt("music_on"), 0);
        button->Click();
        EXPECT_FLOAT_EQ(Audio::MusicVolume(), 1.0f);
        EXPECT_EQ(Preferences::GetInt("music_on"), 1);
        TearDown();
    }
    SetUp();
}

// In a level the back key goes to the top dialog first, as a tap on its way back would; a dialog
// without one stays. Only with no dialog open does it remind and then ask to leave.
TEST_F(ControlsTest, TheBackKeyInALevelClosesTheTopDialogFirst) {
    EnterLevel();
    Find("Settings")->GetComponent<UIButton>()->Click();
    Seconds(0.5);
    ASSERT_NE(Find("SettingsPopup(Clone)"), nullptr);
    Back();
    EXPECT_EQ(Find("SettingsPopup(Clone)"), nullptr);
    EXPECT_TRUE(board->WaitingForTouch()) << "the level goes on after the settings close";

    data->SavePlayerCoin(0);
    Entity* lose = board->losePopup->OpenPopup();
    Seconds(0.5);
    lose->GetComponent<UILosePopup>()->KeepButtonClick();  // short of coins: the shop opens over it
    Seconds(0.5);
    ASSERT_NE(Find("ShopPopupPlay(Clone)"), nullptr);
    Back();
    EXPECT_EQ(Find("ShopPopupPlay(Clone)"), nullptr);
    EXPECT_NE(Find("LosePopup(Clone)"), nullptr);
    Back();
    EXPECT_NE(Find("LosePopup(Clone)"), nullptr) << "the lose dialog is left only by one of its choices";
    EXPECT_EQ(Toasts(), 0u);
    EXPECT_FALSE(Korvane::Desktop::ExitDialog::IsOpen());

    Destroy(lose);
    Frames(2);
    Input::Queue({InputEvent::Type::Back});
    Frames(1);
    EXPECT_EQ(Toasts(), 1u);
    Input::Queue({InputEvent::Type::Back});
    Frames(1);
    EXPECT_TRUE(Korvane::Desktop::ExitDialog::IsOpen()) << "a second press asks to leave";
}

// Both ways out of a level in its settings say on the button that they cost the level's life;
// going on does not.
TEST_F(ControlsTest, TheSettingsButtonsThatLeaveTheLevelSayTheyCostALife) {
    EnterLevel();
    Find("Settings")->GetComponent<UIButton>()->Click();
    Seconds(0.5);
    Entity* dialog = Find("SettingsPopup(Clone)");
    ASSERT_NE(dialog, nullptr);
    for (const auto& [button, costs] : {std::pair{"Replay", true}, std::pair{"ToMap", true}, std::pair{"Resume", false}}) {
        SCOPED_TRACE(button);
        Entity* mark = dialog->FindChild(std::string(button) + "/LifeCost");
        ASSERT_EQ(mark != nullptr, costs);
        if (!costs) continue;
        auto* image = mark->GetComponent<UIImage>();
        ASSERT_TRUE(image && image->sprite);
        EXPECT_EQ(image->sprite->path, "Sprites/UI/life");
        EXPECT_EQ(mark->GetComponentInChildren<UIText>()->text, "-1");
        EXPECT_TRUE(mark->activeInHierarchy());
    }
}

// A dialog opened over another hides the one behind whole, and closing it brings that one back.
TEST_F(ControlsTest, ADialogOverAnotherHidesTheOneBehindUntilItCloses) {
    struct Case {
        const char* what;
        bool inLevel;
        const char *back, *front;
    } cases[] = {{"start dialog, then the lives", false, "LevelPopup(Clone)", "LifePopup(Clone)"},
                 {"lose dialog, then the shop", true, "LosePopup(Clone)", "ShopPopupPlay(Clone)"}};
    auto alpha = [](const char* name) {
        Entity* o = Find(name);
        return o ? o->GetComponent<UIRect>()->alpha : -1.0f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        data->SavePlayerCoin(0);
        if (c.inLevel) {
            EnterLevel();
            board->losePopup->OpenPopup();
            Seconds(0.5);
            Find("LosePopup(Clone)")->GetComponent<UILosePopup>()->KeepButtonClick();
        } else {
            Preferences::SetInt(Configure::stringLife, 0);
            Preferences::SetFloat(Configure::stringTimer, 600);
            Preferences::SetString(Configure::exit_date_time, DateText::Format(now));
            OpenMap();
            Tap("Level1");
            Seconds(0.6);
            Tap("PlayButton");
        }
        Seconds(0.5);
        ASSERT_NE(Find(c.front), nullptr);
        EXPECT_EQ(alpha(c.back), 0.0f);
        EXPECT_EQ(alpha(c.front), 1.0f);
        Back();
        EXPECT_EQ(Find(c.front), nullptr);
        EXPECT_EQ(alpha(c.back), 1.0f);
        TearDown();
    }
    SetUp();
}
