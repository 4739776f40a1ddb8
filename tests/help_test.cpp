// The tutorial on the real play scene (its Help object, booster bar and overlay templates) with a
// full 9 x 9 board, driven by the touches a finger makes: the steps of level 1, a swap that swings
// back, the one-step levels, the booster lessons, levels that teach nothing, and the map pointer.
//
// The board (fixtures/levels/tutorial/first_swap.json), columns left to right:
//
//   row 0   P R P P R R G G R      cell 5 is the red piece at (0, 5): dragged down onto the
//   row 1   P R G R R B B P O      blue drop below it (cell 14) it completes R R R in row 1
//   row 2   G B R B P P R G R
//   row 3   B R B B G G R B P      cells 10 and 19 (a red heart over a blue drop) make nothing
//   row 4   O P R G R G O P B      when swapped; cells 0 and 1 do (R R R in row 0)
//   ...
#include <cmath>
#include <filesystem>

#include "DataFolder.h"
#include "EngineFixture.h"
#include "app/GameRegistry.h"
#include "match3/Board.h"
#include "match3/Booster.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "meta/Help.h"
#include "meta/HelpPopup.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

constexpr int kColumns = 9;

class TutorialTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoots({std::string(BAKESHOP_ASSETS_DIR), std::string(BAKESHOP_ASSETS_GEN_DIR)});
        Random::SeedAll(3);
        RegisterGameComponents();
        Preferences::Load();
        Preferences::SetInt("sound_on", 1);
        Audio::ClearLog();
    }

    // The play scene on `level`, the player having opened levels up to `opened`, with
    // `boosterStock` of each booster; returns once the target dialog has gone.
    void Play(int level, int opened = 0,
              const std::string& file = std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/tutorial/first_swap.json") {
        Spawn("Prefabs/Managers");
        GameData* data = GameData::instance.get();
        data->openedLevel = opened ? opened : level;
        data->singleBreaker = data->rowBreaker = data->columnBreaker = data->rainbowBreaker = data->ovenBreaker =
            boosterStock;
        LevelLoader* loader = LevelLoader::instance.get();
        ASSERT_TRUE(loader->LoadLevelFromFile(file));
        loader->level = level;
        Scenes::LoadScene("Play");
        ASSERT_TRUE(Scenes::ApplyPending());
        board = Find("Board")->GetComponent<Board>();
        settings = Configure::instance.get();
        Seconds(2.1);
        ASSERT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    }

    int boosterStock = 2;
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    Help* Tutorial() const { return Help::instance.get(); }
    // An overlay by its object name, while it is shown.
    Entity* Shown(const std::string& name) const {
        Entity* o = Find(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }

    static int Columns() { return LevelLoader::instance->column; }
    Item* PieceAt(int cell) const {
        Node* n = board->GetNode(cell / Columns(), cell % Columns());
        return n ? n->item.get() : nullptr;
    }
    Vector3 CellOnScreen(int cell) const {
        const int i = cell / Columns(), j = cell % Columns();
        // Cell positions already carry the board's scale; the board object stands at its place.
        return Camera::main().WorldToScreenPoint(board->entity()->position() + board->NodeLocalPosition(i, j));
    }
    // A UI element's middle in screen pixels (y up), as a touch would land on it.
    static Vector3 UiOnScreen(Entity* o) {
        Entity* canvas = Find("Canvas");
        Vector3 p = canvas->InverseTransformPoint(o->position());
        const float s = Canvas::Scale();
        return {Screen::width() / 2.0f + p.x * s, Screen::height() / 2.0f + p.y * s, 0};
    }

    void Press(Vector3 at) {
        Input::Queue({InputEvent::Type::PointerDown, at.x, at.y});
        Frames(1);
    }
    void Release(Vector3 at) {
        Input::Queue({InputEvent::Type::PointerUp, at.x, at.y});
        Frames(1);
    }
    void Tap(Vector3 at) {
        Press(at);
        Release(at);
    }
    void TapUi(Entity* o) {
        ASSERT_NE(o, nullptr);
        Tap(UiOnScreen(o));
    }
    // Press on `cell`, drag one cell towards `to`, release.
    void Drag(int cell, int to) {
        Vector3 from = CellOnScreen(cell), dest = CellOnScreen(to);
        Press(from);
        Input::Queue({InputEvent::Type::PointerMove, dest.x, dest.y});
        Frames(1);
        Release(dest);
    }
    void UntilTurnEnds() {
        for (int f = 0; f < 60 * 60; ++f) {
            Frames(1);
            if (board->WaitingForTouch()) return;
        }
        ADD_FAILURE() << "the turn never ended";
    }
    size_t Played(const std::string& clip) const {
        size_t n = 0;
        for (auto& [frame, path] : Audio::PlayedLog()) n += path == "Sounds/" + clip;
        return n;
    }
    // Whether the idle hint rocks pieces once its delay has passed.
    bool HintShows() {
        Seconds(settings->hintDelay + 0.5);
        return !board->hintItems.empty();
    }
    void ExpectEnded() {
        ASSERT_NE(Tutorial(), nullptr);
        EXPECT_FALSE(Tutorial()->help);
        EXPECT_FALSE(Tutorial()->entity()->activeInHierarchy());
        EXPECT_EQ(Help::Running(), nullptr);
    }

    DataFolder folder;
    Board* board = nullptr;
    Configure* settings = nullptr;
};

}  // namespace

