// The lucky spin on its real dialog: the first free spin, the 24-hour wait, paid spins with and
// without the coins, the prize of every sector against the angle the wheel rests at, a kill in the
// middle of a turn, and a stored free-spin time that cannot be trusted.
#include <cmath>

#include "RewardsFixture.h"
#include "meta/rewards/FortuneWheelManager.h"

using namespace engine;

namespace {

// Opens the wheel's popup, starts spins by button or by direct call, lets time run and compares
// the save with the texts and the angle on screen. A prize is booked as the turn begins, so
// balances are read before the start, right after it and again at rest. The expected prize is
// worked out beforehand from a copy of the game generator, which has to be seeded and read before
// the spin. Reopen plays the part of a restart; after it the tests open the dialog again and read
// coins through GameData::instance.
class LuckySpinTest : public RewardsTest {
protected:
    FortuneWheelManager* OpenWheel() {
        Entity* dialog = Open("Prefabs/MapScene/LuckySpinPopup");
        EXPECT_TRUE(dialog);
        EXPECT_EQ(dialog->name, "LuckySpinPopup(Clone)");
        return dialog ? dialog->GetComponent<FortuneWheelManager>() : nullptr;
    }
    // The draw the next spin will make, read from a copy of the game generator.
    static int NextDraw() {
        // Drawing from a copy leaves the real generator where it was, so the spin that follows
        // draws the same value, from 0 to 11.
        RandomGenerator copy = Random::Game();
        return copy.Range(0, 12);
    }
    // Adds up the eight booster kinds, so a prize of two raises the sum by 2 whichever kind it is.
    // It reads the current instance each time and therefore still works after Reopen.
    int TotalBoosters() const {
        const GameData* d = GameData::instance.get();
        return d->GetSingleBreaker() + d->GetRowBreaker() + d->GetColumnBreaker() + d->GetRainbowBreaker() +
               d->GetOvenBreaker() + d->GetBeginFiveMoves() + d->GetBeginRainbow() + d->GetBeginBombBreaker();
    }
};

}  // namespace

TEST_F(LuckySpinTest, TheFirstFreeSpinThenADayOfWaiting) {
    FortuneWheelManager* wheel = OpenWheel();
    ASSERT_TRUE(wheel);
    // With nothing stored yet, opening the dialog writes a time seven days back, well beyond the
    // one-day wait, and the first spin is free at once.
    EXPECT_EQ(Preferences::GetString("LastFreeTurnTimeTicks"), std::to_string(now.AddSeconds(-7 * 86400).ticks));
    Frames(1);
    EXPECT_EQ(wheel->NextFreeTurnTimerText->text, "  Ready!");
    EXPECT_TRUE(Shown(wheel->FreeTurnButton.get()));
    EXPECT_FALSE(Shown(wheel->PaidTurnButton.get()));

    wheel->FreeTurnButton->GetComponent<UIButton>()->Click();
    EXPECT_TRUE(wheel->_isStarted);
    // The wait counts from the start of the turn, not from the moment the wheel stops.
    EXPECT_EQ(Preferences::GetString("LastFreeTurnTimeTicks"), std::to_string(now.ticks));
    Wait(1.0);
    EXPECT_EQ(wheel->NextFreeTurnTimerText->text, "  23:59:59");
    EXPECT_FALSE(Shown(wheel->FreeTurnButton.get())) << "no button while the wheel turns";
    EXPECT_FALSE(Shown(wheel->PaidTurnButton.get()));
    const float midway = wheel->Circle->localRotation;
    Wait(1.0);
    EXPECT_LT(wheel->Circle->localRotation, midway) << "the wheel turns clockwise";
    // Together with the two waits above this makes 4.5 seconds, enough for the turn to end.
    Wait(2.5);
    EXPECT_FALSE(wheel->_isStarted);
    EXPECT_FALSE(Shown(wheel->FreeTurnButton.get())) << "the free spin is used";

    // The free spin returns at 09:00 the next day.
    now = DateTime::FromParts(2026, 3, 11, 8, 59, 58);
    // Two seconds before the full day is over, so the free spin must still be refused.
    Frames(1);
    EXPECT_FALSE(wheel->_isFreeTurnAvailable);
    now = DateTime::FromParts(2026, 3, 11, 9, 0, 0);
    Frames(2);
    EXPECT_TRUE(Shown(wheel->FreeTurnButton.get()));
}

