// Breakers going off and special pieces swapped together, on the small boards under
// fixtures/levels/explosions/. The swap itself belongs to the turn flow; here the combination is
// called on the board just as the swap calls it, with the pieces already exchanged.
#include <algorithm>
#include <set>

#include "BoardFixture.h"
#include "match3/Node.h"
#include "ui/AudioManager.h"

namespace {

// One piece as it stood when the watch began, and when it was first hit.
struct Watched {
    // The handle reads as null once the piece is gone, so it can be tested long after a raw
    // pointer would dangle. The fields below are copies taken at the start of the watch: they
    // still name the original cell and kind after the piece has fallen or vanished.
    engine::Handle<Item> piece;
    int i, j;
    ITEM_TYPE kind;
    int color;
    float hitAt = -1;  // seconds after the watch began; -1 while untouched
};

// Stripe animations alive now, by template name.
std::multiset<std::string> StripesOnScreen() {
    // A multiset keeps duplicates, so two animations with the same name count as two. The search
    // matches part of the name, which lets both "StripeAnim" and "BigStripeAnim" through.
    std::multiset<std::string> names;
    for (engine::Entity* o : engine::AllObjects())
        if (!o->destroyed() && o->name.find("StripeAnim") != std::string::npos) names.insert(o->name);
    return names;
}

std::vector<float> StripeAngles() {
    std::vector<float> angles;
    for (engine::Entity* o : engine::AllObjects())
        if (!o->destroyed() && o->name.find("StripeAnim") != std::string::npos) angles.push_back(o->localRotation);
    // Sorting makes the result independent of the order in which the objects were created.
    // Expected lists must therefore be written in ascending order, such as -45, 0, 45, 90.
    std::sort(angles.begin(), angles.end());
    return angles;
}

// Matches part of the logged path, so "Explode" finds both "bombExplode" and
// "colRowBreakerExplode". The answer covers everything played since the log was last cleared in
// SetUp.
bool Played(const std::string& clip) {
    for (const auto& [frame, path] : engine::Audio::PlayedLog())
        if (path.find(clip) != std::string::npos) return true;
    return false;
}

}  // namespace

// Shared tools for timing a blast. A test loads a board with Fixture, calls Watch before it
// triggers anything, then steps frames through one of the Run methods, which stamp the pieces as
// they are hit. Cleared and Find then read the watched list by original cell. The start time lives
// in the fixture and not in the list, so a second Watch would shift the times still to be stamped
// in an earlier list.
class ExplosionTest : public BoardTest {
protected:
    static constexpr float kChangingTime = 0.4f;
    static constexpr float kFrame = 1.0f / 60.0f;

    // The table tests also call this by hand after resetting the engine, so it has to build
    // everything a case needs. The base goes first because it provides the configuration changed
    // here, and the log is cleared last so that it starts empty for the test.
    void SetUp() override {
        BoardTest::SetUp();
        configure->changingTime = kChangingTime;
        engine::Preferences::SetInt("sound_on", 1);
        engine::CreateObject("Audio")->AddComponent<AudioManager>();
        engine::Audio::ClearLog();
    }

    Board* Fixture(const std::string& name) {
        // A non-fatal check, since GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value. After a failed load the test carries on with whatever board it gets.
        EXPECT_TRUE(loader->LoadLevelFromFile(std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/explosions/" +
                                              name + ".json"));
        return Start(false);
    }

