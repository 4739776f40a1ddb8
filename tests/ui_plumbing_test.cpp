// Dialogs, the rate-limited sounds, switches and the animated button.
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "ui/AnimatedButton.h"
#include "ui/AudioManager.h"
#include "ui/Layout.h"
#include "ui/Music.h"
#include "ui/Popup.h"
#include "ui/Transition.h"
#include "ui/UiRegistry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Steps the UI components through time by hand and checks sounds, stored switches, dialogs, taps
// and screen fades at chosen frames. Time moves only when a test calls Frames, at sixty frames to
// the second, so 21 frames are 0.35 s and the expected moments can be counted exactly. Every test
// starts with one AudioManager in place, sound and music switched on and an empty play log.
// Objects expected to disappear are watched through a Handle, which turns false once its object is
// destroyed, where a plain pointer would dangle.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterUiComponents();
        // The process id keeps test programs running side by side from sharing a folder, which
        // TearDown of one would delete under the other.
        sounds_ = fs::temp_directory_path() / ("bakeshop-ui-" + std::to_string(::getpid()));
        fs::create_directories(sounds_ / "Sounds");
        for (const char* clip : {"cookieCrush", "buttonClick", "swap"}) WriteSilentWav(sounds_ / "Sounds" / (std::string(clip) + ".wav"));
        // Two roots are searched: the checked-in UI fixtures and the temporary folder, where clips
        // are found as "Sounds/" plus their name.
        Resources::SetRoots({std::string(BAKESHOP_TEST_DIR) + "/fixtures/ui", sounds_});
        std::string error;
        ASSERT_TRUE(Application::SetPersistentDataPath(sounds_ / "data", error)) << error;
        // Preferences are loaded only after the data path points into the temporary folder. The
        // two switches are then set outright, so no test depends on what was stored before.
        Preferences::Load();
        Preferences::SetInt("sound_on", 1);
        Preferences::SetInt("music_on", 1);
        Audio::ClearLog();
        audio = CreateObject("AudioManager")->AddComponent<AudioManager>();
    }
    void TearDown() override {
        // The engine goes first, while the folder holding its sounds and data still exists.
        EngineTest::TearDown();
        fs::remove_all(sounds_);
    }
    // Writes a header with no samples after it: enough for a clip to be found and logged, with
    // nothing to hear.
    static void WriteSilentWav(const fs::path& file) {
        std::ofstream out(file, std::ios::binary);
        const unsigned char header[44] = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                          16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 0x01, 0,
                                          2, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(header), 44);
    }
    // Counts log entries whose whole path matches, without the file extension. A clip that was
    // dropped or muted leaves no entry, so zero means it did not play.
    size_t Played(const std::string& clip) {
        size_t n = 0;
        for (auto& [frame, path] : Audio::PlayedLog()) n += path == "Sounds/" + clip;
        return n;
    }
    AudioManager* audio = nullptr;
    fs::path sounds_;
};

}  // namespace

TEST_F(UiTest, RateLimitedSoundPlaysOncePerWindow) {
    for (int i = 0; i < 20; ++i) audio->CookieCrushAudio();
    EXPECT_EQ(Played("cookieCrush"), 1u) << "twenty cookies in one frame, one crush";
    Frames(21);  // 0.35 s
    audio->CookieCrushAudio();
    EXPECT_EQ(Played("cookieCrush"), 2u);
    audio->SwapAudio();
    audio->SwapAudio();
    EXPECT_EQ(Played("swap"), 2u) << "plain sounds are not limited";
}

// A muted call starts the window just as a heard one does. Switching the sound back on in the same
// frame therefore plays nothing, and the next crush is heard only after the window has run out,
// here 19 frames (about 0.32 s) later.
TEST_F(UiTest, SoundOffStillHoldsTheGuard) {
    Preferences::SetInt("sound_on", 0);
    audio->CookieCrushAudio();
    EXPECT_EQ(Played("cookieCrush"), 0u);
    Preferences::SetInt("sound_on", 1);
    audio->CookieCrushAudio();
    EXPECT_EQ(Played("cookieCrush"), 0u) << "inside the window the dropped sound is not replayed";
    Frames(19);
    audio->CookieCrushAudio();
    EXPECT_EQ(Played("cookieCrush"), 1u);
}

TEST_F(UiTest, SecondAudioManagerDestroysItself) {
    Entity* copy = CreateObject("AudioManager copy");
    copy->AddComponent<AudioManager>();
    Handle<Entity> h(copy);
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(AudioManager::instance.get(), audio);
}

