// The window's remembered place: what is kept between runs, and what a damaged file falls back to.
#include <gtest/gtest.h>

#include <fstream>

#include "DataFolder.h"
#include "app/WindowPlacement.h"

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
