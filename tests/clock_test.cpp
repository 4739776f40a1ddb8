// Moving the local clock never pays more than waiting does, and a clock moved back never locks
// anything for longer than one normal wait: an honest player and one who moves the clock a day
// forward and back at every visit play the same stretch of real time side by side, for the daily
// card and the wheel; lives lost while the clock was ahead come back once the clock is right.
#include "MapFixture.h"
#include "RewardsFixture.h"
#include "meta/rewards/DailyRewardUI.h"
#include "meta/rewards/DailyRewardsInterface.h"
#include "meta/rewards/FortuneWheelManager.h"
#include "progress/Life.h"

using namespace engine;

namespace {

// The machine's counter as the test runs it: real time passes only when the test says so.
class ClockTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        start = now;
        SetRealTimeSource([this] { return RealMoment{"test machine", real}; });
    }
    void TearDown() override {
        SetRealTimeSource(nullptr);
        RewardsTest::TearDown();
    }
    struct Paid {
        int cards = 0, spins = 0;
    };
    // One visit of the map's two rewards, `ahead` seconds on the clock, as a new run of the game.
    void Visit(double ahead, Paid& paid) {
        now = start.AddSeconds(real + ahead);
        Reopen();
        if (Entity* daily = Open("Prefabs/MapScene/DailyRewardsPopup")) {
            auto* dialog = daily->GetComponent<DailyRewardsInterface>();
            const int before = data->GetPlayerCoin();
            if (dialog && !dialog->button.empty()) dialog->button[0]->entity()->GetComponent<UIButton>()->Click();
            paid.cards += data->GetPlayerCoin() > before;
            Destroy(daily);
        }
        if (Entity* spin = Open("Prefabs/MapScene/LuckySpinPopup")) {
            auto* wheel = spin->GetComponent<FortuneWheelManager>();
            Frames(1);
            if (wheel && Shown(wheel->FreeTurnButton.get())) {
                wheel->FreeTurnButton->GetComponent<UIButton>()->Click();
                paid.spins += 1;
                Seconds(4.5);
            }
            Destroy(spin);
        }
        Frames(2);  // the store is written at the end of the frame
    }
    DateTime start;
    double real = 0;
};

TEST_F(ClockTest, MovingTheClockForwardAndBackPaysNoMoreThanWaiting) {
    // Three hours of real time, a visit every ten minutes.
    const double stretch = 3 * 3600, every = 600;
    auto play = [&](bool cheat) {
        Paid paid;
        int visit = 0;
        for (real = 0; real <= stretch; real += every, ++visit) Visit(cheat && visit % 2 == 0 ? 86400 : 0, paid);
        return paid;
    };
    const Paid honest = play(false);
    Preferences::DeleteAll();
    Preferences::Save();
    Preferences::SetInt("sound_on", 1);
    const Paid cheat = play(true);
    // A card is there once the hour is past: at 0:00, 1:10 and 2:20.
    EXPECT_EQ(honest.cards, 3);
    EXPECT_EQ(honest.spins, 1) << "one free spin a day";
    EXPECT_LE(cheat.cards, honest.cards + 1) << "the cheat got " << cheat.cards << " cards and " << cheat.spins << " spins";
    EXPECT_LE(cheat.spins, honest.spins + 1);
}

TEST_F(ClockTest, AClockMovedBackLocksNothingForLongerThanOneWait) {
    Paid paid;
    real = 0;
    Visit(86400, paid);  // a card and a spin with the clock a day ahead
    ASSERT_EQ(paid.cards, 1);
    ASSERT_EQ(paid.spins, 1);
    // The clock is put right; one wait of real time later the card is there again.
    real = 3600 + 5;
    Visit(0, paid);
    EXPECT_EQ(paid.cards, 2) << "the card returns after one hour of real time";
    real = 86400 + 10;
    Visit(0, paid);
    EXPECT_EQ(paid.spins, 2) << "the spin returns after one day of real time";
}

}  // namespace

// Lives spent while the clock was a week ahead come back in one recovery time once it is right,
// whether or not the machine can tell real time.
TEST_F(MapTest, LivesLostWhileTheClockWasAheadComeBackOnceItIsRight) {
    for (const bool realTimeKnown : {true, false}) {
        SCOPED_TRACE(realTimeKnown ? "real time known" : "real time unknown");
        double real = 0;
        if (realTimeKnown) SetRealTimeSource([&real] { return RealMoment{"test machine", real}; });
        const DateTime right = now;
        configure->maxLife = 5;
        configure->lifeRecoveryMinute = 30;
        now = right.AddSeconds(7 * 86400);
        OpenMap();
        for (int k = 0; k < 5; ++k) Life::Running()->ReduceLife(1);
        EXPECT_EQ(configure->life, 0);
        Restart();
        configure->maxLife = 5;
        configure->lifeRecoveryMinute = 30;
        now = right.AddSeconds(60);  // put right; a minute of real time has passed
        real = 60;
        OpenMap();
        Restart();
        configure->maxLife = 5;
        configure->lifeRecoveryMinute = 30;
        now = right.AddSeconds(60 + 1800 + 5);  // one recovery time later
        real = 60 + 1800 + 5;
        OpenMap();
        EXPECT_GE(configure->life, 1) << "a life is back after one recovery time";
        SetRealTimeSource(nullptr);
        SetNowSource([this] { return now; });
        Preferences::DeleteAll();
        Preferences::Save();
        now = right;
        Restart();
    }
}
