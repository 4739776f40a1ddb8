// Every screen shape the game meets on phones and tablets, for each main scene and dialog: what the
// layout report says of the frame. Nothing to press or read leaves the screen, no cell or exit of
// the board lies under the interface's bars, buttons or texts, and no text is drawn smaller than
// 1.1 % of the screen's height.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "DataFolder.h"
#include "EngineFixture.h"
#include "app/GameRegistry.h"
#include "app/LayoutReport.h"
#include "engine/sdl/Backends.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"
#include "meta/map/MapScene.h"
#include "progress/Configure.h"
#include "progress/GameData.h"
#include "ui/Popup.h"

using namespace engine;

namespace {

// One parameterized test runs for each entry of kScenes and takes that scene through all of
// kShapes. For each shape Start builds a new game, the scene's open function steers it to the
// wanted screen with LayoutTest's helpers, and LayoutReport::Collect lists the elements whose
// rectangles are then compared. Start has to come first, because the helpers use the managers it
// spawns and the scenes are laid out for the screen size it sets.
struct Shape {
    int width, height;
};
// 9:16, 19.5:9, 20:9, 3:4, 10:16 and 3:4 small.
const Shape kShapes[] = {{720, 1280}, {780, 1688}, {1080, 2400}, {768, 1024}, {1200, 1920}, {600, 800}};

// Scene's function takes a LayoutTest, while LayoutTest derives from a template over Scene;
// declaring the class first breaks the circle.
class LayoutTest;
struct Scene {
    const char* name;
    std::function<void(LayoutTest&)> open;
};

// GoogleTest finds this function by its name and parameter type, and prints the scene's name where
// it would otherwise print raw bytes.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class LayoutTest : public EngineTest, public ::testing::WithParamInterface<Scene> {
public:
    // A fresh game on a screen of `shape`: the real assets, no save, the managers made.
    void Start(Shape shape) {
        Engine::ResetForTest();
        Resources::SetRoots({std::string(BAKESHOP_ASSETS_DIR), std::string(BAKESHOP_ASSETS_GEN_DIR)});
        Screen::SetSize(shape.width, shape.height);
        // The camera is global and would carry its state over from the previous shape.
        Camera::main() = Camera{};
        // A fixed seed gives the same random choices on every run, so a failure can be repeated.
        Random::SeedAll(7);
        RegisterGameComponents();
        // Errors are ignored because a missing file is the normal case. Both files must be gone
        // before the preferences load and the managers are spawned.
        std::error_code ec;
        std::filesystem::remove(folder.path() / "cookie.dat", ec);
        std::filesystem::remove(folder.path() / "prefs.json", ec);
        Preferences::Load();
        Spawn("Prefabs/Managers");
        std::string error;
        // Created at the size of the current shape and replaced on each Start; the test hands it
        // to the layout report.
        measure = sdl::CreateOffscreenRenderer(shape.width, shape.height, error);
        ASSERT_TRUE(measure) << error;
    }
    // Runs 60 frames to a second, rounded to the nearest frame: 1.5 s gives 90.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    void Map(int opened = 1) {
        GameData::instance->openedLevel = opened;
        Scenes::LoadScene("Map");
        // LoadScene only asks for the change. It is applied here at once, so the frames that
        // follow already belong to the new scene.
        ASSERT_TRUE(Scenes::ApplyPending());
        Seconds(1.5);
    }
    // The map opening `level`'s start dialog by itself, as on the way back from a level.
    void StartDialog(int level) {
        GameData::instance->openedLevel = level;
        Scenes::LoadScene("Map");
        ASSERT_TRUE(Scenes::ApplyPending());
        Configure::instance->autoPopup = level;
        Seconds(2.5);
        ASSERT_NE(Find("LevelPopup(Clone)"), nullptr);
    }
    // Takes the button's handler as a member pointer and calls it directly, so no press has to be
    // aimed at a position that differs by shape.
    void MapDialog(void (MapScene::*click)(), const char* dialog) {
        Map();
        ASSERT_TRUE(MapScene::instance);
        (MapScene::instance.get()->*click)();
        Seconds(1.5);
        ASSERT_NE(Find(dialog), nullptr);
    }
    // The play scene on `level`; a lesson shows when the player has not finished the level.
    void Play(int level, bool lesson = false) {
        // Opening the next level marks this one as finished: Play(89) opens 90 and shows no
        // lesson, while Play(1, true) opens only 1.
        GameData::instance->openedLevel = lesson ? level : level + 1;
        LevelLoader* loader = LevelLoader::instance.get();
        loader->level = level;
        ASSERT_TRUE(loader->LoadLevel(false));
        Scenes::LoadScene("Play");
        ASSERT_TRUE(Scenes::ApplyPending());
        Seconds(4);  // the target dialog has come and gone
    }
    // Opens the dialog through the board's own opener, so the level need not be won or lost first.
    void Result(int level, Handle<PopupOpener> Board::*opener, const char* dialog) {
        Play(level);
        Board* board = Find("Board")->GetComponent<Board>();
        ASSERT_TRUE((board->*opener).get());
        (board->*opener)->OpenPopup();
        Seconds(1.5);
        ASSERT_NE(Find(dialog), nullptr);
    }

    DataFolder folder;
    std::unique_ptr<Renderer> measure;
};

