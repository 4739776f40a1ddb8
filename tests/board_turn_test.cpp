// The turn on real boards built from tiny pictures, driven by the same touches a finger makes:
// swaps kept and swung back, the end of a turn (win, lose, the play-out of moves left), the
// target bar and its flying icons, the top bar, and the sounds of a big wave.
#include <algorithm>

#include "PlayFixture.h"
#include "bridge/utils/AdsCallPoints.h"
#include "match3/UITarget.h"
#include "match3/UITop.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "match3/UISettings.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

// Counts the calls instead of showing anything, so a test can ask how many ads a turn called for.
struct CountingAds : Korvane::Utils::AdsSink {
    int banners = 0, interstitials = 0;
    void ShowBanner() override { ++banners; }
    void ShowInterstitial() override { ++interstitials; }
};

class BoardTurn : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // These are the coins for one, two and three stars that the SaveLevelInfo test expects.
        configure->bonus1Star = 5;
        configure->bonus2Star = 10;
        configure->bonus3Star = 20;
        // The sink is a member of this fixture and is installed by address, so TearDown has to
        // take it out before the fixture goes away.
        Korvane::Utils::AdsCallPoints::Install(&ads);
        // A test that sets the scene up again per case gets this scene's openers, not the last one's.
        openers.clear();
        // The order matters: Play hands these openers to the board by index, from 0 for Target to
        // 6 for Great.
        for (const char* name : {"Target", "Completed", "Win", "Lose", "Amazing", "Excellent", "Great"})
            openers.push_back(Opener(std::string(name) + "Popup"));
    }
    void TearDown() override {
        // Taken out before the scene is torn down, so nothing that happens during the teardown is
        // counted.
        Korvane::Utils::AdsCallPoints::Install(nullptr);
        PlayTest::TearDown();
    }

    // Builds the picture as a play scene does and lets the target dialog come and go.
    Board* Play(const LevelPicture& picture, int moves) {
        // The number of moves is set after the picture is loaded and before the board is made, so
        // the board starts with the number the test asked for.
        LoadPicture(picture);
        loader->moves = moves;
        // All seven openers have to be in place before the first frame, because that frame already
        // opens the target dialog.
        NewBoard()->targetPopup = openers[0];
        board->completedPopup = openers[1];
        board->winPopup = openers[2];
        board->losePopup = openers[3];
        board->amazingPopup = openers[4];
        board->excellentPopup = openers[5];
        board->greatPopup = openers[6];
        Frames(1);
        EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP) << "the target dialog opens the level";
        // Long enough for the dialog to come and go. The tests rely on the board waiting for a
        // swap when Play returns.
        Seconds(2.05);
        EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
        return board;
    }

    CountingAds ads;
    std::vector<PopupOpener*> openers;
};

// No run anywhere, and none after swapping (0, 0) with its right or lower neighbour.
const std::vector<std::string> kStill = {"B G B O", "G B G O", "Y P Y P", "P Y P Y"};
// Swapping (0, 1) down lines up three blue cookies on the top row.
const std::vector<std::string> kThreeBlue = {"B G B O", "O B O G", "Y P Y P", "P Y P Y"};

}  // namespace

TEST_F(BoardTurn, RefusedSwapSwingsBackKeepsMovesAndUnlocks) {
    LevelPicture p;
    p.items = kStill;
    Play(p, 5);
    Item* dragged = PieceAt(0, 0);
    Item* partner = PieceAt(0, 1);
    // The last two arguments are a step in rows and columns, not a cell: (0, 0) plus (0, 1) is the
    // right neighbour. The top row becomes G B B O and columns 0 and 1 get no more than two alike,
    // so the swap has to be refused.
    SwapWith(0, 0, 0, 1);
    EXPECT_TRUE(board->lockSwap) << "the swap is under way";
    // Covers the way there and the way back. The checks below then ask for the same two pieces in
    // their old cells, not just for pieces of the same kind.
    Seconds(0.6);
    EXPECT_EQ(PieceAt(0, 0), dragged);
    EXPECT_EQ(PieceAt(0, 1), partner);
    EXPECT_EQ(board->moveLeft, 5);
    EXPECT_FALSE(board->lockSwap);
    EXPECT_FALSE(dragged->drag);
    EXPECT_EQ(dragged->entity()->position(), board->NodeLocalPosition(0, 0));
    EXPECT_EQ(Played("swap"), 1u);
    EXPECT_EQ(Played("swapBack"), 1u);
    EXPECT_TRUE(board->WaitingForTouch());
}