    // Every piece on the board, from now on timed by when it is first hit.
    std::vector<Watched> Watch() {
        watchStart = engine::Time::time();
        std::vector<Watched> w;
        for (auto& n : board->nodes)
            if (n && n->item) w.push_back({n->item, n->i, n->j, n->item->type, n->item->color});
        return w;
    }
    // A piece counts as hit as soon as it is marked as destroying, before it has shrunk away, or
    // when its handle is already null. The first sighting sticks. Times are as fine as the calls
    // are frequent, which in the Run methods means one frame.
    void Observe(std::vector<Watched>& w) {
        float now = engine::Time::time() - watchStart;
        for (auto& p : w) {
            if (p.hitAt >= 0) continue;
            Item* piece = p.piece.get();
            if (!piece || piece->destroying) p.hitAt = now;
        }
    }
    void RunWatching(std::vector<Watched>& w, float seconds) {
        // Looks once before time moves, so pieces marked by the triggering call itself get exactly
        // 0. Tests compare with that 0, so no frame may run between Watch and this call.
        Observe(w);
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Frames(1);
            Observe(w);
        }
    }
    // Runs until the first blast wave is over: the board is about to refill, or everything hit
    // has finished shrinking and nothing else is animating.
    void RunFirstWave(std::vector<Watched>& w, float maxSeconds = 5) {
        // As in RunWatching, pieces hit by the call itself are stamped with 0 before the first
        // frame.
        Observe(w);
        for (int f = 0; f < static_cast<int>(maxSeconds * 60); ++f) {
            Frames(1);
            Observe(w);
            // Stops as soon as pieces begin to fall, so that matches made by the refill do not add
            // to the picture of the blast. The observation just above has already recorded this
            // frame.
            if (board->droppingItems > 0) return;
            bool anyHit = std::any_of(w.begin(), w.end(), [](const Watched& p) { return p.hitAt >= 0; });
            // Requiring a hit keeps a board that is still quiet, because the blast has yet to
            // begin, from passing as one that has finished.
            if (anyHit && board->destroyingItems == 0 && engine::Tweens::Count() == 0) return;
        }
        ADD_FAILURE() << "the blast never settled";
    }
    // Runs until no board-wide sequence holds the board and everything is still (bounded).
    bool RunUntilSettled(float maxSeconds = 30) {
        for (int f = 0; f < static_cast<int>(maxSeconds * 60); ++f) {
            Frames(1);
            // All of these must hold in the same frame. Between two steps of a colour clear or a
            // conversion nothing need be moving, so the counters and tweens alone could look
            // settled while pieces are still queued. Unlike RunFirstWave, this waits through
            // refills and whatever they set off.
            if (board->state != GAME_STATE::DESTROYING_ITEMS && board->sameColorList.empty() &&
                board->changingList.empty() && board->destroyingItems == 0 && board->droppingItems == 0 &&
                engine::Tweens::Count() == 0)
                return true;
        }
        return false;
    }

    // The board as a picture: x where the piece watched there is gone, . where it stayed.
    std::vector<std::string> Cleared(const std::vector<Watched>& w) const {
        // Rows and columns are the cells from the start of the watch, so later falls do not move
        // the marks. A piece still shrinking has a live handle and shows as a dot, so read this
        // after the shrinking is over. Cells that were empty at the start are dots too.
        std::vector<std::string> rows(static_cast<size_t>(loader->row), std::string(static_cast<size_t>(loader->column), '.'));
        for (const auto& p : w)
            if (!p.piece) rows[static_cast<size_t>(p.i)][static_cast<size_t>(p.j)] = 'x';
        return rows;
    }
    // A routine's wait ends on the first frame at or after its time, so a gap runs up to a frame long.
    static void ExpectGap(float gap, float seconds) {
        // For a wait of 0.1 s this accepts about 0.099 to 0.118: the wait itself, one frame of
        // 1/60 s, and a millisecond of rounding at either end.
        EXPECT_GE(gap, seconds - 0.001f);
        EXPECT_LE(gap, seconds + kFrame + 0.001f);
    }
    // Looks up by the cell held when the watch began, not where the piece is now. It gives null
    // for a cell that was empty then, and the callers use the result unchecked, so ask for cells
    // known to be filled. The pointer goes into the vector, which must not grow meanwhile.
    Watched* Find(std::vector<Watched>& w, int i, int j) {
        for (auto& p : w)
            if (p.i == i && p.j == j) return &p;
        return nullptr;
    }

    float watchStart = 0;
};

// ---- areas ----------------------------------------------------------------------------------

