// The daily card pick on its real dialog: a deal and a claim, what a second claim, the next hour,
// the next day, a missed day and a clock moved back allow, the map button's countdown, and
// preference values a player or a crash may leave behind.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "RewardsFixture.h"
#include "meta/rewards/DailyRewardUI.h"
#include "meta/rewards/DailyRewards.h"
#include "meta/rewards/DailyRewardsInterface.h"
#include "meta/rewards/RewardTime.h"

using namespace engine;

namespace {

// The tests press cards on the opened dialog and read the outcome from the player's coins, the
// stored preferences and the faces of the cards. The deal is kept under coin0 to coin5, the picked
// index under LastReward and the end of the wait under Next_claim_Time. Setting now moves the
// clock, and Reopen stands for a new run of the game, after which the dialog has to be opened
// again. This table is in rising order because deals are sorted before they are compared with it.
const std::vector<int> kTable{10, 20, 30, 50, 100, 200};

class DailyRewardsTest : public RewardsTest {
protected:
    DailyRewardsInterface* OpenDialog() {
        Entity* dialog = Open("Prefabs/MapScene/DailyRewardsPopup");
        EXPECT_TRUE(dialog);
        EXPECT_EQ(dialog->name, "DailyRewardsPopup(Clone)");
        return dialog ? dialog->GetComponent<DailyRewardsInterface>() : nullptr;
    }
    // Gives null past the last dealt card, so a deal that came out short is not read beyond its
    // end.
    DailyRewardUI* Card(DailyRewardsInterface* dialog, int i) {
        return i < static_cast<int>(dialog->button.size()) ? dialog->button[i].get() : nullptr;
    }
    // Presses card i as a finger does: its button.
    void Press(DailyRewardsInterface* dialog, int i) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Card(dialog, i));
        Card(dialog, i)->entity()->GetComponent<UIButton>()->Click();
    }
    // Both pictures are checked, so a card showing both or neither counts as neither face down nor
    // face up.
    bool FaceDown(DailyRewardUI* card) { return Shown(card->Unknown.get()) && !Shown(card->Coins.get()); }
    bool FaceUp(DailyRewardUI* card) { return !Shown(card->Unknown.get()) && Shown(card->Coins.get()); }
    // Reads the file itself rather than the running GameData, which shows that a claim has reached
    // the disk.
    std::string SaveFileText() {
        std::ifstream in(GameData::SaveFilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

}  // namespace

TEST_F(DailyRewardsTest, FirstPickDealsTheTableFaceDownAndTheClaimIsOnDiskAtOnce) {
    // Starting from 40 shows that a win is added to the coins and does not replace them.
    data->SavePlayerCoin(40);
    DailyRewardsInterface* dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->button.size(), kTable.size());
    std::vector<int> dealt;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(FaceDown(Card(dialog, i))) << i;
        EXPECT_EQ(Card(dialog, i)->entity()->name, std::to_string(i));
        // The deal is already stored before any card is pressed, which lets a later run show the
        // same amounts.
        dealt.push_back(Preferences::GetInt("coin" + std::to_string(i)));
    }
    std::vector<int> sorted = dealt;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, kTable) << "each amount on exactly one card";

    Press(dialog, 3);
    const int won = dealt[3];
    EXPECT_EQ(data->GetPlayerCoin(), 40 + won);
    // No frame passes between the press and this read, so the claim itself must write the save.
    EXPECT_NE(SaveFileText().find("\"player_coin\":" + std::to_string(40 + won)), std::string::npos);
    // This is the index of the card, not its amount. The next pick is one hour after the claim at
    // 09:00.
    EXPECT_EQ(Preferences::GetInt("LastReward"), 3);
    EXPECT_EQ(Preferences::GetString("Next_claim_Time"), "2026-03-10T10:00:00.0000000");
    // Gives the cards time to turn before their faces are checked.
    Seconds(1.5);
    EXPECT_EQ(Played("coinAdd"), 1u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(FaceUp(Card(dialog, i))) << "all cards turn face up: " << i;
        EXPECT_EQ(Card(dialog, i)->coinText->text, std::to_string(dealt[i]));
        EXPECT_EQ(Card(dialog, i)->isClaimed, i == 3);
    }
    EXPECT_EQ(Card(dialog, 3)->imgBackground->sprite->path, "Sprites/UI/daily_card_gray");
    EXPECT_EQ(Card(dialog, 0)->imgBackground->sprite->path, "Sprites/UI/daily_card_green");

    // Killed right after the claim: the next run has the coins and no second pick.
    Reopen();
    EXPECT_EQ(GameData::instance->GetPlayerCoin(), 40 + won);
    dialog = OpenDialog();
    Seconds(1.5);
    EXPECT_FALSE(DailyRewards::Instance()->availableReward);
    EXPECT_TRUE(FaceUp(Card(dialog, 3)));
    EXPECT_EQ(Card(dialog, 3)->coinText->text, std::to_string(won)) << "the cards keep their deal while waiting";
}

