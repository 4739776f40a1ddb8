// The reward and shop dialogs reached from the map scene's own buttons, as a finger taps them,
// and the daily reward button's countdown after a pick.
#include "RewardsFixture.h"
#include "meta/map/MapScene.h"
#include "meta/rewards/DailyRewardUI.h"
#include "meta/rewards/DailyRewardsInterface.h"

using namespace engine;

namespace {

// Loads the Map scene before each test and queues pointer events where a button stands on the
// screen, so a tap passes through the game's own input handling. The tests then let the popup
// appear, work on its components and look at the map again.
class MapRewardsTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Scenes::LoadScene("Map");
        ASSERT_TRUE(Scenes::ApplyPending());
        Seconds(1);
    }
    // Goes through the canvas's own coordinates, whose origin is the middle of the screen. At a
    // scale of 0.5 on a screen 720 wide, a button at x = 100 lands at 360 + 50 = 410.
    static Vector3 UiOnScreen(Entity* o) {
        Entity* canvas = Find("Canvas");
        Vector3 p = canvas->InverseTransformPoint(o->position());
        const float s = Canvas::Scale();
        return {Screen::width() / 2.0f + p.x * s, Screen::height() / 2.0f + p.y * s, 0};
    }
    void Tap(Entity* o) {
        ASSERT_TRUE(o);
        const Vector3 at = UiOnScreen(o);
        // Press and release go into separate frames, so the button sees the finger go down before
        // it comes up.
        Input::Queue({InputEvent::Type::PointerDown, at.x, at.y});
        Frames(1);
        Input::Queue({InputEvent::Type::PointerUp, at.x, at.y});
        Frames(1);
    }
    Entity* MapButton(const std::string& path) { return Find("Canvas")->FindChild(path); }
};

}  // namespace

TEST_F(MapRewardsTest, EachMapButtonOpensItsDialog) {
    const struct {
        const char* button;
        const char* dialog;
    } cases[] = {
        {"DailyRewards", "DailyRewardsPopup(Clone)"},
        {"LuckySpin", "LuckySpinPopup(Clone)"},
        {"Package", "PackagePopup(Clone)"},
        {"Hud/Coins/CoinButton", "ShopPopupMap(Clone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(MapButton(c.button));
        Seconds(0.6);
        Entity* dialog = Find(c.dialog);
        ASSERT_TRUE(dialog);
        dialog->GetComponent<Popup>()->Close();
        // Closing takes time, so the dialog is looked for again only after a second.
        Seconds(1);
        EXPECT_FALSE(Find(c.dialog));
    }
}

TEST_F(MapRewardsTest, APickOnTheMapCountsDownOnItsButtonAndShowsTheCoins) {
    Entity* daily = MapButton("DailyRewards");
    EXPECT_TRUE(Shown(daily->FindChild("TimeOk"))) << "a first run may pick at once";
    EXPECT_FALSE(Shown(daily->FindChild("Time")));
    Tap(daily);
    Seconds(0.6);
    auto* dialog = Find("DailyRewardsPopup(Clone)")->GetComponent<DailyRewardsInterface>();
    ASSERT_FALSE(dialog->button.empty());
    dialog->button[0]->entity()->GetComponent<UIButton>()->Click();
    Wait(1.0);
    EXPECT_TRUE(Shown(daily->FindChild("Time")));
    EXPECT_FALSE(Shown(daily->FindChild("TimeOk")));
    // One second of an hour's wait has passed since the pick.
    EXPECT_EQ(daily->FindChild("Time")->GetComponent<UIText>()->text, "00:59:59");
    EXPECT_EQ(MapScene::instance->coinText->text, std::to_string(GameData::instance->GetPlayerCoin()));
    EXPECT_GT(GameData::instance->GetPlayerCoin(), 0);
}
