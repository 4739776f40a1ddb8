// Destruction and the obstacles: cages, waffles, marshmallow, chocolate, rock candy, collectibles.
#include "BoardFixture.h"
#include "match3/Cage.h"
#include "match3/Waffle.h"

using BoardDestroy = BoardTest;

namespace {
// Runs whole frames for about `seconds` of game time.
int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
}  // namespace

// A cage takes the hit in place of the piece under it. The hit still sets destroying, which here
// marks a grace period of kDestroyTime rather than a removal, so destroyingItems must stay at 0. A
// later hit, once that flag has cleared, destroys the cookie in the ordinary way.
TEST_F(BoardDestroy, CagedCookieAbsorbsTheHitAndIsImmuneForAMoment) {
    LevelPicture p;
    p.items = {"B G"};
    p.cages = {"1 0"};
    p.target1 = "9,1";
    Build(p);
    Item* caged = PieceAt(0, 0);
    caged->Destroy(false);  // what a blast does to every piece it covers
    EXPECT_FALSE(At(0, 0)->cage);
    EXPECT_TRUE(caged->destroying);
    EXPECT_EQ(board->destroyingItems, 0);
    EXPECT_EQ(board->target1Left, 0);  // the cage counted
    // Half the grace period passes here, so the next hit lands while destroying is still set. It
    // must neither count as a destruction nor start the shrink, which is why the scale is checked
    // as well.
    Frames(FramesFor(kDestroyTime / 2));
    caged->Destroy(false);  // a second hit inside the grace period
    Frames(2);
    EXPECT_EQ(PieceAt(0, 0), caged);
    EXPECT_EQ(board->destroyingItems, 0);
    EXPECT_EQ(caged->entity()->localScale, engine::Vector3::One());
    // Half a period, two frames and now a full period have gone by, which is past the end of the
    // grace time counted from the first hit.
    Frames(FramesFor(kDestroyTime));
    EXPECT_FALSE(caged->destroying);
    EXPECT_TRUE(caged->Movable());
    // The handle turns false once the piece is gone, so it can be tested after the removal, when
    // the raw pointer must no longer be used.
    engine::Handle<Item> later(caged);
    caged->Destroy(false);
    EXPECT_EQ(board->destroyingItems, 1);
    RunUntilStill();
    EXPECT_FALSE(later);
    EXPECT_EQ(PieceAt(0, 0), nullptr);
    EXPECT_EQ(board->score, 0);  // dropTime is 0 outside a turn
}

// Each case destroys one source piece and then looks at the cells around it. The source has to be
// a cookie or a breaker to hurt its four side neighbours, and rock candy also needs a matching
// colour: B breaks K1 but leaves K2.
TEST_F(BoardDestroy, NeighbourObstaclesTakeDamageFromCookiesOnly) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        int si, sj;                          // the piece destroyed
        std::vector<std::pair<int, int>> gone;  // cells emptied besides the source
        std::vector<std::pair<int, int>> kept;  // obstacles left standing
    } cases[] = {
        {"rock candy of its own colour breaks, another colour does not", {"K1 B K2"}, 0, 1, {{0, 0}}, {{0, 2}}},
        {"two adjacent marshmallows: only the one touching", {"B M M"}, 0, 0, {{0, 1}}, {{0, 2}}},
        {"all four sides", {". M .", "M R M", ". M ."}, 1, 1, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}, {}},
        {"diagonals are spared", {"M . M", ". B .", "M . M"}, 1, 1, {}, {{0, 0}, {0, 2}, {2, 0}, {2, 2}}},
        {"an obstacle does not hurt obstacles", {"M M K1"}, 0, 1, {}, {{0, 0}, {0, 2}}},
        {"a gingerbread man does not either", {"M g1 K1"}, 0, 1, {}, {{0, 0}, {0, 2}}},
        {"a breaker does", {"M B* M"}, 0, 1, {{0, 0}, {0, 2}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has been set up once before the body runs, so each pass resets the engine
        // and calls SetUp again to get a fresh board with its counters at zero.
        engine::Engine::ResetForTest();
        SetUp();
        LevelPicture p;
        p.items = c.items;
        Build(p);
        PieceAt(c.si, c.sj)->Destroy(false);
        RunUntilStill();
        EXPECT_EQ(PieceAt(c.si, c.sj), nullptr);
        for (auto [i, j] : c.gone) EXPECT_EQ(PieceAt(i, j), nullptr) << i << "," << j;
        for (auto [i, j] : c.kept) EXPECT_NE(PieceAt(i, j), nullptr) << i << "," << j;
        EXPECT_EQ(board->destroyingItems, 0);
    }
}

// Damage to neighbours must depend on what the cells hold at the time of the hit, not on a note
// taken while the board was built.
TEST_F(BoardDestroy, AnObstacleMadeAfterTheBoardWasBuiltIsHurtToo) {
    // A board built without obstacles that is given one later, through its cells' factory.
    for (ITEM_TYPE obstacle : {ITEM_TYPE::MARSHMALLOW, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::ROCK_CANDY_1}) {
        SCOPED_TRACE(ToInt(obstacle));
        engine::Engine::ResetForTest();
        SetUp();
        LevelPicture p;
        p.items = {"B ."};
        Build(p);
        ASSERT_NE(At(0, 1)->GenerateItem(obstacle), nullptr);
        PieceAt(0, 0)->Destroy(false);
        RunUntilStill();
        EXPECT_EQ(PieceAt(0, 1), nullptr);
        EXPECT_EQ(board->destroyingItems, 0);
    }
}