// A refused drag must leave no trace: the same piece, no lock, no move spent and no drag flag. The
// cases share one board, which works because none of them may change it.
TEST_F(BoardTurn, ShortDragsAndBlockedNeighboursDoNotSwap) {
    LevelPicture p;
    p.items = {"B G C1", "G B G", "Y P Y"};
    Play(p, 5);
    struct Case {
        const char* what;
        int i, j;
        Vector3 by;
    } cases[] = {
        {"a drag shorter than 0.1", 0, 0, {0.08f, 0, 0}},
        {"towards the grid edge", 0, 0, {-0.96f, 0, 0}},
        {"towards a chocolate", 0, 1, {0.96f, 0, 0}},
    };
    // The drags are 0.08 to the right, one cell to the left from column 0, and one cell to the
    // right from (0, 1), where the chocolate lies.
    for (const Case& c : cases) {
        Item* piece = PieceAt(c.i, c.j);
        Drag(c.i, c.j, c.by);
        Seconds(0.5);
        EXPECT_EQ(PieceAt(c.i, c.j), piece) << c.what;
        EXPECT_FALSE(board->lockSwap) << c.what;
        EXPECT_EQ(board->moveLeft, 5) << c.what;
        EXPECT_FALSE(piece->drag) << c.what;
    }
}

// A tap on a piece and then on a neighbour swaps them, as a drag would; a tap elsewhere moves the
// choice, and a second tap on the chosen piece takes it back. The chosen piece stands out.
TEST_F(BoardTurn, TapThenTapANeighbourSwaps) {
    struct Tap2 {
        int i, j;
    };
    struct Case {
        const char* what;
        std::vector<Tap2> taps;
        bool swapped;
        bool chosenAfter;  // a piece stands chosen once the taps are done
    } cases[] = {
        {"the upper piece, then the one below", {{0, 1}, {1, 1}}, true, false},
        {"the lower piece, then the one above", {{1, 1}, {0, 1}}, true, false},
        {"a piece, then one two cells away", {{0, 1}, {2, 3}}, false, true},
        {"a piece twice takes it back", {{0, 1}, {0, 1}}, false, false},
        {"taken back, then a neighbour is only chosen", {{0, 1}, {0, 1}, {1, 1}}, false, true},
    };
    // Each case sets up and tears down a scene of its own, so a piece chosen in one case cannot
    // meet the taps of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        LevelPicture p;
        p.items = kThreeBlue;
        Play(p, 5);
        // Read before the first tap, while no piece is enlarged; it is the measure for every piece
        // below.
        const Vector3 normal = PieceAt(0, 1)->entity()->localScale;
        for (size_t k = 0; k < c.taps.size(); ++k) {
            Tap(c.taps[k].i, c.taps[k].j);
            if (k == 0) {
                EXPECT_GT(PieceAt(c.taps[0].i, c.taps[0].j)->entity()->localScale.x, normal.x) << "the chosen piece";
            }
        }
        UntilTurnEnds();
        EXPECT_EQ(board->moveLeft, c.swapped ? 4 : 5);
        EXPECT_EQ(Played("swap"), c.swapped ? 1u : 0u);
        // tapSelected must be empty after a swap and after a choice taken back. It stays set when
        // the second tap only moved the choice, as from (0, 1) to (2, 3), which are not
        // neighbours.
        EXPECT_EQ(board->tapSelected.get() != nullptr, c.chosenAfter);
        int larger = 0;
        // Adds 1 for each piece shown larger than normal and skips empty entries. The margin of
        // 1e-3 keeps rounding in the scale from counting as a choice.
        for (const auto& piece : board->GetListItems()) larger += piece && piece->entity()->localScale.x > normal.x + 1e-3f;
        EXPECT_EQ(larger, c.chosenAfter ? 1 : 0) << "only the chosen piece stands out";
        TearDown();
    }
    // The last case has torn its scene down, and googletest will call TearDown once more, so that
    // call gets a scene to work on.
    SetUp();
}