TEST_F(TutorialTest, LevelOneTeachesTheFirstSwapInThreeSteps) {
    Play(1);
    ASSERT_NE(Shown("Level 1 Step 1"), nullptr) << "the first overlay follows the target dialog";
    EXPECT_EQ(Tutorial()->step, 1);

    // The dim takes the touch: no piece under it starts a drag, and lifting the finger lets go.
    Entity* dim = Find("Level 1 Step 1")->FindChild("Mask/Full");
    Press(CellOnScreen(40));
    EXPECT_TRUE(settings->touchIsSwallowed);
    EXPECT_FALSE(PieceAt(40)->drag);
    EXPECT_EQ(dim->localScale, Vector3::One()) << "the dim does not give way under the finger";
    Release(CellOnScreen(40));
    EXPECT_FALSE(settings->touchIsSwallowed);

    TapUi(Find("Level 1 Step 1")->FindChild("Caption/Next"));
    EXPECT_EQ(Shown("Level 1 Step 1"), nullptr);
    ASSERT_NE(Shown("Level 1 Step 2"), nullptr);
    EXPECT_EQ(Tutorial()->step, 2);
    EXPECT_FALSE(settings->touchIsSwallowed);

    // Only the swap of cells 5 and 14 is accepted; a drag of cell 5 sideways does not even start.
    Handle<Item> red = PieceAt(5);
    Drag(5, 6);
    Seconds(0.5);
    EXPECT_EQ(Played("swap"), 0u);
    EXPECT_EQ(PieceAt(5), red.get());
    EXPECT_EQ(board->moveLeft, 20);
    Drag(14, 5);  // the same exchange from the lower piece
    Frames(2);
    EXPECT_EQ(Shown("Level 1 Step 2"), nullptr) << "the hand steps aside as the swap starts";
    UntilTurnEnds();
    EXPECT_EQ(board->moveLeft, 19);
    ASSERT_NE(Shown("Level 1 Step 3"), nullptr) << "after the matches the board asks for the next step";
    EXPECT_EQ(Tutorial()->step, 3);
    EXPECT_TRUE(board->hintItems.empty());

    TapUi(Find("Level 1 Step 3")->FindChild("Caption/Skip"));
    ExpectEnded();
    EXPECT_EQ(Tutorial()->step, 0);
    EXPECT_TRUE(HintShows()) << "the end of the tutorial starts the hint timer";
}

