// Off-screen drawing: the picture has the requested size and the sprite's pixels where it was drawn.
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "engine/sdl/Backends.h"

using ScreenshotsDrawn = EngineTest;

using namespace engine;

// The picture goes through the whole path: draw list, off-screen renderer, PNG file, then back in
// through SDL_image, so a fault in drawing or in saving both show up as wrong pixels.
TEST_F(ScreenshotsDrawn, HeadlessScreenshotShowsTheSprite) {
    Screen::SetSize(160, 320);  // 20 pixels per unit with the default camera
    std::string error;
    auto renderer = sdl::CreateOffscreenRenderer(160, 320, error);
    ASSERT_TRUE(renderer) << error;
    Entity* o = CreateObject("square");
    // The 160 by 320 picture is 8 by 16 units with its middle at pixel (80, 160). One unit right
    // adds 20 to x, and one unit up takes 20 from y because picture rows count downwards, hence
    // (100, 140).
    o->localPosition = {1, 1, 0};  // centre at pixel (100, 140)
    o->AddComponent<SpriteRenderer>()->SetSprite("red_square");
    Camera::main().background = {0, 0, 1, 1};
    renderer->Render(BuildDrawList(), Camera::main().background);
    std::string file = (std::filesystem::temp_directory_path() / ("bakeshop-shot-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(renderer->SavePng(file));

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded surface may have another pixel layout; RGBA32 fixes the bytes in memory as R, G,
    // B, A, which the pixel reader below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 160);
    EXPECT_EQ(s->h, 320);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by pitch, not by width times 4, since SDL may pad a row.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(100, 140), (std::array<int, 3>{255, 0, 0})) << "inside the sprite";
    EXPECT_EQ(pixel(20, 300), (std::array<int, 3>{0, 0, 255})) << "background";
    // This probe is 11 pixels right of the sprite's centre, so it bounds the drawn width: a sprite
    // drawn too large would turn it red.
    EXPECT_EQ(pixel(111, 140), (std::array<int, 3>{0, 0, 255})) << "just right of the sprite";
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}

TEST(Screenshots, BadInputExitsWithAClearError) {
    std::string bin = BAKESHOP_BINARY;
    struct Case {
        std::string args;
        int code;
    } cases[] = {
        {"--no-such-option", 2},
        {"--level zero", 2},
        {"--headless --seconds 0.1 --data-dir /proc/bakeshop-nope", 3},
    };
    for (const Case& c : cases) {
        // std::system returns a wait status, not the exit code, so a normal exit is checked before
        // the code is taken out of it.
        int rc = std::system((bin + " " + c.args + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), c.code) << c.args;
    }
}

TEST(Screenshots, BotsNeverTouchThePlayersSave) {
    namespace fs = std::filesystem;
    fs::path home = fs::temp_directory_path() / ("bakeshop-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    // The data home is pointed at a fresh, empty folder for this one command, so a "bakeshop"
    // entry found there afterwards can come from this run alone.
    std::string cmd = "XDG_DATA_HOME='" + home.string() + "' " + BAKESHOP_BINARY +
                      " --headless --level 999 --autoplay random --seed 5 >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    EXPECT_FALSE(fs::exists(home / "bakeshop")) << "the bot played in the player's data folder";
    fs::remove_all(home);
}