// The swap puts the blue cookie of (1, 1) between the two of the top row. The test looks once in
// mid-turn and once when the board is back at rest.
TEST_F(BoardTurn, KeptSwapCostsAMoveAndTheCascadeEndsTheTurn) {
    LevelPicture p;
    p.items = kThreeBlue;
    p.target1 = "2,30,1";
    Play(p, 5);
    SwapWith(0, 1, 1, 0);
    // A quarter of a second in, the move is already spent but the cascade has not finished, so the
    // board must still be locked.
    Seconds(0.25);
    EXPECT_EQ(board->moveLeft, 4);
    EXPECT_TRUE(board->lockSwap);
    UntilTurnEnds();
    EXPECT_EQ(board->matching, 0);
    EXPECT_EQ(board->destroyingItems, 0);
    EXPECT_EQ(board->droppingItems, 0);
    EXPECT_EQ(board->flyingItems, 0);
    // Three cookies at 10 points or more give at least 30, and 30 - 3 leaves at most 27 blue to
    // collect. Both are bounds and not exact values because the pieces that drop in may form
    // further runs.
    EXPECT_GE(board->score, 30);
    EXPECT_LE(board->target1Left, 27);
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
}

// The swap uses up the last move and clears the three blue cookies the target asks for. Both ends
// of the level fall into one turn, and the win has to take precedence.
TEST_F(BoardTurn, LastMoveReachingTheTargetWinsAtOnce) {
    LevelPicture p;
    p.items = kThreeBlue;
    p.target1 = "2,3,1";
    Play(p, 1);
    SwapWith(0, 1, 1, 0);
    UntilTurnEnds();
    EXPECT_EQ(board->result, Board::LevelResult::WON);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_NE(Find("WinPopup(Clone)"), nullptr);
    EXPECT_EQ(Find("CompletedPopup(Clone)"), nullptr) << "no play-out without moves left";
    EXPECT_EQ(Played("UIPopupWin"), 1u);
    // The interstitial gets a little more time after the win dialog, and exactly one may be shown.
    Seconds(0.2);
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_EQ(data->GetLevelScore(1), board->score) << "the result is saved";
}

TEST_F(BoardTurn, MovesLeftArePlayedOutAsBreakersBeforeTheWin) {
    LevelPicture p;
    p.items = {"B G B O Y", "O B O G P", "Y P Y P G", "P Y P Y O", "G O G O Y"};
    p.target1 = "2,3,1";
    // One of the four moves goes into the swap that meets the target, so three are left to be
    // played out.
    Play(p, 4);
    SwapWith(0, 1, 1, 0);
    bool sawCompleted = false, sawPlayOut = false;
    int lowestMoves = 99;
    // The dialog and the play-out state come and go before the level ends, so they are looked for
    // after every frame. The bound of 3600 frames, a minute at 60 per second, stops the test if
    // the level never ends.
    for (int f = 0; f < 60 * 60 && board->result == Board::LevelResult::PLAYING; ++f) {
        Frames(1);
        sawCompleted |= Find("CompletedPopup(Clone)") != nullptr;
        sawPlayOut |= board->state == GAME_STATE::PRE_WIN_AUTO_PLAYING;
        lowestMoves = std::min(lowestMoves, board->moveLeft);
    }
    EXPECT_TRUE(sawCompleted);
    EXPECT_TRUE(sawPlayOut);
    EXPECT_EQ(board->result, Board::LevelResult::WON);
    EXPECT_EQ(board->moveLeft, 0) << "each move left became a breaker";
    EXPECT_TRUE(board->GetAllSpecialItems().empty()) << "every breaker went off";
    EXPECT_EQ(board->destroyingItems, 0);
    EXPECT_EQ(board->droppingItems, 0);
    EXPECT_NE(Find("WinPopup(Clone)"), nullptr);
}

