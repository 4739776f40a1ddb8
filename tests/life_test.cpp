// Lives: the countdown on the map, the catch-up of time away, a clock turned back, bad stored values.
#include <gtest/gtest.h>

#include "MapFixture.h"

using Lives = MapTest;

using namespace engine;

namespace {
// maxLife 5 and one life every 30 minutes, as the cases below count.
void Tune(Configure& c, int hours = 0) {
    c.maxLife = 5;
    c.lifeRecoveryHour = hours;
    c.lifeRecoveryMinute = hours ? 0 : 30;
    c.lifeRecoverySecond = 0;
}
}  // namespace

TEST_F(Lives, TimeAwayIsCaughtUpAfterARestart) {
    struct Case {
        double away;
        int lives;
        float timer;
        const char* shown;
    };
    // 3 lives and 600 s to the next one when the game closed.
    const Case cases[] = {
        {700, 4, 1700, "28:19"},   // one life, and the next countdown shortened by the time past it
        {1900, 4, 500, "08:19"},   // a whole life time and more
        {4000, 5, 0, "5/5"},       // more than every missing life takes
        {0, 3, 600, "09:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        SetUp();
        Tune(*configure);
        OpenMap();  // the first start writes the store
        configure->life = 3;
        configure->timer = 600;
        Preferences::SetInt(Configure::stringLife, 3);
        Preferences::SetFloat(Configure::stringTimer, 600);
        Preferences::SetString(Configure::exit_date_time, DateText::Format(now));
        Restart();
        Tune(*configure);
        now = now.AddSeconds(c.away);
        OpenMap();
        EXPECT_EQ(configure->life, c.lives);
        EXPECT_NEAR(configure->timer, c.timer, 0.1f);
        EXPECT_EQ(Text("LifeBar/Timer"), c.shown) << "(two frames of the map have passed)";
        EXPECT_EQ(Text("LifeBar/Heart/Count"), std::to_string(c.lives));
        now = DateTime::FromParts(2026, 12, 24, 9, 0, 0);
        TearDown();
    }
    SetUp();
}

TEST_F(Lives, CountdownShowsHoursOnlyWhenALifeTakesAnHour) {
    for (int hours : {0, 1}) {
        SetUp();
        Tune(*configure, hours);
        OpenMap();
        Life::Running()->ReduceLife(1);
        configure->timer = 29 * 60 + 59.5f;
        Frames(1);
        EXPECT_EQ(Text("LifeBar/Timer"), hours ? "00:29:59" : "29:59");
        TearDown();
    }
    SetUp();
}

TEST_F(Lives, ALifeSpentComesBackOnTheMapAndIsSaved) {
    Tune(*configure);
    configure->lifeRecoveryMinute = 0;
    configure->lifeRecoverySecond = 20;
    OpenMap();
    Life::Running()->ReduceLife(1);
    EXPECT_EQ(configure->life, 4);
    Seconds(10);
    EXPECT_EQ(configure->life, 4);
    EXPECT_EQ(Text("LifeBar/Timer"), "00:10");
    Seconds(10.5);
    EXPECT_EQ(configure->life, 5) << "given back after one recovery time on the map";
    EXPECT_EQ(Text("LifeBar/Timer"), "5/5");
    EXPECT_EQ(Preferences::GetInt(Configure::stringLife), 5);
}

TEST_F(Lives, ClockTurnedBackNeitherGivesLivesNorPushesThemAway) {
    Tune(*configure);
    OpenMap();
    Preferences::SetInt(Configure::stringLife, 3);
    Preferences::SetFloat(Configure::stringTimer, 600);
    Preferences::SetString(Configure::exit_date_time, DateText::Format(now));
    const DateTime saved = now;
    Restart();
    Tune(*configure);
    now = saved.AddSeconds(-86400);  // a day back
    OpenMap();
    EXPECT_EQ(configure->life, 3);
    EXPECT_NEAR(configure->timer, 600, 1) << "the countdown keeps what it had, not a day more";
    Seconds(5);
    EXPECT_NEAR(configure->timer, 595, 1) << "and it keeps running";

    // Closed while the clock is behind, opened again a little later: the stored moment followed
    // the clock back, so the time since then counts and nothing stays locked.
    Configure::instance->SaveLifeInfo();
    EXPECT_EQ(Preferences::GetString(Configure::exit_date_time), DateText::Format(now))
        << "the stored moment is never after the clock";
    Restart();
    Tune(*configure);
    now = now.AddSeconds(100);
    OpenMap();
    EXPECT_EQ(configure->life, 3);
    EXPECT_NEAR(configure->timer, 495, 1);
}

TEST_F(Lives, BadStoredLifeStateTakesDefaults) {
    struct Case {
        const char* what;
        std::function<void()> store;
        int lives;
        float timer;
    };
    const Case cases[] = {
        {"lives stored as text", [] { Preferences::SetString(Configure::stringLife, "three"); }, 5, 0},
        {"more lives than the most", [] { Preferences::SetInt(Configure::stringLife, 99); }, 5, 0},
        {"negative lives",
         [] {
             Preferences::SetInt(Configure::stringLife, -4);
             Preferences::SetFloat(Configure::stringTimer, 100);
         },
         0, 100},
        {"a timer longer than a life takes",
         [] {
             Preferences::SetInt(Configure::stringLife, 2);
             Preferences::SetFloat(Configure::stringTimer, 1e9f);
         },
         2, 1800},
        {"a timer stored as text",
         [] {
             Preferences::SetInt(Configure::stringLife, 2);
             Preferences::SetString(Configure::stringTimer, "soon");
         },
         2, 1800},
        {"a time that is not a time",
         [] {
             Preferences::SetInt(Configure::stringLife, 2);
             Preferences::SetFloat(Configure::stringTimer, 100);
             Preferences::SetString(Configure::exit_date_time, "yesterday-ish");
         },
         2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Tune(*configure);
        Preferences::SetString(Configure::exit_date_time, DateText::Format(now));
        c.store();
        OpenMap();
        EXPECT_EQ(configure->life, c.lives);
        EXPECT_NEAR(configure->timer, c.timer, 1) << "(full lives keep no countdown; a fresh one is 1800 s)";
        TearDown();
    }
    SetUp();
}

TEST(LivesDateText, WritesAndReadsTheGameCulture) {
    const DateTime t = DateTime::FromParts(2026, 3, 7, 9, 5, 2);
    EXPECT_EQ(DateText::Format(t), "2026/3/7 9:05:02");
    EXPECT_EQ(DateText::Parse("2026/3/7 9:05:02"), t);
    EXPECT_EQ(DateText::Zero(), "0001/1/1 0:00:00");
    EXPECT_EQ(DateTime::FromParts(1, 1, 1).ticks, 0) << "ticks count from the first day of year 1";
    for (const char* bad : {"", "2026/13/1 0:00:00", "2025/2/29 0:00:00", "2026/3/7", "2026/3/7 9:05:02 x", "garbage"})
        EXPECT_FALSE(DateText::Parse(bad).has_value()) << bad;
}

TEST_F(Lives, PauseSavesTheLivesAndResumeCatchesUpTheTimeAway) {
    // Before anything read the life state (a level opened straight from the command line) nothing is
    // written: the unread zero lives would overwrite the player's.
    configure->life = 0;
    configure->SaveLifeInfo();
    EXPECT_FALSE(Preferences::HasKey(Configure::stringLife));

    Tune(*configure);
    OpenMap();
    Life::Running()->ReduceLife(1);
    Seconds(1);
    Input::Queue({InputEvent::Type::Pause});
    Frames(1);
    EXPECT_EQ(Preferences::GetInt(Configure::stringLife), 4);
    EXPECT_EQ(Preferences::GetString(Configure::exit_date_time), DateText::Format(now));
    now = now.AddSeconds(1900);  // in the background longer than the missing life takes
    Input::Queue({InputEvent::Type::Resume});
    Frames(2);
    EXPECT_EQ(configure->life, 5);
    EXPECT_EQ(Text("LifeBar/Timer"), "5/5");
}
