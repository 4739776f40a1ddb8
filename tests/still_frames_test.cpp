// A frame whose picture is the one already on screen is not drawn: whatever changes a drawn
// property draws the next frame, nothing else does, and the pictures of a real session stay those
// a fresh drawing of every frame would give.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "MapFixture.h"
#include "engine/Files.h"
#include "engine/sdl/Backends.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// Counts what it is asked to draw; draws nothing.
struct CountingRenderer : Renderer {
    int renders = 0;
    void Render(const std::vector<DrawCommand>&, Color) override { ++renders; }
    bool SavePng(const std::string&) override { return false; }
    float MeasureText(const std::string& text, float sizePx) override {
        return static_cast<float>(text.size()) * sizePx * 0.5f;
    }
};

// Pictures of two renderers, compared as written files.
class PictureFiles {
public:
    // The folder's path is already set here, because member initialisers run before the
    // constructor's body.
    PictureFiles() { std::filesystem::create_directories(dir_); }
    ~PictureFiles() { std::filesystem::remove_all(dir_); }
    // A picture that could not be saved makes the answer false, so two missing files never pass as
    // equal. The files are compared byte for byte, which suits two renderers of the same kind and
    // size.
    bool Same(Renderer& a, Renderer& b) {
        const std::string fa = (dir_ / ("a" + std::to_string(n_) + ".png")).string();
        const std::string fb = (dir_ / ("b" + std::to_string(n_) + ".png")).string();
        ++n_;
        return a.SavePng(fa) && b.SavePng(fb) && ReadWholeFile(fa) == ReadWholeFile(fb);
    }

private:
    // The process id keeps test runs at the same time apart; otherwise one run's destructor would
    // delete the other's pictures.
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("bakeshop-still-" + std::to_string(::getpid()));
    int n_ = 0;
};

// Draws this frame's list whole, keeping nothing of earlier pictures.
void DrawStraight(Renderer& r) {
    // Forgetting comes first, so that Render has no kept layer to build on. The list is made from
    // the scene as it is now, so call this after the frame under test and before the next change.
    r.Forget();
    r.Render(BuildDrawList(), Camera::main().background);
}

class StillFramesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto r = std::make_unique<CountingRenderer>();
        // Taken before the move, after which the platform owns the renderer and r is empty.
        counting = r.get();
        platform.SetRenderer(std::move(r));
        platform.SetDrawing(true);
    }
    // Not owned. A test that gives the platform another renderer must not use it afterwards.
    CountingRenderer* counting = nullptr;
};

}  // namespace