// A tap during the play-out hurries it on: it ends much sooner, with the same score and stars, and
// the clock runs at its own pace again for the win dialog.
TEST_F(BoardTurn, ATapHurriesThePlayOutWithTheSameScore) {
    struct Run {
        int score = 0, star = 0, frames = 0;
    };
    // Plays a whole level in a scene of its own. Picture, target and moves are the same for the
    // plain and the hurried run; only the tap differs.
    auto playOut = [this](int moves, bool tap) {
        SetUp();
        LevelPicture p;
        p.items = {"B G B O Y", "O B O G P", "Y P Y P G", "P Y P Y O", "G O G O Y"};
        p.target1 = "2,3,1";
        Play(p, moves);
        SwapWith(0, 1, 1, 0);
        Run run;  // frames counted from the start of the play-out
        bool tapped = false, started = false;
        for (int f = 0; f < 60 * 120 && board->result == Board::LevelResult::PLAYING; ++f) {
            // Once set, started stays set, so every later pass of the loop adds 1 to the frames
            // even after the state has moved on.
            started |= board->state == GAME_STATE::PRE_WIN_AUTO_PLAYING;
            run.frames += started;
            // One tap in the middle of the screen, sent only after the play-out has begun. A frame
            // runs between press and release, so the two arrive as separate events.
            if (tap && !tapped && started) {
                Input::Queue({InputEvent::Type::PointerDown, Screen::width() / 2.0f, Screen::height() / 2.0f});
                Frames(1);
                Input::Queue({InputEvent::Type::PointerUp, Screen::width() / 2.0f, Screen::height() / 2.0f});
                tapped = true;
            }
            Frames(1);
        }
        EXPECT_EQ(board->result, Board::LevelResult::WON);
        // Hurrying speeds up the clock, and the scale must be back at 1 by the time the result is
        // known.
        EXPECT_EQ(Time::Scale(), 1.0) << "the win dialog runs at the normal pace";
        run.score = board->score;
        run.star = board->star;
        TearDown();
        return run;
    };
    // After the swap, 3 and 11 moves are left, so a short and a long play-out are both covered.
    for (const int moves : {4, 12}) {
        SCOPED_TRACE(std::to_string(moves) + " moves left");
        const Run plain = playOut(moves, false), hurried = playOut(moves, true);
        EXPECT_EQ(hurried.score, plain.score);
        EXPECT_EQ(hurried.star, plain.star);
        // The tap must save more than half of the frames; a play-out that is merely a little
        // faster fails.
        EXPECT_LT(hurried.frames, plain.frames / 2) << plain.frames << " frames of play-out without a tap";
    }
    // As in the tap test, this gives the closing TearDown a scene after the last run has taken its
    // own down.
    SetUp();
}

TEST_F(BoardTurn, NoMovesLeftWithATargetOpenLoses) {
    LevelPicture p;
    p.items = kThreeBlue;
    // The target asks for fifty blue cookies and the only swap lines up three, so the moves run
    // out with the target still open.
    p.target1 = "2,50,1";
    Play(p, 1);
    SwapWith(0, 1, 1, 0);
    UntilTurnEnds();
    EXPECT_EQ(board->result, Board::LevelResult::LOST);
    EXPECT_NE(Find("LosePopup(Clone)"), nullptr);
    EXPECT_EQ(Find("WinPopup(Clone)"), nullptr);
    EXPECT_EQ(Played("UIPopupLose"), 1u);
    EXPECT_EQ(data->GetLevelScore(1), 0) << "a lost level stores nothing";
}

TEST_F(BoardTurn, SaveLevelInfoGradesPaysAndOpensTheNextLevel) {
    LevelPicture p;
    p.items = kStill;
    Play(p, 5);
    // 99 and 100 lie on either side of the first star, so a score equal to the threshold earns it.
    // The coins are the bonuses set in SetUp.
    struct Case {
        int score, stars, coins;
    } cases[] = {{99, 0, 0}, {100, 1, 5}, {250, 2, 10}, {300, 3, 20}};
    for (const Case& c : cases) {
        // Coins and opened level are put back before each case, so the payment counts from 0 and
        // level 2 has to be opened anew. Note that the next level opens even with no star.
        data->SavePlayerCoin(0);
        data->SaveOpendedLevel(1);
        board->score = c.score;
        board->SaveLevelInfo();
        EXPECT_EQ(board->star, c.stars) << c.score;
        EXPECT_EQ(data->GetPlayerCoin(), c.coins) << c.score;
        EXPECT_EQ(data->GetOpendedLevel(), 2) << c.score;
    }
}