TEST_F(LuckySpinTest, EachSectorPaysThePrizeUnderThePointer) {
    using R = LUCKY_SPIN_REWARDS;
    // Sector n lies (n - 1) x 30 degrees clockwise of the top on the picture; a draw of r turns
    // the wheel 30 (r + 1) degrees clockwise beyond five whole turns.
    const struct {
        int sector;
        R prize;
        int coins, boosters;
    } sectors[12] = {
        {1, R::THIRTY_COINS_REWARD, 30, 0},    {2, R::SINGLE_BREAKER_REWARD, 0, 2}, {3, R::ROW_BREAKER_REWARD, 0, 2},
        {4, R::TEN_COINS_REWARD, 10, 0},       {5, R::COL_BREAKER_REWARD, 0, 2},    {6, R::RAINBOW_BREAKER_REWARD, 0, 2},
        {7, R::TWENTY_COINS_REWARD, 20, 0},    {8, R::OVEN_BREAKER_REWARD, 0, 2},   {9, R::BEGIN_FIVE_MOVE_REWARD, 0, 2},
        {10, R::FIVE_COINS_REWARD, 5, 0},      {11, R::BEGIN_RAINBOW_REWARD, 0, 2}, {12, R::BEGIN_BOMB_BREAKER_REWARD, 0, 2},
    };
    // Enough for twelve spins at 25 coins, 300 in all, so no spin is refused for lack of money.
    data->SavePlayerCoin(10000);
    FortuneWheelManager* wheel = OpenWheel();
    bool seen[12] = {};
    // Seeds are tried in turn until each of the twelve draws has come up once; a repeated draw is
    // skipped before it spins. The loop at the end of the test fails if 399 seeds were too few to
    // cover them.
    for (uint64_t seed = 1; seed < 400; ++seed) {
        Random::SeedAll(seed);
        const int r = NextDraw();
        if (seen[r]) continue;
        seen[r] = true;
        SCOPED_TRACE("draw " + std::to_string(r));
        // A draw of 3 turns the wheel 120 degrees and brings up sector 9, which lay 240 degrees
        // clockwise of the top. A draw of 11 is one more whole turn and leaves sector 1 there.
        const int sector = r == 11 ? 1 : 12 - r;
        const auto& want = sectors[sector - 1];
        const int coins = data->GetPlayerCoin(), boosters = TotalBoosters();
        wheel->TurnWheelForCoins();
        // The prize is in the save as the turn begins.
        EXPECT_EQ(data->GetPlayerCoin(), coins - 25 + want.coins);
        EXPECT_EQ(TotalBoosters(), boosters + want.boosters);
        Wait(4.2);
        ASSERT_FALSE(wheel->_isStarted);
        const float rest = wheel->Circle->localRotation;
        // The five whole turns drop out of the resting angle. fmod keeps the sign of its first
        // argument, so a draw of 2 gives -90, and a draw of 11 gives negative zero, which compares
        // equal to 0.
        const float expected = std::fmod(-30.0f * (r + 1), 360.0f);
        EXPECT_FLOAT_EQ(rest, expected);
        EXPECT_EQ(wheel->PrizeAt(rest), want.prize) << "sector " << sector;
        // Booster prizes show their count, which is 2 for every sector without coins.
        EXPECT_EQ(wheel->DeltaCoinsText->text, "+" + std::to_string(want.coins ? want.coins : 2));
        EXPECT_EQ(data->GetPlayerCoin(), coins - 25 + want.coins) << "and only once";
        EXPECT_EQ(TotalBoosters(), boosters + want.boosters);
        // The balance on screen is still counting after the wheel has stopped, so it is compared
        // only once that is over.
        Wait(1.1);
        EXPECT_EQ(wheel->CurrentCoinsText->text, std::to_string(data->GetPlayerCoin())) << "the count-up ends on the balance";
    }
    for (int r = 0; r < 12; ++r) EXPECT_TRUE(seen[r]) << r;
}