// The cases share one scene and run in order, so each starts from what the earlier ones left.
// Moving a case or adding one can change what the cases after it should expect.
TEST_F(StillFramesTest, OnlyAChangeOfWhatIsDrawnDrawsTheNextFrame) {
    Entity* square = CreateObject("square");
    auto* sprite = square->AddComponent<SpriteRenderer>();
    sprite->SetSprite("red_square");
    sprite->size = {1, 1, 0};  // 80 pixels on a 1280-pixel-high screen: its left edge is 320 + 80 x
    Entity* under = CreateObject("under");
    under->AddComponent<SpriteRenderer>()->SetSprite("red_square");
    // Despite its name this one lies over the first square, whose order is 0. Raising that square
    // to 3 later swaps the two, which is a visible change.
    under->GetComponent<SpriteRenderer>()->sortingOrder = 1;
    Entity* hidden = CreateObject("hidden");
    hidden->AddComponent<SpriteRenderer>()->SetSprite("red_square");
    hidden->SetActive(false);
    Entity* away = CreateObject("away");  // beyond the right edge
    away->AddComponent<SpriteRenderer>()->SetSprite("red_square");
    // At 80 pixels a unit this is 1600 pixels from the middle, and the edge is 360 away. Moving to
    // 21 stays outside; moving to 4, or 320 pixels, brings it in.
    away->localPosition = {20, 0, 0};
    Entity* clear = CreateObject("clear");
    clear->AddComponent<SpriteRenderer>()->SetSprite("red_square");
    clear->GetComponent<SpriteRenderer>()->color.a = 0;
    Entity* label = CreateObject("Canvas");
    label->AddComponent<Canvas>();
    Entity* text = CreateObject("Text", label);
    text->AddComponent<UIRect>();
    auto* words = text->AddComponent<UIText>();
    words->text = "12";
    Frames(2);
    ASSERT_GE(counting->renders, 1) << "the first frame draws";

    // Sprite edges count by whole pixels, rounded down: left edges of 321.25 and 321.75 are both
    // 321, and 322.25 is 322. The move down takes the top edge from 600 to 600.4, still the same
    // pixel. Texts count by half pixels: 0.1 leaves the line at 0, 0.35 stays between 0 and 0.5,
    // and 0.6 passes 0.5.
    struct Case {
        const char* change;
        std::function<void()> make;
        bool draws;
    } cases[] = {
        {"nothing", [] {}, false},
        {"time alone", [] {}, false},
        {"a name", [&] { square->name = "renamed"; }, false},
        {"an object that is not shown", [&] { hidden->localPosition = {2, 0, 0}; }, false},
        {"a position", [&] { square->localPosition = {1.25f / 80, 0, 0}; }, true},  // left edge 321.25
        {"a move within its pixel", [&] { square->localPosition = {1.75f / 80, 0, 0}; }, false},
        {"a move onto the next pixel", [&] { square->localPosition = {2.25f / 80, 0, 0}; }, true},
        {"a move down within its pixel", [&] { square->localPosition = {2.25f / 80, -0.4f / 80, 0}; }, false},
        {"an object off the screen", [&] { away->localPosition = {21, 0, 0}; }, false},
        {"an object fully transparent", [&] { clear->localPosition = {1, 1, 0}; }, false},
        {"an object come onto the screen", [&] { away->localPosition = {4, 0, 0}; }, true},
        {"a scale", [&] { square->localScale = {2, 2, 1}; }, true},
        {"a rotation", [&] { square->localRotation = 30; }, true},
        {"a colour", [&] { sprite->color = {0, 1, 0, 1}; }, true},
        {"an alpha", [&] { sprite->color.a = 0.5f; }, true},
        {"a sorting order that puts it on top", [&] { sprite->sortingOrder = 3; }, true},
        {"a flip", [&] { sprite->flipX = true; }, true},
        {"a text", [&] { words->text = "13"; }, true},
        // Its width is known only once it is set in its font: any half pixel may move it.
        {"a text off its half-pixel line", [&] { text->localPosition = {0.1f, 0, 0}; }, true},
        {"a text within its half pixel", [&] { text->localPosition = {0.35f, 0, 0}; }, false},
        {"a text into the next half pixel", [&] { text->localPosition = {0.6f, 0, 0}; }, true},
        {"an object shown", [&] { hidden->SetActive(true); }, true},
        {"an object hidden", [&] { hidden->SetActive(false); }, true},
        {"the background", [] { Camera::main().background = {0, 0, 1, 1}; }, true},
        {"the camera", [] { Camera::main().position = {0, 1, 0}; }, true},
        {"the screen's size", [] { Screen::SetSize(360, 640); }, true},
        {"a redraw asked for", [] { Engine::RedrawNextFrame(); }, true},
    };
    for (const Case& c : cases) {
        // Counted afresh for each case, so one wrong case does not make the later ones fail too.
        const int before = counting->renders;
        const size_t drawnBefore = Engine::FramesDrawn();
        c.make();
        Frames(1);
        EXPECT_EQ(counting->renders - before, c.draws ? 1 : 0) << c.change;
        // The engine's own count must agree with what reached the renderer.
        EXPECT_EQ(Engine::FramesDrawn() - drawnBefore, c.draws ? 1u : 0u) << c.change;
        Frames(1);
        // The difference is still taken from before the change, so a change must be drawn once and
        // not again on the frame after.
        EXPECT_EQ(counting->renders - before, c.draws ? 1 : 0) << c.change << ", then a frame without change";
    }
}