TEST_F(DailyRewardsTest, ASecondPressInTheWaitOnlyShakesTheCards) {
    DailyRewardsInterface* dialog = OpenDialog();
    Press(dialog, 0);
    const int coins = data->GetPlayerCoin();
    // Lets the reveal of the first claim finish before the second press.
    Seconds(1.5);
    Press(dialog, 1);
    EXPECT_EQ(data->GetPlayerCoin(), coins);
    // The index still names card 0, so the refused press on card 1 left the stored pick alone.
    EXPECT_EQ(Preferences::GetInt("LastReward"), 0);
    EXPECT_TRUE(Tweens::IsRunning(Card(dialog, 1)->entity())) << "the cards shake";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Card(dialog, 1)->entity()->localRotation, 0) << "and come back upright";
}

// After a claim at 09:00 the game is started again at another time; does it offer a pick?
TEST_F(DailyRewardsTest, ThePickReturnsAfterTheWaitWhateverTheClockDid) {
    struct Case {
        const char* what;
        double secondsAfterClaim;
        bool pickOffered;
        const char* nextClaimAfter;  // the stored next-pick time once the run has started
    };
    // A claim at 09:00 stores 10:00, and the clock must be past that: 3600 seconds later is still
    // too early, 3601 is enough. Missed days leave the stored time as it was. With the clock a day
    // back, 10:00 on the 10th would be 25 hours off, so the wait is cut to one hour from the new
    // time, 10:00 on the 9th.
    const Case cases[] = {
        {"half an hour later", 1800, false, "2026-03-10T10:00:00.0000000"},
        {"exactly the wait later", 3600, false, "2026-03-10T10:00:00.0000000"},
        {"a second past the wait", 3601, true, "2026-03-10T10:00:00.0000000"},
        {"the next day", 86400, true, "2026-03-10T10:00:00.0000000"},
        {"three days missed", 3 * 86400, true, "2026-03-10T10:00:00.0000000"},
        {"the clock moved back a day", -86400, false, "2026-03-09T10:00:00.0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the wait left by the previous case would block the first claim of the next
        // one.
        Preferences::DeleteAll();
        now = DateTime::FromParts(2026, 3, 10, 9, 0, 0);
        Reopen();
        data->SavePlayerCoin(0);
        Press(OpenDialog(), 2);
        const int afterFirst = data->GetPlayerCoin();
        now = DateTime::FromParts(2026, 3, 10, 9, 0, 0).AddSeconds(c.secondsAfterClaim);
        Reopen();
        DailyRewardsInterface* dialog = OpenDialog();
        EXPECT_EQ(DailyRewards::Instance()->availableReward, c.pickOffered);
        EXPECT_EQ(Preferences::GetString("Next_claim_Time"), c.nextClaimAfter);
        // Pressed whether or not a pick is offered, so the coins have to agree with
        // availableReward.
        Press(dialog, 4);
        const int second = GameData::instance->GetPlayerCoin() - afterFirst;
        // Every amount of the table is above zero, so a gain of zero can only mean that nothing
        // was paid.
        EXPECT_EQ(second > 0, c.pickOffered) << "won " << second;
        Press(dialog, 5);
        EXPECT_EQ(GameData::instance->GetPlayerCoin() - afterFirst, second) << "one pick per wait, never a streak";
    }
    EXPECT_TRUE(Logged("the clock moved back"));
}

TEST_F(DailyRewardsTest, TheMapButtonCountsDownAndShowsTheReadyMark) {
    Entity* button = CreateObject("DailyRewardsButton");
    CreateObject("Time", button)->AddComponent<UIText>();
    CreateObject("TimeOk", button)->AddComponent<UIImage>();
    auto* rewards = button->AddComponent<DailyRewards>();
    Frames(2);
    EXPECT_TRUE(Shown(button->FindChild("TimeOk"))) << "a first run may pick at once";
    EXPECT_FALSE(Shown(button->FindChild("Time")));

    DailyRewardsInterface* dialog = OpenDialog();
    Press(dialog, 1);
    Wait(1.0);
    EXPECT_TRUE(Shown(button->FindChild("Time")));
    EXPECT_FALSE(Shown(button->FindChild("TimeOk")));
    // One second after the claim, 3599 of the 3600 seconds are left.
    EXPECT_EQ(rewards->time->text, "00:59:59");
    EXPECT_FALSE(Card(dialog, 0)->isAvailable);

    // Three presses of the hour test button (20 minutes each) reach the next-pick time; the
    // ready mark comes as soon as the clock is past it, and the open dialog deals anew.
    for (int i = 0; i < 2; ++i) dialog->OnAdvanceHourClick();
    Wait(0.1);
    EXPECT_EQ(rewards->time->text, "00:19:59");
    // Three presses make exactly 3600 seconds, which alone would only reach the next-pick time;
    // the second and more already waited carries the clock past it.
    dialog->OnAdvanceHourClick();
    Frames(1);
    EXPECT_TRUE(Shown(button->FindChild("TimeOk")));
    EXPECT_FALSE(Shown(button->FindChild("Time")));
    // -1 stands for no card picked, so the new deal starts without a mark.
    EXPECT_EQ(Preferences::GetInt("LastReward"), -1);
    Seconds(1.5);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(FaceDown(Card(dialog, i))) << i;
}

TEST_F(DailyRewardsTest, BrokenPreferencesFallBackToASoundState) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*write)();
        bool pickOffered;
        const char* logPart;
        int marked;  // the card shown as picked while waiting (a missing index means card 0)
    };
    // A next-pick time that cannot be read offers a pick at once, while one too far ahead is cut
    // to a normal wait. 09:30 lies within one wait of the 09:00 clock and is kept, which leaves
    // the bad card index or amount as the only fault of its case.
    const Case cases[] = {
        {"unreadable next-pick time", [] { Preferences::SetString("Next_claim_Time", "next tuesday"); }, true,
         "is unreadable", -1},
        {"next-pick time of the wrong type", [] { Preferences::SetInt("Next_claim_Time", 5); }, true,
         "is not a date-time text", -1},
        {"next-pick time years ahead", [] { Preferences::SetString("Next_claim_Time", "2031-01-01T00:00:00.0000000+08:00"); },
         false, "the clock moved back", 0},
        {"picked card out of the table",
         [] {
             Preferences::SetString("Next_claim_Time", "2026-03-10T09:30:00.0000000");
             Preferences::SetInt("LastReward", 17);
         },
         false, "no card is marked", -1},
        {"dealt amount not in the table",
         [] {
             Preferences::SetString("Next_claim_Time", "2026-03-10T09:30:00.0000000");
             Preferences::SetInt("coin2", -400);
         },
         false, "holds no amount of the table", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preferences::DeleteAll();
        c.write();
        // The broken values must be stored before Reopen, since the new run is what has to cope
        // with them.
        Preferences::Save();
        // Cleared for each case, because "the clock moved back" or another message from an earlier
        // one could otherwise satisfy the check.
        log.clear();
        Reopen();
        DailyRewardsInterface* dialog = OpenDialog();
        EXPECT_EQ(DailyRewards::Instance()->availableReward, c.pickOffered);
        EXPECT_TRUE(Logged(c.logPart));
        if (!c.pickOffered) {
            // A marked value of -1 equals no index, so it demands that no card is shown as
            // claimed.
            for (int i = 0; i < 6; ++i) EXPECT_EQ(Card(dialog, i)->isClaimed, i == c.marked) << i;
        }
        const int before = GameData::instance->GetPlayerCoin();
        // Card 2 is the one whose stored amount is -400 in the last case; pressing it must not
        // take coins away.
        Press(dialog, 2);
        const int won = GameData::instance->GetPlayerCoin() - before;
        if (c.pickOffered) {
            EXPECT_TRUE(std::find(kTable.begin(), kTable.end(), won) != kTable.end()) << won;
        } else {
            EXPECT_EQ(won, 0);
        }
    }
}