TEST_F(ExplosionTest, AreasListTheirCellsInTheOrderTheyAreHit) {
    // 5 wide, 4 high; one cell emptied so the lists show its empty entry.
    Fixture("two_rainbows");
    // The entity is removed directly, without Item::Destroy, so no blast is started. Resetting the
    // node's handle as well makes the cell itself empty before the lists are taken.
    engine::Destroy(PieceAt(0, 2)->entity());
    At(0, 2)->item.reset();
    // Writes each entry as row digit then column digit, which is unambiguous on boards under ten
    // cells a side, and an empty entry as "--". The text thus checks the order and the place of
    // the gap as well as the members.
    auto cells = [](const std::vector<engine::Handle<Item>>& list) {
        std::string out;
        for (const auto& h : list) {
            if (!out.empty()) out += ' ';
            out += h ? std::to_string(h->node->i) + std::to_string(h->node->j) : "--";
        }
        return out;
    };
    // The lists are taken while the table is built, after the cell was emptied. Around (1,2) the
    // square covers rows 0 to 2 and columns 1 to 3, so the emptied (0,2) comes second, as "--".
    // From (3,4), the bottom right corner, the square is clipped to four cells and one diagonal
    // arm is left.
    struct Case {
        const char* what;
        std::vector<engine::Handle<Item>> list;
        const char* cells;
    } cases[] = {
        {"3x3 in a corner", board->ItemAround(At(0, 0)), "00 01 10 11"},
        {"3x3 inside", board->ItemAround(At(1, 2)), "01 -- 03 11 12 13 21 22 23"},
        {"3x3 on the right edge", board->ItemAround(At(3, 4)), "23 24 33 34"},
        {"diagonals: top to bottom, left before right, centre once", board->XCrossItems(At(1, 1)),
         "00 -- 11 20 22 33"},
        {"diagonals from the bottom row", board->XCrossItems(At(3, 4)), "01 12 23 34"},
        {"column top to bottom", board->ColumnItems(2), "-- 12 22 32"},
        {"row left to right", board->RowItems(2), "20 21 22 23 24"},
        {"column past the edge", board->ColumnItems(5), ""},
        {"row past the edge", board->RowItems(-1), ""},
        {"specials in board order", board->GetAllSpecialItems(), "11 12"},
    };
    for (const Case& c : cases) EXPECT_EQ(cells(c.list), c.cells) << c.what;
}

// ---- single explosions ----------------------------------------------------------------------

