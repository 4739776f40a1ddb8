// Tiled itself as the judge: the editor opens each of our levels and saves it again in the form it
// writes today, and the loader must read the same level from both files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LevelFixtures.h"
#include "match3/LevelLoader.h"

namespace {
namespace fs = std::filesystem;

std::string FindTiled() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / "tiled";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

class TiledRoundTrip : public EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TiledRoundTrip, TheLoaderReadsWhatTiledWrites) {
    const std::string tiled = FindTiled();
    if (tiled.empty())
        GTEST_SKIP() << "the Tiled map editor is not installed (Debian package \"tiled\"), so the round trip "
                        "through Tiled is not checked";
    const bool shipped = GetParam().find_first_not_of("0123456789") == std::string::npos;
    const std::string source =
        shipped ? std::string(BAKESHOP_ASSETS_DIR) + "/Levels/" + GetParam() + ".json" : FixturePath(GetParam());
    const fs::path out = fs::temp_directory_path() /
                         ("bakeshop-tiled-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::create_directories(out);
    const fs::path exported = out / "exported.json";
    const fs::path log = out / "tiled.log";
    const std::string command = "QT_QPA_PLATFORM=offscreen timeout 120 '" + tiled + "' --export-map json '" + source +
                                "' '" + exported.string() + "' >'" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadText(log.string());
    ASSERT_TRUE(fs::exists(exported));

    auto* loader = engine::CreateObject("LevelLoader")->AddComponent<LevelLoader>();
    ASSERT_TRUE(loader->LoadLevelFromFile(source));
    const nlohmann::json original = Describe(*loader);
    loader->names.clear();  // read the exported tileset on its own
    ASSERT_TRUE(loader->LoadLevelFromFile(exported.string()));
    EXPECT_EQ(Describe(*loader), original);

    // Tiled writes today's form, whichever form it read.
    auto map = nlohmann::json::parse(ReadText(exported.string()));
    EXPECT_TRUE(map["properties"].is_array());
    EXPECT_TRUE(map["tilesets"][0]["tiles"].is_array());
    // A shipped level is kept in the form Tiled writes: saving it in the editor changes nothing but
    // the editor's version stamp (and the pictures' paths, written relative to where it saves).
    if (shipped && GetParam() != "999") {
        auto kept = nlohmann::json::parse(ReadText(source));
        for (nlohmann::json* m : {&map, &kept}) {
            m->erase("tiledversion");
            for (auto& tile : (*m)["tilesets"][0]["tiles"])
                tile["image"] = fs::path(tile["image"].get<std::string>()).filename().string();
        }
        EXPECT_EQ(map, kept);
    }
    fs::remove_all(out);
}

std::vector<std::string> LevelsToCheck() {
    std::vector<std::string> levels = {"obstacles_object_form", "obstacles_array_form", "all_items", "more_targets",
                                       "999"};
    for (int n = 1; n <= 100; ++n) levels.push_back(std::to_string(n));  // every shipped level
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, TiledRoundTrip, ::testing::ValuesIn(LevelsToCheck()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "level_" + info.param; });

}  // namespace
