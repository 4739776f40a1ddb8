// A prize is written in two files: the mark that it was taken in the preferences, the coins or
// boosters in the save file. A stop between the two writes must neither lose nor double it.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "meta/PrizeJournal.h"

using PrizeJournalTest = MapTest;

using namespace engine;

namespace {
// The journal as a stopped run leaves it: the stocks before and after the prize, in the order
// coins, opened level, then the eight boosters.
std::string Journal(const GameData& d, int coinsAfter) {
    const std::vector<int> before = {d.playerCoin,    d.openedLevel,    d.singleBreaker,  d.rowBreaker,
                                     d.columnBreaker, d.rainbowBreaker, d.ovenBreaker,    d.beginFiveMoves,
                                     d.beginRainbow,  d.beginBombBreaker};
    std::vector<int> after = before;
    after[0] = coinsAfter;
    return Json{{"before", before}, {"after", after}}.dump();
}
}  // namespace

TEST_F(PrizeJournalTest, APrizeStoppedBetweenItsTwoWritesIsBookedOnceAtTheNextStart) {
    struct Case {
        const char* what;
        std::string journal;  // empty: written from the data before the prize
        bool saveWritten;     // the save file already holds the prize
        int coins;            // the balance after the next start
    };
    const Case cases[] = {
        {"stopped before the save file was written", "", false, 300},
        {"stopped after it, before the journal went", "", true, 300},
        {"a damaged journal", "{\"before\":[1,2]}", false, 100},
        {"not JSON", "]]", false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        data->SavePlayerCoin(100);
        Preferences::SetInt("LastReward", 2);
        Preferences::SetString(PrizeJournal::kPreferenceKey, c.journal.empty() ? Journal(*data, 300) : c.journal);
        Preferences::Save();
        if (c.saveWritten) data->SavePlayerCoin(300);
        Restart();
        ASSERT_EQ(data->GetPlayerCoin(), c.saveWritten ? 300 : 100) << "as the stop left the save file";
        OpenMap();
        EXPECT_EQ(data->GetPlayerCoin(), c.coins);
        EXPECT_FALSE(Preferences::HasKey(PrizeJournal::kPreferenceKey)) << "settled once";
        Restart();
        EXPECT_EQ(data->GetPlayerCoin(), c.coins) << "and on disk";
        TearDown();
    }
}

TEST_F(PrizeJournalTest, APrizeBookedInFullLeavesNoJournal) {
    data->SavePlayerCoin(100);
    bool marked = false;
    ASSERT_TRUE(PrizeJournal::Book([](GameData& d) { d.singleBreaker += 3; d.playerCoin += 50; },
                                   [&] { marked = true; }));
    EXPECT_TRUE(marked);
    EXPECT_FALSE(Preferences::HasKey(PrizeJournal::kPreferenceKey));
    Restart();
    EXPECT_EQ(data->GetPlayerCoin(), 150);
    EXPECT_EQ(data->GetSingleBreaker(), 3);
}