TEST_F(DailyRewardsTest, ATableWithRepeatsOrZeroDealsItsUsableAmounts) {
    Entity* holder = CreateObject("DailyRewards");
    auto* rewards = holder->AddComponent<DailyRewards>();
    // 0 and -5 are no prizes and the second 20 repeats the first, which leaves 10, 20 and 30 on
    // three cards.
    rewards->rewardsCoin = {10, 0, 20, 20, -5, 30};
    // The table is set before the frame in which the component can start.
    Frames(1);
    DailyRewardsInterface* dialog = OpenDialog();
    ASSERT_EQ(dialog->button.size(), 3u) << "the deal ends instead of looking for a place for 0 for ever";
    std::vector<int> dealt = dialog->coinNumber;
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(Logged("is left out"));
}

TEST(DailyRewardsTimeText, RoundTripTextsReadBackAndBadOnesAreRefused) {
    // Seven decimals are the full precision of the text, so the fraction must come back digit for
    // digit.
    const DateTime t = DateTime::FromParts(2024, 5, 1, 14, 5, 9).AddSeconds(0.1234567);
    EXPECT_EQ(RewardTime::FormatRoundTrip(t), "2024-05-01T14:05:09.1234567");
    EXPECT_EQ(RewardTime::ParseRoundTrip("2024-05-01T14:05:09.1234567+08:00"), t) << "the offset is ignored";
    // The fraction may be missing altogether, but a point with no digits after it is refused
    // below.
    EXPECT_EQ(RewardTime::ParseRoundTrip("2024-05-01T14:05:09Z"), DateTime::FromParts(2024, 5, 1, 14, 5, 9));
    // Besides dates and hours that do not exist, the list holds near misses of the form: a blank
    // for the T, an offset of one digit and text after the end.
    for (const char* bad : {"", "2024-02-30T00:00:00", "2024-05-01 14:05:09", "2024-05-01T24:00:00", "0000-01-01T00:00:00",
                            "2024-05-01T14:05:09.", "2024-05-01T14:05:09+8", "2024-05-01T14:05:09junk"})
        EXPECT_FALSE(RewardTime::ParseRoundTrip(bad)) << bad;
    EXPECT_EQ(RewardTime::ParseTicks(std::to_string(t.ticks)), t);
    // The twenty nines do not fit into 64 bits. The last number does, yet is refused, so the range
    // of valid ticks ends before that of the integer type.
    for (const char* bad : {"", "-5", "12a", "99999999999999999999", "3155378976000000000"})
        EXPECT_FALSE(RewardTime::ParseTicks(bad)) << bad;
}