// The lesson's swap can be made by tapping its two pieces, in either order; a tap pair the lesson
// does not show is refused as its drag would be.
TEST_F(TutorialTest, TheFirstLessonsSwapWorksTapThenTap) {
    struct Case {
        int first, second;
        bool accepted;
    } cases[] = {{5, 14, true}, {14, 5, true}, {5, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        Play(1);
        TapUi(Find("Level 1 Step 1")->FindChild("Caption/Next"));
        ASSERT_NE(Shown("Level 1 Step 2"), nullptr);
        Tap(CellOnScreen(c.first));
        Tap(CellOnScreen(c.second));
        Seconds(0.5);
        EXPECT_EQ(Played("swap"), c.accepted ? 1u : 0u);
        if (c.accepted) {
            UntilTurnEnds();
            EXPECT_EQ(board->moveLeft, 19);
            EXPECT_NE(Shown("Level 1 Step 3"), nullptr);
        } else {
            EXPECT_EQ(board->moveLeft, 20);
            EXPECT_NE(Shown("Level 1 Step 2"), nullptr);
        }
        Engine::ResetForTest();
        SetUp();
    }
}

// The first lesson by touch on every phone and tablet shape: the hand rests on the heart of cell 5,
// the hole leaves cells 5 and 14 undimmed and nothing else, the dim's four pieces meet on whole
// pixels (no seam, no doubled line across the screen), and dragging the heart from its middle makes
// the swap.
TEST_F(TutorialTest, TheFirstLessonWorksByTouchOnEveryShape) {
    const struct {
        int width, height;
    } shapes[] = {{720, 1280}, {390, 844}, {780, 1688}, {1080, 2400}, {768, 1024}, {1200, 1920}, {600, 800}};
    auto dimmed = [](Vector3 at) {
        Entity* hit = UI::Raycast(at);
        return hit && hit->parent() && hit->parent()->name == "Mask";
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Screen::SetSize(shape.width, shape.height);
        Play(1);
        ASSERT_NE(Shown("Level 1 Step 1"), nullptr);
        TapUi(Find("Level 1 Step 1")->FindChild("Caption/Next"));
        Entity* step = Shown("Level 1 Step 2");
        ASSERT_NE(step, nullptr);
        Seconds(0.4);  // faded in
        const float pitch = std::fabs(CellOnScreen(1).x - CellOnScreen(0).x);
        const Vector3 hand = UiOnScreen(step->FindChild("Pointer")), heart = CellOnScreen(5);
        EXPECT_NEAR(hand.x, heart.x, 2.0f);
        EXPECT_NEAR(hand.y, heart.y, 2.0f);
        EXPECT_FALSE(dimmed(heart));
        EXPECT_FALSE(dimmed(CellOnScreen(14)));
        for (int beside : {4, 6, 23, 13, 15}) EXPECT_TRUE(dimmed(CellOnScreen(beside))) << "cell " << beside;
        // The hole is one cell wide and two high, as the cells are on this screen.
        UI::ScreenBox top, bottom, left, right;
        ASSERT_TRUE(UI::ScreenBoxOf(step->FindChild("Mask/Top"), top));
        ASSERT_TRUE(UI::ScreenBoxOf(step->FindChild("Mask/Bottom"), bottom));
        ASSERT_TRUE(UI::ScreenBoxOf(step->FindChild("Mask/Left"), left));
        ASSERT_TRUE(UI::ScreenBoxOf(step->FindChild("Mask/Right"), right));
        EXPECT_NEAR(right.x - (left.x + left.w), 92.0f / 76.8f * pitch, 2.0f);
        EXPECT_NEAR(bottom.y - (top.y + top.h), 168.0f / 76.8f * pitch, 2.0f);
        for (const UI::ScreenBox* side : {&left, &right}) {
            EXPECT_FLOAT_EQ(side->y, top.y + top.h) << "the sides meet the top piece";
            EXPECT_FLOAT_EQ(side->y + side->h, bottom.y) << "and the bottom one";
        }
        for (float edge : {top.y + top.h, bottom.y, left.x + left.w, right.x})
            EXPECT_NEAR(edge, std::round(edge), 0.01f) << "an edge between pixels draws a line";
        EXPECT_LE(top.y, 0.0f);
        EXPECT_GE(bottom.y + bottom.h, static_cast<float>(shape.height)) << "the dim covers the whole screen";
        Drag(5, 14);
        UntilTurnEnds();
        EXPECT_EQ(board->moveLeft, 19) << "the swap the lesson teaches was made";
        EXPECT_NE(Shown("Level 1 Step 3"), nullptr);
        Engine::ResetForTest();
        SetUp();
    }
}

TEST_F(TutorialTest, LevelsWithoutALessonLetTheBoardJudgeEverySwap) {
    struct Case {
        const char* what;
        int level, opened;
    } cases[] = {
        {"level 1 once finished", 1, 2},
        {"level 8, which teaches nothing", 8, 8},
        {"level 10, whose lesson is on the map", 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.level, c.opened);
        ASSERT_NE(Tutorial(), nullptr);
        EXPECT_TRUE(Tutorial()->entity()->children().empty()) << "no overlay was made";
        ExpectEnded();
        // The drag level 1 refuses during its lesson is an ordinary swap here (and swings back).
        Drag(5, 6);
        UntilTurnEnds();
        EXPECT_EQ(Played("swapBack"), 1u);
        EXPECT_TRUE(HintShows());
        Engine::ResetForTest();
        SetUp();
    }
}

TEST_F(TutorialTest, LevelTwoEndsItsLessonWhenTheSwapSwingsBack) {
    Play(2);
    ASSERT_NE(Shown("Level 2 Step 1"), nullptr);
    Drag(10, 19);  // the swap the hand shows, which on this board makes nothing
    UntilTurnEnds();
    EXPECT_EQ(Played("swapBack"), 1u);
    EXPECT_EQ(board->moveLeft, 20);
    ExpectEnded();
    EXPECT_EQ(Tutorial()->step, 0);
    Drag(0, 1);  // any swap now
    UntilTurnEnds();
    EXPECT_EQ(board->moveLeft, 19);
}

TEST_F(TutorialTest, OneStepLevelsEndAsTheFirstSwapStarts) {
    struct Case {
        int level, from, to;
    } cases[] = {{6, 45, 46}, {9, 0, 1}, {16, 0, 1}, {31, 0, 1}, {61, 0, 1}, {76, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Play(c.level);
        const std::string name = "Level " + std::to_string(c.level) + " Step 1";
        ASSERT_NE(Shown(name), nullptr);
        Drag(c.from, c.to);
        Frames(2);
        EXPECT_EQ(Shown(name), nullptr);
        ExpectEnded();
        Engine::ResetForTest();
        SetUp();
    }
}

TEST_F(TutorialTest, LevelThirteenReadsTwoPagesAndClosesWithItsButton) {
    Play(13);
    ASSERT_NE(Shown("Level 13 Step 1"), nullptr);
    TapUi(Find("Level 13 Step 1")->FindChild("Caption/Next"));
    ASSERT_NE(Shown("Level 13 Step 2"), nullptr);
    EXPECT_EQ(Tutorial()->step, 2);
    // The page stays until its button closes it.
    Seconds(1);
    EXPECT_NE(Shown("Level 13 Step 2"), nullptr);
    TapUi(Find("Level 13 Step 2")->FindChild("Caption/Skip"));
    ExpectEnded();
}

TEST_F(TutorialTest, EachBoosterLessonShowsItsButtonThenItsUse) {
    struct Case {
        int level;
        const char* button;
        int slot;                      // the lesson's place among the bar's buttons
        std::vector<int> taps;         // cells touched to use the booster
        int (*stock)(const GameData&);
    } cases[] = {
        {7, "Single", 0, {40}, [](const GameData& d) { return d.singleBreaker; }},
        {12, "Row", 1, {40}, [](const GameData& d) { return d.rowBreaker; }},
        {15, "Column", 2, {40}, [](const GameData& d) { return d.columnBreaker; }},
        {18, "Rainbow", 3, {40}, [](const GameData& d) { return d.rainbowBreaker; }},
        {25, "Oven", 4, {20, 51}, [](const GameData& d) { return d.ovenBreaker; }},
    };
    // An empty stock is no reason to send the player to the shop: the lesson gives one to try.
    for (const Case& c : cases) {
        for (int stock : {2, 0}) {
            const std::string level = std::to_string(c.level);
            SCOPED_TRACE("level " + level + ", stock " + std::to_string(stock));
            boosterStock = stock;
            Play(c.level);
            Entity* bar = Find("BoosterBar");
            Entity* button = bar->FindChild(c.button);
            // The lesson sits just before its button: that one and those after it stay above the dim.
            ASSERT_EQ(Tutorial()->entity()->parent(), bar);
            EXPECT_EQ(Tutorial()->entity()->GetSiblingIndex(), c.slot);
            Entity* first = Shown("Level " + level + " Step 1");
            ASSERT_NE(first, nullptr);
            EXPECT_NEAR(UiOnScreen(first->FindChild("Pointer/Arrow")).x, UiOnScreen(button).x, 1.0f);

            Entity* amount = button->FindChild("Amount") ? button->FindChild("Amount") : button->FindChild("Badge/Amount");
            EXPECT_EQ(amount->GetComponent<UIText>()->text, std::to_string(std::max(stock, 1)));
            TapUi(button);
            EXPECT_EQ(Find(std::string(c.button) + "BoosterPopup(Clone)"), nullptr) << "no shop over the lesson";
            EXPECT_EQ(Shown("Level " + level + " Step 1"), nullptr);
            ASSERT_NE(Shown("Level " + level + " Step 2"), nullptr);
            EXPECT_EQ(Tutorial()->step, 2);
            EXPECT_NE(board->booster, BOOSTER_TYPE::NONE);

            for (int cell : c.taps) Tap(CellOnScreen(cell));
            UntilTurnEnds();
            EXPECT_EQ(c.stock(*GameData::instance), std::max(stock, 1) - 1) << "the booster was used";
            ExpectEnded();
            EXPECT_EQ(board->moveLeft, 20);
            Engine::ResetForTest();
            SetUp();
        }
    }
}

TEST_F(TutorialTest, AFinishedLessonLevelGivesNothingAndItsEmptyStockOffersThePurchase) {
    boosterStock = 0;
    Play(7, 8);
    TapUi(Find("BoosterBar")->FindChild("Single"));
    Frames(2);
    EXPECT_NE(Find("SingleBoosterPopup(Clone)"), nullptr);
    EXPECT_EQ(GameData::instance->singleBreaker, 0);
}

TEST_F(TutorialTest, BoosterLessonCanBeSkipped) {
    Play(7);
    TapUi(Find("Level 7 Step 1")->FindChild("Caption/Skip"));
    ExpectEnded();
    EXPECT_EQ(Tutorial()->step, 0);
    TapUi(Find("BoosterBar")->FindChild("Single"));
    EXPECT_EQ(Find("Level 7 Step 2"), nullptr) << "a skipped lesson does not come back with the button";
    EXPECT_EQ(board->booster, BOOSTER_TYPE::SINGLE_BREAKER);
}

// Each scripted swap's overlay over a real board: its hand starts on the first cell of the swap
// the tutorial accepts, touches on the two cells reach the board, and touches beside them are
// taken by the dim.
TEST_F(TutorialTest, SwapOverlaysPointAtTheCellsTheirStepAccepts) {
    Play(8);
    Entity* canvas = Find("Canvas");
    int checked = 0;
    for (int level = 1; level <= 6; ++level)
        for (int step = 1; step <= 5; ++step) {
            if (Item::HelpSwapAccepted(level, step, SWAP_DIRECTION::TOP, -1)) continue;  // not a scripted step
            int from = -1, to = -1;
            for (int cell = 0; cell < kColumns * kColumns && from < 0; ++cell) {
                if (Item::HelpSwapAccepted(level, step, SWAP_DIRECTION::BOTTOM, cell)) from = cell, to = cell + kColumns;
                else if (Item::HelpSwapAccepted(level, step, SWAP_DIRECTION::RIGHT, cell)) from = cell, to = cell + 1;
            }
            const std::string name = "Level" + std::to_string(level) + "Step" + std::to_string(step);
            SCOPED_TRACE(name);
            ASSERT_GE(from, 0);
            LevelLoader::instance->level = level;  // the overlay places itself for its own step
            Tutorial()->step = step;
            Entity* overlay = Spawn("Prefabs/PlayScene/Help/" + name, canvas);
            ASSERT_NE(overlay, nullptr);
            Seconds(0.4);  // faded in
            auto dimmed = [](Vector3 at) {
                Entity* hit = UI::Raycast(at);
                return hit && hit->parent() && hit->parent()->name == "Mask";
            };
            EXPECT_FALSE(dimmed(CellOnScreen(from)));
            EXPECT_FALSE(dimmed(CellOnScreen(to)));
            const int beside = to == from + 1 ? from + 2 * kColumns : from + 1;  // a neighbour of neither
            EXPECT_TRUE(dimmed(CellOnScreen(beside < kColumns * kColumns ? beside : from - kColumns)));
            Entity* pointer = overlay->FindChild("Pointer");
            ASSERT_NE(pointer, nullptr);
            Vector3 at = UiOnScreen(pointer), cell = CellOnScreen(from);
            EXPECT_NEAR(at.x, cell.x, 2.0f);
            EXPECT_NEAR(at.y, cell.y, 2.0f);
            EXPECT_TRUE(overlay->GetComponent<HelpPopup>()->arrow) << "the hand is the overlay's pointer";
            Destroy(overlay);
            Frames(1);
            ++checked;
        }
    EXPECT_EQ(checked, 11);
}

// The shipped lesson boards narrower than nine columns: each swap overlay moves its hand and its
// hole onto the cells its step accepts there, and the first swap makes the piece the lesson is
// about (after the fall that follows it), so the next step has it to show.
TEST_F(TutorialTest, NarrowLessonBoardsPointAtTheirSwapsAndTheFirstMakesItsBreaker) {
    struct Case {
        int level, from, to, next;     // the first step's cells, the second step's first cell
        int madeAt;                    // where the new piece rests once the pieces have fallen
        bool (*made)(ITEM_TYPE);
    };
    const Case cases[] = {
        {2, 10, 17, 19, 17, Item::IsColumnBreaker},
        {3, 14, 22, 38, 38, Item::IsBombBreaker},
        {4, 36, 37, 52, 53, [](ITEM_TYPE t) { return t == ITEM_TYPE::COOKIE_RAINBOW; }},
    };
    auto dimmed = [](Vector3 at) {
        Entity* hit = UI::Raycast(at);
        return hit && hit->parent() && hit->parent()->name == "Mask";
    };
    for (const Case& c : cases) {
        const std::string level = std::to_string(c.level);
        SCOPED_TRACE("level " + level);
        Play(c.level, 0, std::string(BAKESHOP_ASSETS_DIR) + "/Levels/" + level + ".json");
        ASSERT_LT(Columns(), kColumns);
        Entity* first = Shown("Level " + level + " Step 1");
        ASSERT_NE(first, nullptr);
        Seconds(0.4);  // faded in
        Vector3 hand = UiOnScreen(first->FindChild("Pointer")), cell = CellOnScreen(c.from);
        EXPECT_NEAR(hand.x, cell.x, 2.0f);
        EXPECT_NEAR(hand.y, cell.y, 2.0f);
        EXPECT_FALSE(dimmed(CellOnScreen(c.from)));
        EXPECT_FALSE(dimmed(CellOnScreen(c.to)));
        EXPECT_TRUE(dimmed(CellOnScreen(c.from - 1)));

        Drag(c.from, c.to);
        UntilTurnEnds();
        ASSERT_NE(PieceAt(c.madeAt), nullptr);
        EXPECT_TRUE(c.made(PieceAt(c.madeAt)->type)) << "cell " << c.madeAt << " holds kind "
                                                     << static_cast<int>(PieceAt(c.madeAt)->type);
        Entity* second = Shown("Level " + level + " Step 2");
        ASSERT_NE(second, nullptr);
        Seconds(0.4);
        hand = UiOnScreen(second->FindChild("Pointer"));
        cell = CellOnScreen(c.next);
        EXPECT_NEAR(hand.x, cell.x, 2.0f);
        EXPECT_NEAR(hand.y, cell.y, 2.0f);
        Engine::ResetForTest();
        SetUp();
    }
}

TEST_F(TutorialTest, TheMapPointerShowsOnceOnTheLevelsThatOfferANewBooster) {
    struct Case {
        int level, opened;
        const char* overlay;  // nullptr: none
    } cases[] = {
        {10, 10, "Level 10 Begin Step 1"},
        {20, 20, "Level 20 Begin Step 1"},
        {23, 23, "Level 23 Begin Step 1"},
        {10, 11, nullptr},  // finished
        {11, 11, nullptr},
        {1, 1, nullptr},    // a level whose lesson is in play
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " opened " + std::to_string(c.opened));
        Spawn("Prefabs/Managers");
        GameData::instance->openedLevel = c.opened;
        LevelLoader::instance->level = c.level;
        Entity* canvas = CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Help* map = CreateObject("Help", canvas)->AddComponent<Help>();
        map->onMap = true;
        Frames(1);
        EXPECT_TRUE(map->entity()->activeInHierarchy()) << "a map Help waits for its dialog";
        map->help = true;
        map->ShowOnMap();
        map->ShowOnMap();  // the dialog opened twice
        Frames(1);
        if (c.overlay) {
            ASSERT_EQ(map->entity()->children().size(), 1u);
            EXPECT_EQ(map->entity()->children()[0]->name, c.overlay);
            EXPECT_EQ(map->current.get(), map->entity()->children()[0]);
            EXPECT_EQ(map->step, 1);
        } else {
            EXPECT_TRUE(map->entity()->children().empty());
            EXPECT_EQ(map->step, 0);
        }
        Engine::ResetForTest();
        SetUp();
    }
}