TEST_F(LuckySpinTest, PaidSpinsNeedTheCoins) {
    Preferences::SetString("LastFreeTurnTimeTicks", std::to_string(now.AddSeconds(-3600).ticks));
    data->SavePlayerCoin(10);
    FortuneWheelManager* wheel = OpenWheel();
    Frames(1);
    EXPECT_FALSE(Shown(wheel->FreeTurnButton.get()));
    EXPECT_FALSE(Shown(wheel->PaidTurnButton.get())) << "10 coins do not buy a spin of 25";
    // Called directly, past the hidden button: the handler must refuse the spin by itself.
    wheel->TurnWheelButtonClick();
    EXPECT_FALSE(wheel->_isStarted);
    EXPECT_EQ(data->GetPlayerCoin(), 10);
    EXPECT_EQ(wheel->NextFreeTurnTimerText->text, "  23:00:00");

    data->SavePlayerCoin(30);
    Reopen();
    wheel = OpenWheel();
    Frames(1);
    ASSERT_TRUE(Shown(wheel->PaidTurnButton.get()));
    Random::SeedAll(5);
    const int r = NextDraw();
    const int sector = r == 11 ? 1 : 12 - r;
    // Indexed by sector number from 1 to 12, so entry 0 is unused; sectors that pay boosters hold
    // 0.
    const int prizeCoins[13] = {0, 30, 0, 0, 10, 0, 0, 20, 0, 0, 5, 0, 0};
    wheel->PaidTurnButton->GetComponent<UIButton>()->Click();
    EXPECT_EQ(wheel->DeltaCoinsText->text, "-25");
    EXPECT_EQ(Played("coinPay"), 1u);
    // 30 coins less the price of 25 leave 5, and the prize is already added although the text
    // shows only the cost.
    EXPECT_EQ(GameData::instance->GetPlayerCoin(), 5 + prizeCoins[sector]);
    Wait(4.2);
    // Sector 1 brings the balance to 35 and sector 7 to exactly 25, so both allow another spin;
    // any other sector leaves at most 15.
    EXPECT_EQ(Shown(wheel->PaidTurnButton.get()), 5 + prizeCoins[sector] >= 25)
        << "5 coins left: no paid spin unless the prize brought the balance back to 25";
}

TEST_F(LuckySpinTest, AKillDuringTheTurnKeepsThePrizeOnceAndTheSpinUsed) {
    FortuneWheelManager* wheel = OpenWheel();
    Frames(1);
    const int coins = data->GetPlayerCoin(), boosters = TotalBoosters();
    wheel->TurnWheelButtonClick();
    // Read straight after the start, since these are the amounts that must survive the restart.
    // The free spin costs nothing, so their sum can only have grown.
    const int bookedCoins = data->GetPlayerCoin(), bookedBoosters = TotalBoosters();
    EXPECT_GT(bookedCoins - coins + bookedBoosters - boosters, 0);
    // One second is well inside the turn, so the restart comes before the wheel stops.
    Wait(1.0);
    Reopen();
    EXPECT_EQ(GameData::instance->GetPlayerCoin(), bookedCoins);
    EXPECT_EQ(TotalBoosters(), bookedBoosters);
    wheel = OpenWheel();
    Frames(1);
    EXPECT_FALSE(wheel->_isFreeTurnAvailable) << "the free spin was used by the turn that was cut short";
}

TEST_F(LuckySpinTest, AnUntrustworthyFreeSpinTimeNeverBlocksForLongNorRepeats) {
    struct Case {
        const char* what;
        std::string stored;
        bool freeNow;
        const char* logPart;
    };
    // The third value has twenty digits and is larger than a 64-bit integer can hold. The first
    // three are refused and make the spin free; the last is a valid time in the future and starts
    // a new wait.
    const Case cases[] = {
        {"not a number", "yesterday", true, "is no tick count"},
        {"negative", "-42", true, "is no tick count"},
        {"beyond the calendar", "99999999999999999999", true, "is no tick count"},
        {"a year ahead (clock moved back)", std::to_string(now.AddSeconds(365 * 86400.0).ticks), false, "the clock moved back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preferences::SetString("LastFreeTurnTimeTicks", c.stored);
        Preferences::Save();
        // Cleared before Reopen so that a message from the case before cannot satisfy the check on
        // the log.
        log.clear();
        Reopen();
        FortuneWheelManager* wheel = OpenWheel();
        Frames(1);
        EXPECT_EQ(wheel->_isFreeTurnAvailable, c.freeNow);
        EXPECT_TRUE(Logged(c.logPart));
        if (!c.freeNow) {
            EXPECT_EQ(wheel->NextFreeTurnTimerText->text, "  24:00:00") << "the wait starts over from now";
        }
        // The spin must replace the bad value with a usable time, or each opening would offer
        // another free spin.
        if (c.freeNow) {
            wheel->TurnWheelButtonClick();
            Wait(4.2);
            EXPECT_FALSE(wheel->_isFreeTurnAvailable) << "a free spin, then the wait";
        }
    }
}