// The digit in the token is the number of layers. C4 turns into the three, two and one layer kinds
// and then leaves the cell empty, so it takes four separate hits.
TEST_F(BoardDestroy, ChocolateLosesOneLayerPerHitAndEachCounts) {
    for (const char* token : {"C4", "C6"}) {
        SCOPED_TRACE(token);
        engine::Engine::ResetForTest();
        SetUp();
        LevelPicture p;
        p.items = {std::string(token) + " B"};
        p.target1 = "12,10";
        Build(p);
        // The score is multiplied by dropTime, which is 0 outside a turn, so it has to be set for
        // the layers to score. With 1, C4 gives 4 * 10 = 40 and C6 gives 60.
        board->dropTime = 1;
        int layers = token[1] - '0';
        for (int hit = 1; hit <= layers; ++hit) {
            PieceAt(0, 0)->Destroy(false);
            RunUntilStill();
            // The layer kinds are consecutive enum values. For C4 after hit 1 the offset is 4 - 1
            // - 1 = 2 above the one layer kind, which is three layers.
            ITEM_TYPE left = hit < layers ? ToItemType(ToInt(ITEM_TYPE::CHOCOLATE_1_LAYER) + layers - hit - 1) : ITEM_TYPE::NONE;
            EXPECT_EQ(KindAt(0, 0), left) << "after hit " << hit;
        }
        EXPECT_EQ(board->score, layers * 10);
        EXPECT_EQ(board->target1Left, 10 - layers);
    }
}

TEST_F(BoardDestroy, NeighbourWaveTakesOneLayerOffAChocolate) {
    LevelPicture p;
    p.items = {"B C3 B", ". B ."};
    Build(p);
    // Three cookies around it go in one wave: the chocolate is already being destroyed for two of them.
    for (auto [i, j] : {std::pair{0, 0}, {0, 2}, {1, 1}}) PieceAt(i, j)->Destroy(false);
    // Three neighbours go at once, yet C3 must end at two layers and not at none: hits that arrive
    // while a layer is already breaking are dropped.
    RunUntilStill();
    EXPECT_EQ(KindAt(0, 1), ITEM_TYPE::CHOCOLATE_2_LAYER);
}

TEST_F(BoardDestroy, WafflesWearDownUnderCookiesOnly) {
    LevelPicture p;
    p.items = {"B M C1 g1 L1 K1 Y*"};
    p.waffles = {"3 2 2 2 2 2 1"};
    p.target1 = "4,10";
    Build(p);
    board->dropTime = 1;
    // Destroy(true) is used along the whole row because the collectible L1 ignores Destroy(false).
    // The waffles under the cookie and the breaker each lose one level, 3 to 2 and 1 to none,
    // which takes the target from 10 to 8. The five pieces between them leave their waffles at 2.
    for (int j = 0; j < 7; ++j) PieceAt(0, j)->Destroy(true);
    RunUntilStill();
    EXPECT_EQ(At(0, 0)->waffle->type, WAFFLE_TYPE::WAFFLE_2);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(At(0, j)->waffle->type, WAFFLE_TYPE::WAFFLE_2) << "column " << j;
    EXPECT_FALSE(At(0, 6)->waffle);  // the last level goes
    EXPECT_EQ(board->target1Left, 8);
}

// The argument of Destroy tells a forced removal, as at an exit, from an ordinary hit. An ordinary
// hit must leave a collectible unmarked, or it would be stuck with destroying set.
TEST_F(BoardDestroy, CollectiblesLeaveOnlyThroughTheirExit) {
    LevelPicture p;
    p.items = {"L3 B"};
    Build(p);
    Item* collectible = PieceAt(0, 0);
    collectible->Destroy(false);
    PieceAt(0, 1)->Destroy(false);  // a neighbour going does not touch it either
    RunUntilStill();
    EXPECT_EQ(PieceAt(0, 0), collectible);
    EXPECT_FALSE(collectible->destroying);
    collectible->Destroy(true);
    RunUntilStill();
    EXPECT_EQ(PieceAt(0, 0), nullptr);
}