TEST_F(ExplosionTest, EachBreakerClearsItsAreaWithItsSoundAndStripes) {
    using K = ITEM_TYPE (*)(ITEM_TYPE);
    struct Case {
        const char* what;
        int i, j;
        // A function applied to the type of the piece already standing there, so the table needs
        // no colour of its own. The area follows from this together with the effect: a row breaker
        // with CROSS also clears its column, and with NONE it takes just itself.
        K kind;
        BREAKER_EFFECT effect;
        // String i is row i and character j is column j. The big column breaker at (3,0) would
        // reach columns -1 to 1, and as -1 is off the board, "xx....." remains in each row.
        std::vector<std::string> cleared;
        const char* sound;
        std::vector<float> stripes;  // rotations of the stripe animations shown
        // The full name adds the breaker's colour number and the suffix of an instantiated
        // template: family "StripeAnim" with colour 3 gives "StripeAnim3(Clone)".
        const char* stripe;          // their template family
    } cases[] = {
        {"bomb in a corner: four cells", 0, 0, &Item::GetBombBreaker, BREAKER_EFFECT::NORMAL,
         {"xx.....", "xx.....", ".......", ".......", ".......", ".......", "......."}, "bombExplode", {}, ""},
        {"bomb inside: 3x3", 3, 3, &Item::GetBombBreaker, BREAKER_EFFECT::NORMAL,
         {".......", ".......", "..xxx..", "..xxx..", "..xxx..", ".......", "......."}, "bombExplode", {}, ""},
        {"column breaker: its column", 2, 4, &Item::GetColumnBreaker, BREAKER_EFFECT::NORMAL,
         {"....x..", "....x..", "....x..", "....x..", "....x..", "....x..", "....x.."}, "colRowBreakerExplode", {0},
         "StripeAnim"},
        {"row breaker: its row", 5, 1, &Item::GetRowBreaker, BREAKER_EFFECT::NORMAL,
         {".......", ".......", ".......", ".......", ".......", "xxxxxxx", "......."}, "colRowBreakerExplode", {90},
         "StripeAnim"},
        {"X breaker: both diagonals", 1, 2, &Item::GetXBreaker, BREAKER_EFFECT::NORMAL,
         {".x.x...", "..x....", ".x.x...", "x...x..", ".....x.", "......x", "......."}, "colRowBreakerExplode",
         {-45, 45}, "StripeAnim"},
        {"big column in the leftmost column: two columns", 3, 0, &Item::GetColumnBreaker,
         BREAKER_EFFECT::BIG_COLUMN_BREAKER, {"xx.....", "xx.....", "xx.....", "xx.....", "xx.....", "xx.....", "xx....."},
         "colRowBreakerExplode", {0}, "BigStripeAnim"},
        {"big row inside: three rows", 3, 5, &Item::GetRowBreaker, BREAKER_EFFECT::BIG_ROW_BREAKER,
         {".......", ".......", "xxxxxxx", "xxxxxxx", "xxxxxxx", ".......", "......."}, "colRowBreakerExplode", {90},
         "BigStripeAnim"},
        {"cross: row and column", 2, 2, &Item::GetRowBreaker, BREAKER_EFFECT::CROSS,
         {"..x....", "..x....", "xxxxxxx", "..x....", "..x....", "..x....", "..x...."}, "colRowBreakerExplode",
         {0, 90}, "StripeAnim"},
        {"bomb and diagonals", 3, 3, &Item::GetBombBreaker, BREAKER_EFFECT::BOMB_X_BREAKER,
         {"x.....x", ".x...x.", "..xxx..", "..xxx..", "..xxx..", ".x...x.", "x.....x"}, "bombExplode", {-45, 45},
         "StripeAnim"},
        {"cross and diagonals", 3, 3, &Item::GetColumnBreaker, BREAKER_EFFECT::CROSS_X_BREAKER,
         {"x..x..x", ".x.x.x.", "..xxx..", "xxxxxxx", "..xxx..", ".x.x.x.", "x..x..x"}, "colRowBreakerExplode",
         {-45, 0, 45, 90}, "StripeAnim"},
        {"no effect: it vanishes alone", 4, 4, &Item::GetColumnBreaker, BREAKER_EFFECT::NONE,
         {".......", ".......", ".......", ".......", "....x..", ".......", "......."}, "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh engine, so that animations, sounds and pieces of the case before
        // cannot count towards this one. Piece pointers from the earlier board must not be used
        // past this point.
        engine::Engine::ResetForTest();
        SetUp();
        Fixture("plain");
        Item* breaker = PieceAt(c.i, c.j);
        breaker->type = c.kind(breaker->type);
        breaker->effect = c.effect;
        int colour = breaker->color;
        // Taken after the breaker is set up and before it goes off, so that it is in the list and
        // its own hit is stamped.
        auto w = Watch();
        breaker->Destroy(false);
        RunFirstWave(w);
        EXPECT_EQ(Cleared(w), c.cleared);
        // Read straight after the wave, while the stripes are still on screen; the sixty frames
        // further down outlast them.
        EXPECT_EQ(StripeAngles(), c.stripes);
        for (const std::string& name : StripesOnScreen())
            EXPECT_EQ(name, std::string(c.stripe) + std::to_string(colour) + "(Clone)");
        if (*c.sound) {
            EXPECT_TRUE(Played(c.sound)) << c.sound;
        } else {
            // Both explosion clips contain this word, so one search rules out either of them.
            EXPECT_FALSE(Played("Explode"));
        }
        // Every stripe is gone a second after it appeared.
        Frames(60);
        EXPECT_TRUE(StripesOnScreen().empty());
        EXPECT_EQ(board->destroyingItems, 0);
    }
}

TEST_F(ExplosionTest, ARowRunsThroughItsObstaclesAndSetsOffTheRainbowInIt) {
    // B- L1 G @ O R Y on row 2, the red cookie caged.
    Fixture("row_through_obstacles");
    auto w = Watch();
    PieceAt(2, 0)->Destroy(false);
    Frames(1);
    // The rainbow gave away a random colour: its pieces are queued for the same-colour clear.
    ASSERT_FALSE(board->sameColorList.empty());
    // The colour differs from run to run, so the test reads it from the queue and holds the rest
    // to it. The fatal check above has to come first, since front() on an empty list is undefined.
    int colour = board->sameColorList.front()->color;
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 6);
    for (const auto& queued : board->sameColorList) EXPECT_EQ(queued->color, colour);
    EXPECT_EQ(board->state, GAME_STATE::DESTROYING_ITEMS);

    // Once the row itself has shrunk away (the colour clear goes on meanwhile).
    RunWatching(w, kDestroyTime + 2 * kFrame);
    // Row 2 alone is compared, because the colour clear may already have taken pieces elsewhere,
    // and which ones depends on the random colour.
    EXPECT_EQ(Cleared(w)[2], "x.xxx.x") << "the collectible and the caged cookie stay";
    EXPECT_EQ(KindAt(2, 1), ITEM_TYPE::COLLECTIBLE_1);
    EXPECT_EQ(KindAt(2, 5), ITEM_TYPE::COOKIE_5);
    EXPECT_FALSE(At(2, 5)->cage) << "the cage took the hit";

    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    for (const auto& p : w) {
        // Picks out pieces of the chosen colour that GetCookie maps to themselves, which is to say
        // plain cookies. The cookie at (2,5) is left out because its cage absorbed a hit. The
        // check below reads as "if taken along, then gone" and asks nothing of the other pieces.
        bool takenAlong = p.color == colour && p.kind == Item::GetCookie(p.kind) && !(p.i == 2 && p.j == 5);
        EXPECT_TRUE(!takenAlong || !p.piece) << "piece of the rainbow's colour at " << p.i << "," << p.j;
    }
    EXPECT_EQ(KindAt(2, 1), ITEM_TYPE::COLLECTIBLE_1) << "collectibles never leave through a blast";
}