const Scene kScenes[] = {
    {"Map", [](LayoutTest& t) { t.Map(); }},
    {"StartDialogWithFourTargets", [](LayoutTest& t) { t.StartDialog(95); }},
    {"CoinShop", [](LayoutTest& t) { t.MapDialog(&MapScene::CoinButtonClick, "ShopPopupMap(Clone)"); }},
    {"LuckySpin", [](LayoutTest& t) { t.MapDialog(&MapScene::LuckySpinButtonClick, "LuckySpinPopup(Clone)"); }},
    {"DailyCards", [](LayoutTest& t) { t.MapDialog(&MapScene::DailyRewardsButtonClick, "DailyRewardsPopup(Clone)"); }},
    {"Lives", [](LayoutTest& t) { t.MapDialog(&MapScene::LifeButtonClick, "LifePopup(Clone)"); }},
    {"NineRowsWithExits", [](LayoutTest& t) { t.Play(89); }},
    {"TenRowsWithExits", [](LayoutTest& t) { t.Play(97); }},
    {"FirstLesson", [](LayoutTest& t) { t.Play(1, true); }},
    {"SwapLessonOnANarrowBoard", [](LayoutTest& t) { t.Play(3, true); }},
    {"ChocolateLesson", [](LayoutTest& t) { t.Play(13, true); }},
    {"BasketLesson", [](LayoutTest& t) { t.Play(76, true); }},
    {"WinDialog", [](LayoutTest& t) { t.Result(89, &Board::winPopup, "WinPopup(Clone)"); }},
    {"LoseDialog", [](LayoutTest& t) { t.Result(89, &Board::losePopup, "LosePopup(Clone)"); }},
};

// Two rectangles meet when they overlap by more than half a pixel on both axes. With a spanning 0
// to 10, a b that starts at 9.6 does not meet it, but one that starts at 9 does.
bool Meet(const LayoutReport::Element& a, const LayoutReport::Element& b) {
    constexpr float kTouch = 0.5f;  // edges that only touch do not overlap
    return a.x < b.x + b.w - kTouch && b.x < a.x + a.w - kTouch && a.y < b.y + b.h - kTouch && b.y < a.y + a.h - kTouch;
}

TEST_P(LayoutTest, NothingIsCutHiddenOrTooSmallOnAnyShape) {
    for (const Shape& shape : kShapes) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(size);
        Start(shape);
        GetParam().open(*this);
        // A failed ASSERT in a helper leaves only that helper, so the test must stop here itself
        // or it would measure the wrong screen. The remaining shapes are skipped too.
        if (HasFatalFailure()) return;
        const auto elements = LayoutReport::Collect(measure.get());
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        int cells = 0;
        for (const auto& e : elements) {
            const std::string what = e.kind + " " + e.name + " (" + e.layer + ")";
            if (e.kind == "button" || e.kind == "text") {
                EXPECT_TRUE(e.x >= -0.5f && e.y >= -0.5f && e.x + e.w <= w + 0.5f && e.y + e.h <= h + 0.5f)
                    << what << " at " << e.x << "," << e.y << " " << e.w << "x" << e.h << " leaves the screen";
            }
            if (e.kind == "text") {
                // The limit grows with the screen: about 14.1 px at a height of 1280 and 8.8 px at
                // 800.
                EXPECT_GE(e.textPx, 0.011f * h) << what << " is drawn " << e.textPx << " px high";
            }
            // From here on only the board's parts are of interest; each is compared with every
            // element of the ui layer, and elements of other layers may cover it.
            if (e.kind != "cell" && e.kind != "exit") continue;
            ++cells;
            for (const auto& over : elements) {
                if (over.layer == "ui" && (over.kind == "button" || over.kind == "text" || over.kind == "image")) {
                    EXPECT_FALSE(Meet(e, over)) << e.kind << " " << e.name << " lies under " << over.kind << " " << over.name;
                }
            }
        }
        // Without any cells the overlap checks would pass by checking nothing. Scenes without a
        // board, such as the map, are exempt.
        if (Find("Board")) {
            EXPECT_GT(cells, 0) << "the report lists the board";
        }
    }
}

// The scene's name becomes part of the test's name, so names in kScenes must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, LayoutTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