TEST_F(BoardDestroy, ReplacementAndEffectsOnCompletion) {
    LevelPicture p;
    p.items = {"B R- G*"};
    Build(p);
    board->dropTime = 3;
    Item* marked = PieceAt(0, 0);
    // A piece with next set is replaced in its own cell when its destruction completes, so the
    // cell ends up holding the bomb breaker instead of being empty.
    marked->next = ITEM_TYPE::COOKIE_1_BOMB_BREAKER;
    PieceAt(0, 1)->effect = BREAKER_EFFECT::NONE;
    for (int j = 0; j < 3; ++j) PieceAt(0, j)->Destroy(false);
    // Each piece already has destroying set, so this second pass must add nothing to
    // destroyingItems or to the score. Three pieces at cascade step 3 give 3 * 3 * 10 = 90;
    // counting twice would give 180.
    for (int j = 0; j < 3; ++j) PieceAt(0, j)->Destroy(false);  // overlapping waves: ignored
    EXPECT_EQ(board->destroyingItems, 3);
    RunUntilStill();
    EXPECT_EQ(KindAt(0, 0), ITEM_TYPE::COOKIE_1_BOMB_BREAKER);
    EXPECT_NEAR(PieceAt(0, 0)->entity()->position().x, board->NodeLocalPosition(0, 0).x, 1e-4);
    EXPECT_EQ(PieceAt(0, 1), nullptr);
    EXPECT_EQ(board->score, 3 * 3 * 10);  // each piece once, times the cascade step
}

TEST_F(BoardDestroy, PreWinPlayOutSparesObstaclesAndScoresMore) {
    LevelPicture p;
    p.items = {"M B K1"};
    Build(p);
    // In this state a cookie scores 50 at step 1, not 10, and its neighbours are spared. Both
    // would otherwise break, since K1 has the colour of B.
    board->state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    board->dropTime = 1;
    PieceAt(0, 1)->Destroy(false);
    RunUntilStill();
    EXPECT_EQ(KindAt(0, 0), ITEM_TYPE::MARSHMALLOW);
    EXPECT_EQ(KindAt(0, 2), ITEM_TYPE::ROCK_CANDY_1);
    EXPECT_EQ(board->score, 50);
}

TEST_F(BoardDestroy, ShrinkStartsAfterTheWholeWaveIsMarked) {
    LevelPicture p;
    p.items = {"B M"};
    Build(p);
    Item* cookie = PieceAt(0, 0);
    cookie->Destroy(false);
    // Nothing of the start work has run yet: the marshmallow is still whole.
    EXPECT_FALSE(PieceAt(0, 1)->destroying);
    // One frame is enough for the deferred start work to run. It is there that the cookie hurts
    // its neighbour, so the marshmallow joins the count and destroyingItems becomes 2.
    Frames(1);
    EXPECT_TRUE(PieceAt(0, 1)->destroying);
    EXPECT_EQ(board->destroyingItems, 2);
    RunUntilStill();
    EXPECT_EQ(board->destroyingItems, 0);
}

#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "ui/AudioManager.h"

// The expected clips are compared as an ordered list, so a missing, extra or swapped sound fails
// the case. A cookie with a replacement plays its crush first and the sound of the new piece
// second; nextSound set to false silences just the second.
TEST_F(BoardDestroy, EachKindSoundsAsItGoes) {
    struct Case {
        const char* what;
        const char* token;
        ITEM_TYPE next;
        bool nextSound;
        bool forced;
        std::vector<std::string> sounds;
    } cases[] = {
        {"a collectible through its exit", "L4", ITEM_TYPE::NONE, true, true, {"Sounds/collectibleExplode"}},
        {"a cookie that becomes a stripe", "G", ITEM_TYPE::COOKIE_2_ROW_BREAKER, true, false,
         {"Sounds/cookieCrush", "Sounds/colRowBreaker"}},
        {"the same, quietly (the pre-win play-out)", "G", ITEM_TYPE::COOKIE_2_ROW_BREAKER, false, false,
         {"Sounds/cookieCrush"}},
        {"a cookie that becomes a bomb", "Y", ITEM_TYPE::COOKIE_6_BOMB_BREAKER, true, false,
         {"Sounds/cookieCrush", "Sounds/bomb"}},
        {"a cookie that becomes a rainbow", "O", ITEM_TYPE::COOKIE_RAINBOW, true, false,
         {"Sounds/cookieCrush", "Sounds/rainbow"}},
        {"a marshmallow", "M", ITEM_TYPE::NONE, true, false, {"Sounds/marshmallowExplode"}},
        {"a chocolate layer", "C2", ITEM_TYPE::NONE, true, false, {"Sounds/chocolateExplode"}},
        {"rock candy", "K3", ITEM_TYPE::NONE, true, false, {"Sounds/rockCandyExplode"}},
        {"a gingerbread man", "g5", ITEM_TYPE::NONE, true, false, {"Sounds/gingerbreadExplode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        engine::Preferences::SetInt("sound_on", 1);
        engine::CreateObject("AudioManager")->AddComponent<AudioManager>();
        LevelPicture p;
        p.items = {c.token};
        Build(p);
        Item* piece = PieceAt(0, 0);
        piece->next = c.next;
        piece->nextSound = c.nextSound;
        // Clearing the log right before the hit keeps sounds from the setup out of the comparison.
        engine::Audio::ClearLog();
        piece->Destroy(c.forced);
        RunUntilStill();
        std::vector<std::string> played;
        for (auto& [frame, clip] : engine::Audio::PlayedLog()) played.push_back(clip);
        EXPECT_EQ(played, c.sounds);
        if (c.next != ITEM_TYPE::NONE) {
            EXPECT_EQ(KindAt(0, 0), c.next);
        }
    }
}