// ---- combinations ---------------------------------------------------------------------------

TEST_F(ExplosionTest, RainbowAndRedCookieTakeEveryRedPieceOneByOne) {
    // Red pieces in board order: cookie (0,1), cookie (1,3), gingerbread (2,2), rock candy (3,4),
    // cookie (4,1); collectible 5 at (5,5) wears the red number. Refills bring no red.
    Fixture("rainbow_red");
    auto w = Watch();
    Item::RainbowDestroy(PieceAt(0, 0), PieceAt(0, 1));
    EXPECT_EQ(board->state, GAME_STATE::DESTROYING_ITEMS);
    RunWatching(w, 1.0f);

    const std::pair<int, int> reds[] = {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {4, 1}};
    // Starting from 0 means the first red piece has to wait its 0.1 s as well. The five go at
    // about 0.1, 0.2, 0.3, 0.4 and 0.5 s, and even a frame late at each step they fit in the one
    // second watched above.
    float previous = 0;
    for (auto [i, j] : reds) {
        SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
        float at = Find(w, i, j)->hitAt;
        ExpectGap(at - previous, 0.1f);
        previous = at;
    }
    EXPECT_EQ(Find(w, 0, 0)->hitAt, 0) << "the rainbow goes at once";

    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    for (const auto& p : w) {
        // Colour alone is not enough, as collectible 5 carries the red number too. Kind alone
        // would miss the red gingerbread and rock candy.
        bool red = p.color == 5 && p.kind != ITEM_TYPE::COLLECTIBLE_5;
        if (red) {
            EXPECT_FALSE(p.piece) << p.i << "," << p.j;
        }
    }
    EXPECT_TRUE(Find(w, 5, 5)->piece) << "the collectible stays";
    // Goes over the board as it is now, refills included. Since the refills bring no red, a red
    // piece found here other than a collectible is one the clear missed.
    for (auto& n : board->nodes) {
        Item* piece = n->item.get();
        EXPECT_TRUE(!piece || piece->color != 5 || piece->IsCollectible()) << "red piece left";
    }
}

TEST_F(ExplosionTest, RainbowAndBombTurnTheColourIntoBombsThatGoOffOneByOne) {
    // Blue cookies at (4,0), (4,3), (4,6), far enough apart that no blast reaches another;
    // the swapped bomb sits at (0,3). Refills bring no blue.
    Fixture("rainbow_bomb");
    Item* swapped = PieceAt(0, 3);
    // The bomb may fall to another cell before the end, so it is followed by handle and not by
    // position. The handle also shows whether it survived.
    engine::Handle<Item> swappedBomb(swapped);
    auto w = Watch();
    Item::RainbowDestroy(PieceAt(0, 2), swapped);

    const std::pair<int, int> blues[] = {{4, 0}, {4, 3}, {4, 6}};
    // Checked before a frame has run: the conversion and the change of state happen within the
    // call, and just the blasts are spread over time.
    for (auto [i, j] : blues) EXPECT_EQ(KindAt(i, j), ITEM_TYPE::COOKIE_1_BOMB_BREAKER);
    EXPECT_EQ(board->changingList.size(), 3u);
    EXPECT_EQ(board->state, GAME_STATE::DESTROYING_ITEMS);

    // One bomb at a time, and the board refills between them.
    std::vector<float> blasts;
    std::vector<int> dropsBefore;
    // Holds the indexes of bombs already recorded, so that a bomb is entered once although its hit
    // time stays set in later frames.
    std::set<size_t> seen;
    int drops = 0;
    bool wasDropping = false;
    Observe(w);
    for (int f = 0; f < 5 * 60 && blasts.size() < 3; ++f) {
        Frames(1);
        Observe(w);
        // Counts the frames where falling begins, not those where it goes on, so one refill is one
        // drop. It runs before the bombs are looked at, so a refill that begins in the same frame
        // as a blast counts as coming before it.
        if (board->droppingItems > 0 && !wasDropping) ++drops;
        wasDropping = board->droppingItems > 0;
        int goingOff = 0;
        for (size_t k = 0; k < std::size(blues); ++k) {
            Watched* p = Find(w, blues[k].first, blues[k].second);
            if (p->piece && p->piece->destroying) ++goingOff;
            if (p->hitAt >= 0 && seen.insert(k).second) {
                // The next bomb to go must have the index equal to the number already gone: 0
                // first, then 1, then 2.
                EXPECT_EQ(k, blasts.size()) << "in board order";
                blasts.push_back(p->hitAt);
                dropsBefore.push_back(drops);
            }
        }
        EXPECT_LE(goingOff, 1) << "two converted bombs at once";
    }
    // Fatal, because the next check indexes the vector and the loop may have run out of its 300
    // frames with fewer blasts.
    ASSERT_EQ(blasts.size(), 3u);
    EXPECT_NEAR(blasts[0], 0.5f, 1.5f * kFrame) << "the first goes off after the pause";
    EXPECT_EQ(dropsBefore, (std::vector<int>{0, 1, 2})) << "a refill between blasts";
    EXPECT_TRUE(Played("bombExplode"));

    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    ASSERT_TRUE(swappedBomb) << "the swapped bomb is not set off";
    EXPECT_EQ(swappedBomb->type, ITEM_TYPE::COOKIE_1_BOMB_BREAKER);
}