TEST_F(StillFramesTest, StillFramesWaitForTheNextTimerAndDrawnOnesDoNot) {
    Entity* square = CreateObject("square");
    square->AddComponent<SpriteRenderer>()->SetSprite("red_square");
    Frames(1);
    EXPECT_EQ(Engine::IdleSeconds(1.0), 0) << "the frame just drew";
    Frames(1);
    EXPECT_DOUBLE_EQ(Engine::IdleSeconds(1.0), 1.0) << "nothing due: as long as allowed";
    Tweens::MoveBy(square, {1, 0, 0}, 0.5f).SetDelay(0.3f);
    // The tolerance is a little more than one frame of 1/60 second.
    EXPECT_NEAR(Engine::IdleSeconds(1.0), 0.3, 0.02) << "until the tween starts";
    // Queued input is handled by the next frame, so there must be no sleep before it.
    Input::Queue({InputEvent::Type::PointerMove, 1, 1});
    EXPECT_EQ(Engine::IdleSeconds(1.0), 0) << "input waits to be handled";
    Frames(1);
    // With the frame before, 21 frames or 0.35 seconds have passed: the 0.3 second delay is over
    // and the tween is running. It covers 80 pixels in 30 frames, well over a pixel a frame on
    // average.
    Frames(20);
    EXPECT_EQ(Engine::IdleSeconds(1.0), 0) << "the tween moves the square every frame";
    // This brings the time to 51 frames, or 0.85 seconds, past the tween's end at 0.8. The slow
    // tween below then moves the square alone.
    Frames(30);
    // Under a pixel a frame: most frames are not drawn, yet every display frame looks whether the
    // square has reached the next pixel.
    Tweens::MoveBy(square, {0.1f, 0, 0}, 1.0f);
    const size_t drawn = Engine::FramesDrawn();
    Frames(1);
    // With the frame above this makes 60 frames, the whole second of the tween: 0.1 units are 8
    // pixels.
    for (int frame = 0; frame < 59; ++frame) {
        Frames(1);
        // A frame that drew gives 0, so only the still frames are held to the wait of one display
        // frame.
        if (Engine::IdleSeconds(1.0) > 0) {
            EXPECT_DOUBLE_EQ(Engine::IdleSeconds(1.0), 1.0 / 60) << frame;
        }
    }
    // The bounds leave room for where the square starts and stops within a pixel, yet stay far
    // below the 60 drawings of a renderer that skips nothing.
    EXPECT_GE(Engine::FramesDrawn() - drawn, 7u) << "8 pixels in a second";
    EXPECT_LE(Engine::FramesDrawn() - drawn, 10u) << "8 pixels in a second";
}