TEST_F(BoardTurn, EncouragementShowsOnceWhileOnScreen) {
    LevelPicture p;
    p.items = kStill;
    configure->encouragingPopup = 1;
    Play(p, 5);
    // Cheers on screen now, and how many times one came up.
    int shown = 0, mostAtOnce = 0;
    // Remembers whether a cheer was up in the previous frame, so a cheer that stays up for many
    // frames is counted once.
    bool wasUp = false;
    auto run = [&](double seconds) {
        // The added 0.5 rounds to the nearest frame, so a product that comes out just under a
        // whole number does not lose one.
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) {
            Frames(1);
            int open = 0;
            for (const char* name : {"AmazingPopup(Clone)", "ExcellentPopup(Clone)", "GreatPopup(Clone)"})
                for (Entity* o : AllObjects()) open += o->name == name && !o->destroyed() && o->activeInHierarchy();
            // A second cheer opened over the first would not raise shown, because the screen was
            // never empty in between. The highest number open at once reveals it.
            mostAtOnce = std::max(mostAtOnce, open);
            shown += open > 0 && !wasUp;
            wasUp = open > 0;
        }
    };
    // A cascade of three steps ends: it earns a cheer.
    auto cascadeEnds = [&] {
        // The count of steps is set by hand. The picture has no run, so the search finds nothing
        // and the cascade ends there.
        board->dropTime = 3;
        board->FindMatches();
    };
    cascadeEnds();
    run(0.5);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(board->showingInspiringPopup);
    // More cascades end while the cheer is up, then while it is closing: no second cheer.
    cascadeEnds();
    run(1.0);
    cascadeEnds();
    run(0.5);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(mostAtOnce, 1);
    // By now 2.5 seconds have passed since the first cheer was earned. The flag has to be down
    // again, or no later cascade could cheer.
    run(0.5);
    EXPECT_FALSE(board->showingInspiringPopup);
    // Once it is gone, the next cascade cheers again.
    cascadeEnds();
    run(0.5);
    EXPECT_EQ(shown, 2);
}

// ---- targets and the target bar ----------------------------------------------------------------

TEST_F(BoardTurn, PiecesCountForTheFirstOpenSlotOfTheirKind) {
    LevelPicture p;
    p.items = {"P P B", "* * *"};
    p.items = {"P P B", "B| R* G"};
    // The fields are kind, amount and, for cookies, colour: slot 1 wants one blue, slots 2 and 3
    // one purple each, and slot 4 five bombs.
    p.target1 = "2,1,1";
    p.target2 = "2,1,4";
    p.target3 = "2,1,4";
    p.target4 = "7,5";
    Play(p, 5);
    // Two open slots ask for purple, and only the first may count the piece: slot 2 goes from 1 to
    // 0 while slot 3 stays at 1.
    PieceAt(0, 0)->Destroy(false);  // purple: slot 2, not the blue slot 1
    RunUntilStill();
    EXPECT_EQ(board->target1Left, 1);
    EXPECT_EQ(board->target2Left, 0);
    EXPECT_EQ(board->target3Left, 1);
    PieceAt(0, 1)->Destroy(false);  // the second purple: slot 3 once slot 2 is done
    RunUntilStill();
    EXPECT_EQ(board->target3Left, 0);
    // CollectItem is called directly, so only the counting is tested here: the bomb takes slot 4
    // from 5 to 4, and the column breaker leaves it there.
    board->CollectItem(PieceAt(1, 1));  // a red bomb counts for the bomb slot whatever its colour
    EXPECT_EQ(board->target4Left, 4);
    board->CollectItem(PieceAt(1, 0));  // a column breaker is no bomb
    EXPECT_EQ(board->target4Left, 4);
}

TEST_F(BoardTurn, IconsFlyLongerWhileOthersAreInTheAir) {
    LevelPicture p;
    p.items = kStill;
    Play(p, 5);
    // Starts the given number of other flights, then times one more icon from the frame in which
    // flyingItems includes it until its object is gone. A flight that has not ended after 300
    // frames gives -1, which fails the comparison.
    auto flight = [&](int alreadyFlying) {
        for (int k = 0; k < alreadyFlying; ++k) board->StartRoutine(board->CollectItemAnim(CreateObject("Other"), 1));
        Frames(2);
        EXPECT_EQ(board->flyingItems, alreadyFlying);
        Entity* icon = CreateObject("Flying Cookie");
        board->StartRoutine(board->CollectItemAnim(icon, 1));
        // The handle lets the loop ask whether the icon still exists after the animation has
        // destroyed it.
        Handle<Entity> watched(icon);
        double started = -1;
        for (int f = 0; f < 300; ++f) {
            Frames(1);
            if (started < 0 && board->flyingItems == alreadyFlying + 1) started = Time::timeAsDouble();
            if (!watched || watched->destroyed()) return Time::timeAsDouble() - started;
        }
        return -1.0;
    };
    // Alone an icon takes 0.9 s, and with four others in the air 1.3 s, which is 0.1 s more for
    // each. The tolerance of 0.04 s is a little over two frames.
    EXPECT_NEAR(flight(0), 0.9, 0.04);
    // Lets the air clear, since the next call expects flyingItems to be exactly the four it starts
    // itself.
    Seconds(2);
    EXPECT_NEAR(flight(4), 1.3, 0.04);
}

