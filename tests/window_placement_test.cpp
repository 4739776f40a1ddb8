// The window's remembered place: what is kept between runs, and what a damaged file falls back to.
#include <gtest/gtest.h>

#include <fstream>

#include "DataFolder.h"
#include "app/WindowPlacement.h"
#include "engine/sdl/WindowFit.h"

namespace fs = std::filesystem;

TEST(WindowPlacement, APlaceSavedIsThePlaceLoaded) {
    DataFolder data;
    EXPECT_FALSE(WindowPlacement::Load(data.path()));
    WindowPlacement::Save(data.path(), {-40, 25, 450, 800});
    auto g = WindowPlacement::Load(data.path());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, -40);
    EXPECT_EQ(g->y, 25);
    EXPECT_EQ(g->width, 450);
    EXPECT_EQ(g->height, 800);
}

struct DamagedPlace {
    const char* name;
    const char* text;
};
void PrintTo(const DamagedPlace& c, std::ostream* out) { *out << c.name; }

class WindowPlacementDamaged : public ::testing::TestWithParam<DamagedPlace> {};

TEST_P(WindowPlacementDamaged, FallsBackToACentredWindow) {
    DataFolder data;
    std::ofstream(data.path() / "window.json") << GetParam().text;
    EXPECT_FALSE(WindowPlacement::Load(data.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowPlacementDamaged,
    ::testing::Values(DamagedPlace{"NotJson", "x=1"}, DamagedPlace{"NotAnObject", "[1,2,3,4]"},
                      DamagedPlace{"MissingHeight", R"({"x":1,"y":2,"width":300})"},
                      DamagedPlace{"TextForANumber", R"({"x":"1","y":2,"width":300,"height":500})"},
                      DamagedPlace{"Fractions", R"({"x":1.5,"y":2,"width":300,"height":500})"},
                      DamagedPlace{"TooSmall", R"({"x":1,"y":2,"width":3,"height":5})"},
                      DamagedPlace{"Huge", R"({"x":1,"y":2,"width":300000,"height":500})"},
                      DamagedPlace{"FarAway", R"({"x":1e12,"y":2,"width":300,"height":500})"},
                      DamagedPlace{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPlacement, AFolderInPlaceOfTheFileIsIgnored) {
    DataFolder data;
    fs::create_directories(data.path() / "window.json");
    EXPECT_FALSE(WindowPlacement::Load(data.path()));
}

// Windows fitted to the screen's work area: what opens and what a resize ends at, on the screens
// players have. A size that fits is kept; one that does not becomes the largest of its shape that
// does, placed wholly inside the work area with its title bar showing.
TEST(WindowFit, WindowsOpenAndResizeInsideTheWorkArea) {
    using engine::sdl::Rect;
    struct Case {
        const char* what;
        Rect wanted;
        bool placed;          // a remembered place
        Rect room;            // the work area
        Rect want;            // what opens
    } cases[] = {
        {"the default size on a 1366 x 768 laptop", {0, 0, 540, 960}, false, {0, 0, 1366, 728}, {489, 40, 387, 688}},
        {"a remembered size too tall for the screen", {100, 10, 900, 1600}, true, {0, 0, 1280, 1024}, {363, 40, 553, 984}},
        {"a remembered place that fits", {200, 90, 540, 960}, true, {0, 0, 1920, 1080}, {200, 90, 540, 960}},
        {"a remembered place half off the screen", {1700, 90, 540, 960}, true, {0, 0, 1920, 1080}, {690, 80, 540, 960}},
        {"a landscape size that fits", {0, 0, 1000, 800}, false, {0, 0, 1920, 1080}, {460, 160, 1000, 800}},
        {"a work area below a top panel", {0, 0, 540, 960}, false, {0, 32, 1920, 1048}, {690, 96, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect r = engine::sdl::OpenPlace(c.wanted, c.placed, c.room);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_GE(r.y - engine::sdl::kTitleBarAllowance, c.room.y) << "the title bar shows";
        EXPECT_LE(r.y + r.h, c.room.y + c.room.h);
    }
    // A 9:16 window dragged to 900 x 700 on a 1024-high screen: the width leads, the height follows
    // the shape, and the whole stays on the screen (it used to become 900 x 1600).
    const Rect dragged = engine::sdl::KeepShapeResize(900, 700, 540, 960, 9.0 / 16.0, {0, 0, 1280, 1024});
    EXPECT_LE(dragged.h, 1024 - engine::sdl::kTitleBarAllowance);
    EXPECT_NEAR(static_cast<double>(dragged.w) / dragged.h, 9.0 / 16.0, 0.01);
    // A drag that fits is followed exactly.
    const Rect small = engine::sdl::KeepShapeResize(450, 960, 540, 960, 9.0 / 16.0, {0, 0, 1280, 1024});
    EXPECT_EQ(small.w, 450);
    EXPECT_EQ(small.h, 800);
}