TEST_F(ExplosionTest, CombinationsClearTheirShapesAroundTheDraggedPiece) {
    using K = ITEM_TYPE (*)(ITEM_TYPE);
    // Both shared pictures are centred on (3,3), where the dragged piece ends. A blast centred on
    // the partner at (3,4) would shift them one column to the right, so they also prove which
    // piece is the centre.
    const std::vector<std::string> crossAndDiagonals = {"x..x..x", ".x.x.x.", "..xxx..", "xxxxxxx",
                                                        "..xxx..", ".x.x.x.", "x..x..x"};
    const std::vector<std::string> bombAndDiagonals = {"x.....x", ".x...x.", "..xxx..", "..xxx..",
                                                       "..xxx..", ".x...x.", "x.....x"};
    struct Case {
        const char* what;
        void (*op)(Item*, Item*);
        K dragged, other;  // the dragged piece ends at (3,3), the other at (3,4)
        // Where both pieces go off, the picture is the union of two areas. Two bombs clear columns
        // 2 to 4 and 3 to 5 of rows 2 to 4, giving "..xxxx.". Two X breakers reach columns 0 and 6
        // of row 0 from (3,3) and column 1 from (3,4), giving "xx....x".
        std::vector<std::string> cleared;
    } cases[] = {
        {"two bombs: a 3x3 round each", &Item::TwoBombBreakerDestroy, &Item::GetBombBreaker, &Item::GetBombBreaker,
         {".......", ".......", "..xxxx.", "..xxxx.", "..xxxx.", ".......", "......."}},
        {"two X: the diagonals through each", &Item::TwoXBreakerDestory, &Item::GetXBreaker, &Item::GetXBreaker,
         {"xx....x", ".xx..xx", "..xxxx.", "...xx..", "..xxxx.", ".xx..xx", "xx....x"}},
        {"row breaker dragged onto an X", &Item::ColRowBreakerAndXBreakerDestroy, &Item::GetRowBreaker,
         &Item::GetXBreaker, crossAndDiagonals},
        {"X dragged onto a column breaker: the column breaker adds nothing", &Item::ColRowBreakerAndXBreakerDestroy,
         &Item::GetXBreaker, &Item::GetColumnBreaker, crossAndDiagonals},
        {"bomb dragged onto an X", &Item::BombBreakerAndXBreakerDestroy, &Item::GetBombBreaker, &Item::GetXBreaker,
         bombAndDiagonals},
        {"X dragged onto a bomb: the bomb adds nothing", &Item::BombBreakerAndXBreakerDestroy, &Item::GetXBreaker,
         &Item::GetBombBreaker, bombAndDiagonals},
        {"row breaker and bomb: three rows once grown", &Item::ColRowBreakerAndBombBreakerDestroy,
         &Item::GetRowBreaker, &Item::GetBombBreaker,
         {".......", ".......", "xxxxxxx", "xxxxxxx", "xxxxxxx", ".......", "......."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        Fixture("plain");
        Item* dragged = PieceAt(3, 3);
        Item* other = PieceAt(3, 4);
        dragged->type = c.dragged(dragged->type);
        other->type = c.other(other->type);
        auto w = Watch();
        c.op(dragged, other);
        // Also serves the combination that grows first: the wait does not end before something has
        // been hit.
        RunFirstWave(w);
        EXPECT_EQ(Cleared(w), c.cleared);
    }
}

TEST_F(ExplosionTest, TwoRowBreakersClearOneRowAndOneColumn) {
    // Blue row breaker (dragged, now at (3,3)) and green row breaker at (3,4).
    Fixture("two_row_breakers");
    auto w = Watch();
    Item::TwoColRowBreakerDestroy(PieceAt(3, 3), PieceAt(3, 4));
    RunFirstWave(w);
    EXPECT_EQ(Cleared(w), (std::vector<std::string>{"...x...", "...x...", "...x...", "xxxxxxx", "...x...", "...x...",
                                                    "...x..."}));
    // A second cross from the partner would give four angles, 0, 0, 90, 90, even where its cells
    // overlap the first.
    EXPECT_EQ(StripeAngles(), (std::vector<float>{0, 90})) << "one cross, the partner adds nothing";
}

TEST_F(ExplosionTest, ColumnBreakerAndBombGrowThenClearThreeColumns) {
    // Column breaker (dragged) at (2,2), green bomb beside it at (2,3).
    Fixture("column_and_bomb");
    Item* stripe = PieceAt(2, 2);
    engine::Handle<Item> grower(stripe);
    auto w = Watch();
    Item::ColRowBreakerAndBombBreakerDestroy(stripe, PieceAt(2, 3));
    // These three hold right after the call, before a frame has run: the growing piece is marked
    // and moved to its own sorting layer, and the bomb has already become a plain cookie.
    EXPECT_TRUE(stripe->changing);
    EXPECT_EQ(KindAt(2, 3), ITEM_TYPE::COOKIE_2) << "the bomb is spent";
    EXPECT_EQ(stripe->entity()->GetComponent<engine::SpriteRenderer>()->sortingLayerName, "Effect");

    RunWatching(w, kChangingTime / 2);
    ASSERT_TRUE(grower);
    EXPECT_NEAR(grower->entity()->localScale.x, 1.75f, 0.1f) << "halfway grown";
    for (const auto& p : w) EXPECT_LT(p.hitAt, 0) << "nothing goes while it grows";

    // Goes on with the same list and the same start time, so the hit time checked next is measured
    // from the swap and not from the halfway point.
    RunFirstWave(w);
    EXPECT_NEAR(Find(w, 2, 2)->hitAt, kChangingTime, 2 * kFrame);
    EXPECT_EQ(Cleared(w), (std::vector<std::string>{".xxx...", ".xxx...", ".xxx...", ".xxx...", ".xxx...", ".xxx...",
                                                    ".xxx..."}))
        << "three columns, and no 3x3 from the spent bomb";
    EXPECT_EQ(StripesOnScreen(), (std::multiset<std::string>{"BigStripeAnim1(Clone)"}));
}

TEST_F(ExplosionTest, TwoRainbowsSweepTheBoardColumnByColumn) {
    // 5 columns; rainbows at (1,1) and (1,2), collectible at (2,3).
    Fixture("two_rainbows");
    auto w = Watch();
    Item::RainbowDestroy(PieceAt(1, 1), PieceAt(1, 2));
    float firstDrop = -1;
    Observe(w);
    for (int f = 0; f < 3 * 60 && firstDrop < 0; ++f) {
        Frames(1);
        Observe(w);
        if (board->droppingItems > 0) firstDrop = engine::Time::time() - watchStart;
    }
    // The two rainbows go at once; every other piece with its column.
    std::vector<float> columnAt(5, -1);
    for (const auto& p : w) {
        SCOPED_TRACE(std::to_string(p.i) + "," + std::to_string(p.j));
        if (p.kind == ITEM_TYPE::COLLECTIBLE_2) {
            EXPECT_LT(p.hitAt, 0);
            EXPECT_TRUE(p.piece);
        } else if (p.kind == ITEM_TYPE::COOKIE_RAINBOW) {
            EXPECT_EQ(p.hitAt, 0);
        } else {
            float& at = columnAt[static_cast<size_t>(p.j)];
            // The first piece met in a column sets its time and the others must match it exactly.
            // That works because pieces hit in the same step are stamped in one observation with
            // the same value.
            if (at < 0) at = p.hitAt;
            EXPECT_EQ(p.hitAt, at) << "a column goes in one step";
        }
    }
    EXPECT_EQ(columnAt[0], 0);
    for (size_t j = 1; j < columnAt.size(); ++j) ExpectGap(columnAt[j] - columnAt[j - 1], 0.2f);
    // The columns go at about 0, 0.2, 0.4, 0.6 and 0.8 s. A first drop no earlier than 1.0 s means
    // the pause is also kept after the fifth column.
    EXPECT_GE(firstDrop, 0.2f * 5) << "the cascade starts after the last column";
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP) << "the sweep leaves the state alone";
}

TEST_F(ExplosionTest, PairsThatAreNotTheirOwnAreLeftAlone) {
    Fixture("two_rainbows");  // row 2: O R B L2 R
    struct Case {
        const char* what;
        void (*op)(Item*, Item*);
        int i1, j1, i2, j2;
    } cases[] = {
        {"rainbow and collectible", &Item::RainbowDestroy, 1, 2, 2, 3},
        {"two plain cookies", &Item::TwoColRowBreakerDestroy, 2, 0, 2, 1},
        {"two plain cookies as bombs", &Item::TwoBombBreakerDestroy, 2, 0, 2, 1},
        {"two plain cookies as X", &Item::TwoXBreakerDestory, 2, 0, 2, 1},
        {"rainbow and cookie as stripe and bomb", &Item::ColRowBreakerAndBombBreakerDestroy, 1, 1, 2, 1},
        {"rainbow and cookie as stripe and X", &Item::ColRowBreakerAndXBreakerDestroy, 1, 1, 2, 1},
        {"rainbow and cookie as bomb and X", &Item::BombBreakerAndXBreakerDestroy, 1, 1, 2, 1},
        {"a missing piece", &Item::RainbowDestroy, 1, 1, 0, 9},
    };
    // The cases share one board, which works because a refused pair changes nothing. In the last
    // one column 9 lies beyond the five columns, which makes the second piece missing.
    for (const Case& c : cases) {
        c.op(PieceAt(c.i1, c.j1), PieceAt(c.i2, c.j2));
        // Two frames give a sequence started by mistake the chance to show itself in the counters,
        // the queue or the state.
        Frames(2);
        EXPECT_EQ(board->destroyingItems, 0) << c.what;
        EXPECT_TRUE(board->sameColorList.empty()) << c.what;
        EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP) << c.what;
    }
}