TEST_F(UiTest, PopupOpensOverItsDimmerAndCloses) {
    Entity* canvas = CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // A sibling already on the canvas makes the order worth checking: the dimmer must land at
    // index 1, between this one and the dialog, not merely at the front of the list.
    CreateObject("Other", canvas);
    // The opener sits outside the canvas and is not told of it, yet the dialog has to end up
    // there.
    Entity* opener = CreateObject("Opener");
    auto* o = opener->AddComponent<PopupOpener>();
    o->popupPrefab = "TestPopup";
    Frames(1);
    Entity* dialog = o->OpenPopup();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->name, "TestPopup(Clone)");
    EXPECT_EQ(Find("TestPopup(Clone)"), dialog);
    // Starting from zero proves that the full size seen later comes from the Open animation.
    EXPECT_EQ(dialog->localScale.x, 0.0f);
    auto& kids = canvas->children();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[1]->name, "PopupBackground") << "the dimmer sits directly behind the dialog";
    EXPECT_EQ(kids[2], dialog);
    Handle<Entity> dim(kids[1]), dlg(dialog);
    // 30 frames are 0.5 s, past the 24 frames that the 0.4 s fade needs. The fade works on
    // rendererAlpha, so the colour's own alpha of 0.6 must stay untouched.
    Frames(30);
    EXPECT_NEAR(dialog->localScale.x, 1.0f, 1e-3f) << "the Open animation grew it";
    EXPECT_NEAR(dim->GetComponent<UIImage>()->rendererAlpha, 1.0f, 1e-4f) << "faded in over 0.4 s";
    EXPECT_NEAR(dim->GetComponent<UIImage>()->color.a, 0.6f, 1e-4f) << "the dimmer keeps its colour";

    // The close button is bound in data to the dialog's Close.
    Entity* close = dialog->FindChild("CloseButton");
    ASSERT_NE(close, nullptr);
    // The click changes the animation state at once, but the dialog lives on while it closes:
    // still there after 29 frames, gone with its dimmer by 31.
    close->GetComponent<UIButton>()->Click();
    EXPECT_EQ(dialog->GetComponent<Animator>()->currentState(), "Close");
    Frames(29);
    EXPECT_TRUE(dlg);
    Frames(2);
    EXPECT_FALSE(dlg);
    EXPECT_FALSE(dim);
}