TEST_F(BoardTurn, ScoreTargetIsMetOnceTheScoreReachesIt) {
    LevelPicture p;
    p.items = kStill;
    p.target1 = "1,50";
    Play(p, 5);
    EXPECT_EQ(board->target1Left, 50);
    EXPECT_FALSE(board->IsLevelCompleted());
    // The slot holds the points still missing, 50 - 49 = 1, and is brought up to date by
    // UpdateScoreTargets after the score changes. At 70 it stops at 0 and does not go to -20.
    board->score = 49;
    board->UpdateScoreTargets();
    EXPECT_EQ(board->target1Left, 1);
    board->score = 70;
    board->UpdateScoreTargets();
    EXPECT_EQ(board->target1Left, 0);
    EXPECT_TRUE(board->IsLevelCompleted());
}

// ---- the bars ------------------------------------------------------------------------------

class BoardTurnBars : public BoardTurn {
protected:
    void SetUp() override {
        BoardTurn::SetUp();
        // The labels and images are made before UITop is added and are never handed to it, so
        // their names and nesting have to be the ones it looks for.
        Entity* top = CreateObject("TopBar");
        for (const char* path : {"Level", "Score", "Moves"}) CreateObject(path, top)->AddComponent<UIText>();
        CreateObject("Count", top->FindChild("Moves"))->AddComponent<UIText>();
        Entity* bar = CreateObject("ProgressBar", top);
        for (const char* path : {"Fill", "Star1", "Star2", "Star3"}) CreateObject(path, bar)->AddComponent<UIImage>();
        CreateObject("Cake", top)->AddComponent<UIImage>();
        ui = top->AddComponent<UITop>();
        Entity* bar2 = CreateObject("TargetBar");
        // Four slots with the same three children each, also in place before UITarget is added.
        for (int n = 1; n <= 4; ++n) {
            Entity* slot = CreateObject("Slot" + std::to_string(n), bar2);
            CreateObject("Icon", slot)->AddComponent<UIImage>();
            CreateObject("Amount", slot)->AddComponent<UIText>();
            CreateObject("Tick", slot)->AddComponent<UIImage>();
        }
        targets = bar2->AddComponent<UITarget>();
    }
    UITop* ui = nullptr;
    UITarget* targets = nullptr;
};

TEST_F(BoardTurnBars, TopBarShowsLevelMovesAndStarBands) {
    LevelPicture p;
    p.items = kStill;
    Play(p, 7);
    EXPECT_EQ(ui->levelText->text, "关卡 1");
    EXPECT_EQ(ui->movesText->text, "7");
    EXPECT_NE(ui->cake->sprite, nullptr);
    const std::string cake1 = ui->cake->sprite->path;
    // A score equal to the first threshold already counts as reaching it: a third of the bar and
    // the first greeting.
    ui->UpdateProgressBar(100);  // exactly the first threshold
    EXPECT_FLOAT_EQ(ui->progress, 0.33f);
    EXPECT_TRUE(ui->greeting1);
    // One look just before half a second and one just after it pin down when the star changes its
    // sprite.
    Seconds(0.45);
    const auto* greyStar = ui->progressStar1->sprite.get();
    Seconds(0.1);
    EXPECT_NE(ui->progressStar1->sprite.get(), greyStar) << "the star turns gold after 0.5 s";
    EXPECT_NE(ui->cake->sprite->path, cake1);
    // From 100 to 350 the score skips the second band. The greeting for that band must not be made
    // up for; only the band reached is greeted.
    ui->UpdateProgressBar(350);  // a jump past the second band fires only the third
    EXPECT_FLOAT_EQ(ui->progress, 1.0f);
    EXPECT_FALSE(ui->greeting2);
    EXPECT_TRUE(ui->greeting3);
    Seconds(0.6);
    EXPECT_NEAR(ui->progess->fillAmount, 1.0f, 0.05f);
    // Nine steps down from 7 would give -2, but the display has to stop at 0.
    for (int k = 0; k < 9; ++k) ui->DecreaseMoves(false);
    EXPECT_EQ(ui->movesText->text, "0") << "never below zero";
    ui->Set5Moves();
    EXPECT_EQ(ui->movesText->text, "5");
}