// ---- overlapping board-wide sequences -----------------------------------------------------

TEST_F(ExplosionTest, OverlappingSequencesGiveTheBoardBackToTheStateTheFirstFound) {
    // Rainbows at (0,0) and (0,3) around a row breaker at (0,1); blue cookies scattered below.
    using Start = void (*)(Board&);
    struct Case {
        const char* what;
        GAME_STATE found;
        Start first;
        // Frames run after the first sequence starts, so that the second begins in the middle of
        // it. The case with 0 and no second start gets its overlap from one blast hitting both
        // rainbows.
        int framesBetween;
        Start second;
    } cases[] = {
        {"a row breaker sets off two rainbows in one frame", GAME_STATE::WAITING_USER_SWAP,
         [](Board& b) { b.GetNode(0, 1)->item->Destroy(false); }, 0, nullptr},
        {"a second clear starts while the first runs", GAME_STATE::WAITING_USER_SWAP,
         [](Board& b) { b.GetNode(2, 0)->item->DestroyItemsSameColor(1); }, 20,
         [](Board& b) { b.GetNode(1, 2)->item->DestroyItemsSameColor(2); }},
        {"a clear starts inside a conversion", GAME_STATE::WAITING_USER_SWAP,
         [](Board& b) { b.GetNode(0, 0)->item->ChangeItemsType(1, ITEM_TYPE::COOKIE_1_BOMB_BREAKER); }, 10,
         [](Board& b) { b.GetNode(1, 1)->item->DestroyItemsSameColor(4); }},
        {"the play-out's state comes back too", GAME_STATE::PRE_WIN_AUTO_PLAYING,
         [](Board& b) { b.GetNode(2, 0)->item->DestroyItemsSameColor(1); }, 10,
         [](Board& b) { b.GetNode(1, 2)->item->DestroyItemsSameColor(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        SetUp();
        Fixture("overlap");
        // Set before the first sequence starts, as this is the state the board must return to.
        board->state = c.found;
        c.first(*board);
        Frames(c.framesBetween);
        if (c.second) c.second(*board);
        Frames(1);
        EXPECT_EQ(board->state, GAME_STATE::DESTROYING_ITEMS);
        ASSERT_TRUE(RunUntilSettled()) << "the board stayed in DESTROYING_ITEMS";
        // The second sequence begins while the state is already DESTROYING_ITEMS. If it remembered
        // that and put it back when it ended last, the board would stay locked, so what has to
        // come back is the state from before the first.
        EXPECT_EQ(board->state, c.found);
    }
}