// A dimmed dialog keeps touches from the buttons behind it; a clear banner (the praise, the extra
// moves) lets them through.
TEST_F(UiTest, OnlyADimmedDialogTakesTheTouchesMeantForWhatLiesBehind) {
    struct Case {
        const char* name;
        Color background;
        bool buttonReached;
    };
    // The first case reads the default from Popup itself, so it follows a change of that default.
    // The faint one shows that even an alpha of 0.05 blocks touches; only the fully clear
    // background lets them through.
    const Case cases[] = {
        {"a dialog's usual dim", Popup{}.backgroundColor, false},
        {"a faint dim", {0, 0, 0, 0.05f}, false},
        {"a clear banner", {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own canvas, so a dimmer from the case before cannot catch the ray.
        Engine::ResetForTest();
        Entity* canvas = CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Entity* button = CreateObject("Button", canvas);
        button->AddComponent<UIRect>();
        button->AddComponent<UIButton>();
        Entity* dialog = CreateObject("Dialog", canvas);
        auto* popup = dialog->AddComponent<Popup>();
        popup->backgroundColor = c.background;
        Frames(1);
        const Vector3 middle{Screen::width() / 2.0f, Screen::height() / 2.0f, 0};
        // The dialog alone does not cover the button, so a different hit afterwards can only come
        // from the background.
        ASSERT_EQ(UI::Raycast(middle), button);
        popup->AddBackground();
        Frames(1);
        Entity* hit = UI::Raycast(middle);
        EXPECT_EQ(hit == button, c.buttonReached) << "the tap reached " << (hit ? hit->name : "nothing");
    }
}

TEST_F(UiTest, AnimatedButtonRunsHandlersAfterTouchDownEachTap) {
    Entity* canvas = CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* b = CreateObject("Button", canvas);
    b->AddComponent<UIRect>()->size = {200, 100, 0};
    b->AddComponent<UIImage>();
    int calls = 0;
    b->AddComponent<AnimatedButton>()->onClick.push_back([&] { ++calls; });
    // Press and release are queued together at the middle of the 720 x 1280 screen, so the release
    // comes well before the handlers are due and must not cancel them.
    auto tap = [&] {
        Input::Queue({InputEvent::Type::PointerDown, 360, 640});
        Input::Queue({InputEvent::Type::PointerUp, 360, 640});
    };
    tap();
    // Counting frames: the first tap lands in frame 1 and the second in frame 3. With a wait of 6
    // frames (0.1 s) the handlers run in frames 7 and 9, which is where the count is read as 1 and
    // then 2. The second tap arrives while the first is still waiting and must not replace it.
    Frames(2);
    tap();
    Frames(1);
    EXPECT_EQ(calls, 0) << "handlers wait 0.1 s after touch-down";
    Frames(4);  // 0.1 s after the first touch-down
    EXPECT_EQ(calls, 1);
    Frames(2);
    EXPECT_EQ(calls, 2) << "two quick taps invoke the handlers twice";
}

TEST_F(UiTest, MusicSwitchStoresItsStateAndSwapsThePicture) {
    Entity* b = CreateObject("MusicButton");
    b->AddComponent<UIImage>();
    b->AddComponent<UIButton>();
    auto* swapper = b->AddComponent<SpriteSwapper>();
    auto* music = b->AddComponent<MusicButton>();
    // The button needs a frame to take up the stored value, which SetUp left at 1.
    Frames(1);
    EXPECT_TRUE(music->m_on);
    EXPECT_TRUE(swapper->IsEnabled());
    b->GetComponent<UIButton>()->Click();
    EXPECT_EQ(Preferences::GetInt("music_on"), 0);
    EXPECT_FALSE(swapper->IsEnabled());
    b->GetComponent<UIButton>()->Click();
    EXPECT_EQ(Preferences::GetInt("music_on"), 1);
    EXPECT_TRUE(swapper->IsEnabled());
}

TEST_F(UiTest, TransitionFadesLoadsTheSceneAndClears) {
    int built = 0;
    Scenes::RegisterBuilder("Next", [&] {
        ++built;
        CreateObject("NextRoot");
    });
    Entity* old = CreateObject("OldRoot");
    Handle<Entity> oldHandle(old);
    // One second is split into two halves of 30 frames, out and in. Frame 15 is halfway to dark,
    // alpha 15/30 = 0.5, with room for a frame's difference; by frame 33 the scene has been
    // swapped, and by frame 73 the overlay is gone.
    Transition::LoadLevel("Next", 1.0f, {0, 0, 0, 1});
    ASSERT_TRUE(Transition::m_canvas);
    Handle<Entity> overlay = Transition::m_canvas->FindChild("Background Layer");
    ASSERT_TRUE(overlay);
    Frames(15);
    EXPECT_NEAR(overlay->GetComponent<UIImage>()->color.a, 0.5f, 0.05f) << "halfway through the fade-out";
    EXPECT_EQ(built, 0);
    Frames(18);
    EXPECT_EQ(built, 1) << "the scene loads once the screen is dark";
    EXPECT_FALSE(oldHandle);
    EXPECT_TRUE(Transition::m_canvas) << "the overlay survives the load";
    Frames(40);
    EXPECT_FALSE(Transition::m_canvas) << "and is gone once the fade clears";
    EXPECT_NE(Find("NextRoot"), nullptr);
}

// With no length to fade over, the steps still take separate frames: the scene loads in the first,
// with the overlay still up, and the overlay goes in the second.
TEST_F(UiTest, ZeroLengthTransitionLoadsAfterOneFrame) {
    int built = 0;
    Scenes::RegisterBuilder("Instant", [&] { ++built; });
    Transition::LoadLevel("Instant", 0.0f, {1, 1, 1, 1});
    Frames(1);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(Transition::m_canvas);
    Frames(1);
    EXPECT_FALSE(Transition::m_canvas);
}

// The layout area is worked out once per screen size: a new size must be seen at once.
TEST_F(UiTest, AnAnchoredBarFollowsTheScreenWhenItChangesSize) {
    Entity* bar = CreateObject("Bar");
    bar->SetActive(false);  // set up before it awakes, as a template's fields are
    auto* anchor = bar->AddComponent<ScreenAnchor>();
    anchor->left = true;
    anchor->offset = {10, 0, 0};
    bar->SetActive(true);
    Frames(1);
    // The left edge lies half the frame's width from the centre: -720 / 2 + 10 = -350. At 3:4 the
    // reference height of 1280 gives a width of 960, so -960 / 2 + 10 = -470.
    EXPECT_FLOAT_EQ(bar->localPosition.x, -350) << "720 x 1280: the frame is the whole 720 wide";
    Screen::SetSize(720, 960);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->localPosition.x, -470) << "3:4: the frame is 960 reference units wide";
    // Going back to the first size shows that the area worked out for 3:4 is not kept either.
    Screen::SetSize(720, 1280);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->localPosition.x, -350);
}