TEST_F(StillFramesTest, AKeptBottomOfThePictureComesOutAsADrawingStraightOnTheScreen) {
    std::string error;
    // Two renderers of one size: the first is driven by the engine and may keep layers between
    // frames, the second draws each picture whole for comparison.
    auto owned = sdl::CreateOffscreenRenderer(Screen::width(), Screen::height(), error);
    auto fresh = sdl::CreateOffscreenRenderer(Screen::width(), Screen::height(), error);
    ASSERT_TRUE(owned && fresh) << error;
    // The cast pointer is taken before the platform takes ownership, and stays good while the
    // platform keeps this renderer.
    auto* shown = static_cast<sdl::SdlRenderer*>(owned.get());
    platform.SetRenderer(std::move(owned));
    // Overlapping, half-transparent squares, and a label over them.
    std::vector<Entity*> squares;
    // Each square is 160 pixels wide and sits 40 right and 24 up from the one below, so all four
    // overlap. At an alpha of 0.6 a lower square drawn twice or left out would show through the
    // upper ones.
    for (int k = 0; k < 4; ++k) {
        Entity* o = CreateObject("square" + std::to_string(k));
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite("red_square");
        r->size = {2, 2, 0};
        r->sortingOrder = k;
        r->color = {1, 1 - 0.2f * static_cast<float>(k), 0.3f * static_cast<float>(k), 0.6f};
        o->localPosition = {0.5f * static_cast<float>(k), 0.3f * static_cast<float>(k), 0};
        squares.push_back(o);
    }
    Entity* canvas = CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* label = CreateObject("Label", canvas);
    label->AddComponent<UIRect>();
    auto* words = label->AddComponent<UIText>();
    words->text = "12";
    Frames(2);

    // The kept count is the number of drawing commands below the lowest one that changed. With
    // squares 0 to 3 and then the label, moving square 3 keeps three and moving square 1 keeps
    // one. A new background, or a square coming in at the bottom, keeps none. The label's change
    // also keeps three, because square 3 is hidden by then.
    struct Case {
        const char* change;
        std::function<void()> make;
        size_t kept;  // commands copied from the kept layer
    } cases[] = {
        {"the top square moves", [&] { squares[3]->localPosition.x += 0.1f; }, 3},
        {"it moves again", [&] { squares[3]->localPosition.y += 0.1f; }, 3},
        {"a square under it moves", [&] { squares[1]->localPosition.x -= 0.1f; }, 1},
        {"the bottom square moves", [&] { squares[0]->localPosition.y -= 0.1f; }, 0},
        {"the background", [] { Camera::main().background = {0.2f, 0.3f, 0.9f, 1}; }, 0},
        {"the top square is hidden", [&] { squares[3]->SetActive(false); }, 3},
        {"the label changes", [&] { words->text = "13"; }, 3},
        {"a square comes in under the rest", [&] { squares[3]->SetActive(true), squares[3]->GetComponent<SpriteRenderer>()->sortingOrder = -1; }, 0},
        {"a redraw asked for", [] { Engine::RedrawNextFrame(); }, 0},
    };
    PictureFiles pictures;
    for (const Case& c : cases) {
        c.make();
        Frames(1);
        EXPECT_EQ(shown->keptCommands(), c.kept) << c.change;
        // Drawn after the engine's frame, from the same scene. It uses the other renderer, so it
        // leaves the kept layer under test alone.
        DrawStraight(*fresh);
        EXPECT_TRUE(pictures.Same(*shown, *fresh)) << "not what a drawing straight on the screen makes: " << c.change;
    }
}

TEST_F(MapTest, SkippedFramesLeaveThePicturesAFreshDrawingWouldMake) {
    std::string error;
    auto shown = sdl::CreateOffscreenRenderer(Screen::width(), Screen::height(), error);
    auto fresh = sdl::CreateOffscreenRenderer(Screen::width(), Screen::height(), error);
    ASSERT_TRUE(shown && fresh) << error;
    // Kept for saving pictures after the platform has taken the renderer over.
    Renderer* onScreen = shown.get();
    platform.SetRenderer(std::move(shown));
    platform.SetDrawing(true);
    PictureFiles pictures;
    // The picture on screen may be many frames old. If a skipped frame held a visible change, the
    // fresh drawing of the scene as it is now would differ from it.
    auto expectSamePicture = [&](const char* when) {
        DrawStraight(*fresh);
        EXPECT_TRUE(pictures.Same(*onScreen, *fresh)) << "the picture on screen is not a fresh drawing's: " << when;
    };
    int framesRun = 0;
    auto run = [&](double seconds) {
        // Adding a half rounds to the nearest frame, so that 1.5 seconds are 90 frames even if the
        // product falls just short.
        const int n = static_cast<int>(seconds * 60 + 0.5);
        Frames(n);
        framesRun += n;
    };

    OpenMap();
    // The map's opening and each tap are counted as two frames. Keep these in step with the
    // helpers: a total set too high would let the last check pass with no frame skipped.
    framesRun += 2;
    run(1);
    expectSamePicture("the map");
    Tap("Level1");
    framesRun += 2;
    run(1.5);
    expectSamePicture("the start dialog, come in");
    Tap("PlayButton");
    framesRun += 2;
    run(3);
    expectSamePicture("the level, waiting for a move");
    run(6);
    expectSamePicture("the level, its hint shown");
    // The total is 696 frames. One skipped frame is enough to pass: this only makes sure that the
    // pictures above were compared in a session that did skip.
    EXPECT_LT(Engine::FramesDrawn(), static_cast<size_t>(framesRun)) << "some frames were still";
}