TEST_F(BoardTurnBars, ScoreCounterCatchesUpAndTargetsTickOffOnArrival) {
    LevelPicture p;
    p.items = kStill;
    p.target1 = "2,2,1";
    p.target2 = "1,500";
    Play(p, 7);
    board->UITarget = targets;
    ui->UpdateScoreAmount(120);
    // Halfway through, the counter must be somewhere between 0 and 120, and after 0.55 s in all it
    // must show the full score.
    Seconds(0.25);
    int shown = std::stoi(ui->scoreText->text);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 120);
    Seconds(0.3);
    EXPECT_EQ(ui->scoreText->text, "120");
    EXPECT_EQ(targets->target1Amount->text, "2");
    EXPECT_EQ(targets->target2Amount->text, "500") << "a score slot shows the points still missing";
    // Each call takes one off the number shown. Two calls bring slot 1 from 2 to 0, which hides
    // the amount and shows the tick instead.
    targets->UpdateTargetAmount(1);
    targets->UpdateTargetAmount(1);
    EXPECT_FALSE(targets->target1Amount->entity()->activeSelf());
    EXPECT_TRUE(targets->target1Tick->entity()->activeSelf());
    EXPECT_FALSE(targets->target3->entity()->parent()->activeSelf()) << "an empty slot is hidden";
}

// ---- sounds of a wave -------------------------------------------------------------------------

TEST_F(BoardTurn, TwentyCookiesInOneFrameCrushOnce) {
    LevelPicture p;
    p.items = {"B G B G B", "G B G B G", "B G B G B", "G B G B G", "Y P Y P Y"};
    Play(p, 5);
    // Four rows of five make twenty pieces, all destroyed before the next frame runs, so they
    // share one sound.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j) PieceAt(i, j)->Destroy(false);
    Frames(1);
    EXPECT_EQ(Played("cookieCrush"), 1u);
    // After 0.35 s a new crush may be heard again. The piece comes from the bottom row, which the
    // wave left untouched.
    Frames(21);  // 0.35 s
    PieceAt(4, 0)->Destroy(false);
    Frames(1);
    EXPECT_EQ(Played("cookieCrush"), 2u);
}

// ---- special pairs through a real swap ----------------------------------------------------------

TEST_F(BoardTurn, TwoBreakersSwappedWithoutARunAreKeptAndCostAMove) {
    LevelPicture p;
    // After the swap the top row has only two blue pieces side by side and no column has three
    // alike. So only the rule for a pair of breakers can keep this swap.
    p.items = {"B- G| B O", "G B G O", "Y P Y P", "P Y P Y"};
    Play(p, 5);
    SwapWith(0, 0, 0, 1);
    UntilTurnEnds();
    EXPECT_EQ(board->moveLeft, 4);
    EXPECT_GT(board->score, 0) << "the pair went off";
    EXPECT_FALSE(board->lockSwap);
    EXPECT_EQ(board->matching, 0);
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
}

TEST_F(BoardTurn, RainbowSwappedWithAMarshmallowIsAPlainSwap) {
    LevelPicture p;
    p.items = {"@ M B O", "G B G O", "Y P Y P", "P Y P Y"};
    Play(p, 5);
    Item* rainbow = PieceAt(0, 0);
    SwapWith(0, 0, 0, 1);
    Seconds(0.6);
    // A marshmallow has no colour for the rainbow to clear, and the swap makes no run. It
    // therefore goes the way of any refused swap and costs nothing.
    EXPECT_EQ(PieceAt(0, 0), rainbow) << "no run: it swings back";
    EXPECT_EQ(board->moveLeft, 5);
}

TEST_F(BoardTurn, RainbowSwappedWithACookieClearsItsColourAndEndsTheTurn) {
    LevelPicture p;
    // The four red cookies lie apart, no two of them side by side, so it takes the rainbow to
    // clear them all.
    p.items = {"@ R B O", "G B R O", "R P Y P", "P Y P R"};
    p.cookies = "1,1,1,1,0,1";  // refills bring no red
    Play(p, 5);
    SwapWith(0, 0, 0, 1);
    UntilTurnEnds();
    EXPECT_EQ(board->moveLeft, 4);
    // Every cell is checked, since one red piece left anywhere means the rainbow missed it. Empty
    // cells are passed over.
    for (auto& n : board->nodes)
        if (Item* piece = n->item.get()) {
            EXPECT_NE(piece->color, 5) << n->i << "," << n->j;
        }
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_FALSE(board->lockSwap);
}

// ---- the settings dialog ----------------------------------------------------------------------

TEST_F(BoardTurn, SettingsOpenOnlyBetweenTurnsAndHoldTheBoard) {
    LevelPicture p;
    p.items = kStill;
    Play(p, 5);
    Entity* button = CreateObject("Settings");
    auto* opener = button->AddComponent<PopupOpener>();
    opener->popupPrefab = "Prefabs/PlayScene/Popups/SettingsPopup";
    auto* settings = button->AddComponent<UISettings>();
    Frames(1);
    // Lock and state are set by hand to look like a running play-out, and both are put back before
    // the second click.
    board->lockSwap = true;
    board->state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    settings->SettingsClick();
    Frames(1);
    EXPECT_EQ(Find("SettingsPopup(Clone)"), nullptr) << "not while the board is busy";
    board->lockSwap = false;
    board->state = GAME_STATE::WAITING_USER_SWAP;
    settings->SettingsClick();
    Frames(1);
    Entity* dialog = Find("SettingsPopup(Clone)");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_FALSE(board->WaitingForTouch());
    // Closing has to hand the board back at once: the state is checked without another frame.
    dialog->GetComponent<UISettingsPopup>()->CloseButtonClick();
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
}

// ---- the tutorial's scripted swaps ------------------------------------------------------------

TEST(BoardTurnLessonSwaps, OnlyTheShownSwapPassesDuringAScriptedStep) {
    // Cells are numbered row by row, seven to a row: 17 lies right below 10. Moving 10 down and 17
    // up is thus the same swap seen from either end, and both pass. In the last row of cases the
    // moves would even leave the grid, yet they pass because no swap is prescribed for that step.
    struct Case {
        int level, step;
        SWAP_DIRECTION direction;
        int cell;
        bool accepted;
    } cases[] = {
        {2, 1, SWAP_DIRECTION::BOTTOM, 10, true},  {2, 1, SWAP_DIRECTION::TOP, 17, true},
        {2, 1, SWAP_DIRECTION::TOP, 10, false},    {2, 1, SWAP_DIRECTION::BOTTOM, 17, false},
        {2, 1, SWAP_DIRECTION::RIGHT, 10, false},  {2, 1, SWAP_DIRECTION::BOTTOM, 11, false},
        {1, 2, SWAP_DIRECTION::BOTTOM, 5, true},   {3, 4, SWAP_DIRECTION::TOP, 34, true},
        {4, 1, SWAP_DIRECTION::RIGHT, 36, true},   {4, 1, SWAP_DIRECTION::LEFT, 37, true},
        {4, 1, SWAP_DIRECTION::LEFT, 36, false},   {6, 1, SWAP_DIRECTION::LEFT, 46, true},
        {2, 3, SWAP_DIRECTION::LEFT, 0, true},     {7, 1, SWAP_DIRECTION::TOP, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Item::HelpSwapAccepted(c.level, c.step, c.direction, c.cell), c.accepted)
            << "level " << c.level << " step " << c.step << " cell " << c.cell;
}

TEST_F(BoardTurn, PlayOutTakesOnlyThePlainCookiesThereAre) {
    LevelPicture p;
    // Plain cookies are the blue and green of the top row and the red of the bottom row. The
    // marshmallows, the chocolates and the column breaker must not be picked.
    p.items = {"B M G", "C2 B| C2", "M R M"};
    Play(p, 5);
    std::vector<Handle<Item>> picked = board->GetRandomItems(5);
    ASSERT_EQ(picked.size(), 3u) << "three plain cookies, five moves";
    // Compares each pick with all later ones, so a cookie picked twice, which would waste a move,
    // is found.
    for (size_t a = 0; a < picked.size(); ++a) {
        EXPECT_TRUE(picked[a]->IsCookie());
        for (size_t b = a + 1; b < picked.size(); ++b) EXPECT_NE(picked[a].get(), picked[b].get());
    }
    // With more cookies than moves the request is the limit: two asked for, two picked out of
    // three.
    EXPECT_EQ(board->GetRandomItems(2).size(), 2u);
}
