// Reading level files: both forms Tiled writes, every piece name, the rules, weighted draws, and
// bad files that must fail cleanly without touching the loaded level.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "EngineFixture.h"
#include "LevelFixtures.h"
#include "engine/Files.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/UILevelText.h"

namespace {
using nlohmann::json;

// Gives each test its own loader and records what the engine logs, so a test can check both the
// loaded fields and the number of lines written. A good load is expected to log nothing and a
// failed one exactly one line.
class LevelLoaderTest : public EngineTest {
protected:
    // Belongs to the engine object made in SetUp, so the fixture never deletes it. As the first
    // loader created in a test it is also the one behind LevelLoader::instance.
    LevelLoader* loader = nullptr;
    // Grows for the whole test. A test that counts the lines of one load clears it first, unless
    // it has just checked that it is empty.
    std::vector<std::string> lines;

    void SetUp() override {
        EngineTest::SetUp();
        loader = engine::CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        // Installed after the loader exists, so lines logged while creating it are not counted
        // against a test. The lambda holds this fixture's address and must not outlive it.
        engine::Log::SetSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // Removes the sink before the base class tears down. A line logged later would otherwise
        // be pushed into the vector of a destroyed fixture.
        engine::Log::SetSink(nullptr);
        EngineTest::TearDown();
    }
    bool LoadFixture(const std::string& name) { return loader->LoadLevelFromFile(FixturePath(name)); }
    // Turns the edited map back into text, so an edit passes through the same parsing as a real
    // file. The name is what a failure line shows, as in "level bad: width: ...".
    bool LoadJson(const json& map, const std::string& name = "test") {
        return loader->LoadLevelFromText(map.dump(), name);
    }
};

// Sets a property in either form of the map.
void SetProperty(json& map, const std::string& name, const json& value) {
    // A reference, so the changes below land in the caller's map. If the member is absent,
    // operator[] adds it as null, and the push_back at the end turns that null into an array.
    json& props = map["properties"];
    if (props.is_object()) {
        props[name] = value;
        return;
    }
    // In the array form each property is an object with name, type and value. Only the first match
    // changes, and its "type" stays as it was even if the new value is of another kind.
    for (auto& p : props)
        if (p["name"] == name) {
            p["value"] = value;
            return;
        }
    props.push_back({{"name", name}, {"type", "string"}, {"value", value}});
}

// Does nothing when the name is absent. In the bad-file test a misspelled name would therefore
// leave a valid map, and the load would succeed where a failure is expected.
void EraseProperty(json& map, const std::string& name) {
    json& props = map["properties"];
    if (props.is_object()) {
        props.erase(name);
        return;
    }
    // Goes by index because erase takes one, and returns at once because the later elements have
    // moved down by one place.
    for (size_t k = 0; k < props.size(); ++k)
        if (props[k]["name"] == name) {
            props.erase(k);
            return;
        }
}

// The returned reference points into the map, so edits through it change the map. It stays good
// only until the layers array itself gains or loses elements.
json& Layer(json& map, const std::string& name) {
    for (auto& l : map["layers"])
        if (l["name"] == name) return l;
    // Stops the test on a wrong layer name, which would otherwise go on with an unedited map.
    throw std::runtime_error("no layer " + name);
}

// ---- good files --------------------------------------------------------------------------

TEST_F(LevelLoaderTest, ObjectFormReadsEveryRule) {
    // On failure the first logged line tells which member was refused. The empty check is needed
    // because lines[0] on an empty vector is undefined.
    ASSERT_TRUE(LoadFixture("obstacles_object_form")) << (lines.empty() ? "" : lines[0]);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(loader->column, 6);
    EXPECT_EQ(loader->row, 5);
    EXPECT_EQ(loader->moves, 20);
    // Every tile kind, row by row from the top-left.
    EXPECT_EQ(loader->tileLayerData[0], TILE_TYPE::NONE);
    EXPECT_EQ(loader->tileLayerData[1], TILE_TYPE::LIGHT_TILE);
    EXPECT_EQ(loader->tileLayerData[2], TILE_TYPE::DARD_TILE);
    // Cell index is row * column count + column, counted from 0. On this board of 6 columns, 14 =
    // 2 * 6 + 2, the third cell of the third row.
    EXPECT_EQ(loader->tileLayerData[14], TILE_TYPE::PASS_THROUGH);
    EXPECT_EQ(loader->waffleLayerData[6], WAFFLE_TYPE::WAFFLE_1);
    EXPECT_EQ(loader->waffleLayerData[9], WAFFLE_TYPE::WAFFLE_2);
    EXPECT_EQ(loader->waffleLayerData[20], WAFFLE_TYPE::WAFFLE_3);
    EXPECT_EQ(loader->waffleLayerData[0], WAFFLE_TYPE::NONE);
    EXPECT_EQ(loader->cageLayerData[8], CAGE_TYPE::CAGE_1);
    EXPECT_EQ(loader->cageLayerData[21], CAGE_TYPE::CAGE_1);
    // The same cell holds WAFFLE_2 in the waffle layer, so this shows that each layer is read on
    // its own.
    EXPECT_EQ(loader->cageLayerData[9], CAGE_TYPE::NONE);
    EXPECT_EQ(loader->itemLayerData[0], ITEM_TYPE::NONE);
    EXPECT_EQ(loader->itemLayerData[1], ITEM_TYPE::COLLECTIBLE_3);
    EXPECT_EQ(loader->itemLayerData[7], ITEM_TYPE::MARSHMALLOW);
    EXPECT_EQ(loader->itemLayerData[10], ITEM_TYPE::GINGERBREAD_RANDOM);
    EXPECT_EQ(loader->itemLayerData[19], ITEM_TYPE::CHOCOLATE_2_LAYER);
    EXPECT_EQ(loader->itemLayerData[3], ITEM_TYPE::COOKIE_RAMDOM);

    // cookies 1,1,1,0,0,0 with weights 10,10,5,1,1,1: the disabled colours bring no weight.
    EXPECT_EQ(loader->usingCookies, (std::vector{ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_2, ITEM_TYPE::COOKIE_3}));
    // Runs in step with usingCookies: entry k is the colour number of cookie k. Both share
    // cookieWeight, so the three lists must keep the same length and order.
    EXPECT_EQ(loader->usingColors, (std::vector{1, 2, 3}));
    EXPECT_EQ(loader->cookieWeight, (std::vector{10, 10, 5}));
    EXPECT_EQ(loader->usingGingerbreads, (std::vector{ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_3}));
    // Paired by position with usingGingerbreads, so GINGERBREAD_3, second in that list, draws with
    // weight 6.
    EXPECT_EQ(loader->gingerbreadWeight, (std::vector{2, 6}));
    EXPECT_EQ(loader->maxGingerbread, 2);
    EXPECT_EQ(loader->gingerbreadMarkers, (std::vector{1, 4}));  // the trailing empty piece is skipped

    EXPECT_EQ(loader->target1Type, TARGET_TYPE::COOKIE);
    EXPECT_EQ(loader->target1Amount, 30);
    EXPECT_EQ(loader->target1Color, 4);
    EXPECT_EQ(loader->target2Type, TARGET_TYPE::MARSHMALLOW);
    EXPECT_EQ(loader->target2Amount, 5);
    // A target text without a third piece leaves the colour at 0.
    EXPECT_EQ(loader->target2Color, 0);
    EXPECT_EQ(loader->target3Type, TARGET_TYPE::WAFFLE);
    EXPECT_EQ(loader->target4Type, TARGET_TYPE::COLLECTIBLE);
    EXPECT_EQ(loader->target4Amount, 2);
    EXPECT_EQ(loader->target4Color, 3);
    EXPECT_EQ(loader->score1Star, 500);
    EXPECT_EQ(loader->score2Star, 1500);
    EXPECT_EQ(loader->score3Star, 2500);
    EXPECT_EQ(loader->cake, 4);
    EXPECT_EQ(loader->targetText, "Bring the biscuits down");
    EXPECT_EQ(loader->collectibleCollectColumnMarkers, (std::vector{0, 5}));
    EXPECT_EQ(loader->collectibleCollectNodeMarkers, (std::vector{27, 28}));
    EXPECT_EQ(loader->collectibleGenerateMarkers, (std::vector{1, 2, 3}));
    EXPECT_EQ(loader->collectibleMaxOnBoard, 2);
    EXPECT_EQ(loader->marshmallowMoreThanTarget, 3);
}

// Describe turns the whole level into one JSON value, names included, so a single comparison
// covers every field it writes, whichever form the file had.
TEST_F(LevelLoaderTest, ArrayFormWithNumberPropertiesGivesTheSameDescription) {
    ASSERT_TRUE(LoadFixture("obstacles_object_form"));
    json fromObjects = Describe(*loader);
    // A tile number keeps the first name it was given. Without this, names from the object form
    // would stay in force and hide a tileset misread in the array form.
    loader->names.clear();  // judge the array form's own tileset
    ASSERT_TRUE(LoadFixture("obstacles_array_form")) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(Describe(*loader), fromObjects);
}

TEST_F(LevelLoaderTest, EveryItemNameGivesItsKind) {
    // all_items holds the 73 item names in kind order from random_item (1) to collectible_20 (73).
    ASSERT_TRUE(LoadFixture("all_items"));
    // Must be an ASSERT, because the loops below index up to cell 80. The cells split into 73 for
    // the names and 8 for the random cookie.
    ASSERT_EQ(loader->itemLayerData.size(), 81u);
    // Ties the names to the numeric values of ITEM_TYPE: cell 0 must be 1 and cell 72 must be 73.
    // Inserting a kind in the middle of the enum shifts the rest and breaks this.
    for (int k = 0; k < 73; ++k) EXPECT_EQ(ToInt(loader->itemLayerData[k]), k + 1) << "cell " << k;
    for (int k = 73; k < 81; ++k) EXPECT_EQ(loader->itemLayerData[k], ITEM_TYPE::COOKIE_RAMDOM);
    EXPECT_EQ(loader->targetText, "7");  // a number is taken as its text form
    EXPECT_EQ(loader->target4Type, TARGET_TYPE::CAGE);
}

// The text is split at commas and spaces around a piece are ignored. The colour counts only when
// there are exactly three pieces, and an empty text is a valid inactive target, though an empty
// cookies list fails the load.
TEST_F(LevelLoaderTest, TargetTexts) {
    struct Case {
        // JSON and not a string, because a property may also be stored as a number, as in the case
        // with a bare 7.
        json text;
        TARGET_TYPE type;
        int amount, color;
    } cases[] = {
        {"2,30,4", TARGET_TYPE::COOKIE, 30, 4},
        {"1,5000", TARGET_TYPE::SCORE, 5000, 0},
        {"", TARGET_TYPE::NONE, 0, 0},
        {"14,10", TARGET_TYPE::NONE, 10, 0},  // unknown type: inactive
        {"0,10", TARGET_TYPE::NONE, 10, 0},
        {"7", TARGET_TYPE::NONE, 0, 0},       // a single value: inactive
        {7, TARGET_TYPE::NONE, 0, 0},
        {"5,2,3,9", TARGET_TYPE::COLLECTIBLE, 2, 0},  // a fourth piece drops the colour
        {" 13 , 3 ", TARGET_TYPE::ROCK_CANDY, 3, 0},
    };
    json map = FixtureJson("more_targets");
    // One map and one loader serve every case, so each load must overwrite all three fields. After
    // "2,30,4" has set colour 4, "1,5000" has to bring it back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.dump());
        SetProperty(map, "target_1", c.text);
        // An unknown or inactive type must still load. Only a piece that is not an integer, such
        // as "2,lots", fails the file.
        ASSERT_TRUE(LoadJson(map));
        EXPECT_EQ(loader->target1Type, c.type);
        EXPECT_EQ(loader->target1Amount, c.amount);
        EXPECT_EQ(loader->target1Color, c.color);
    }
    // the rest of more_targets: the four target types no other fixture uses
    EXPECT_EQ(loader->target2Type, TARGET_TYPE::GINGERBREAD);
    EXPECT_EQ(loader->target3Type, TARGET_TYPE::CHOCOLATE);
    EXPECT_EQ(loader->target4Type, TARGET_TYPE::ROCK_CANDY);
}

TEST_F(LevelLoaderTest, LayerValueZeroIsEmptyAndOneIsTileNumberZero) {
    // Keys are tile numbers, one less than the layer value: value 2 looks up "1" and finds
    // dark_tile. The "-1" entry is a trap, since value 0 would become -1 and wrongly give red if
    // it were not handled before the lookup.
    loader->names = {{"0", "blue"}, {"-1", "red"}, {"1", "dark_tile"}, {"2", "waffle_3"}, {"3", "cage_1"}};
    EXPECT_EQ(loader->DataToItemType(0), ITEM_TYPE::NONE);  // names is not asked for 0
    EXPECT_EQ(loader->DataToItemType(1), ITEM_TYPE::COOKIE_1);
    EXPECT_EQ(loader->DataToTileType(2), TILE_TYPE::DARD_TILE);
    EXPECT_EQ(loader->DataToTileType(0), TILE_TYPE::NONE);
    EXPECT_EQ(loader->DataToWaffleType(3), WAFFLE_TYPE::WAFFLE_3);
    EXPECT_EQ(loader->DataToCageType(4), CAGE_TYPE::CAGE_1);
    EXPECT_EQ(loader->DataToItemType(2), ITEM_TYPE::NONE);  // a tile name is not a piece
    // Looks up "98", which has no name. The conversion itself just gives NONE; refusing a number
    // outside the tileset is done while reading the file.
    EXPECT_EQ(loader->DataToItemType(99), ITEM_TYPE::NONE);
    struct Case {
        int data;
        TARGET_TYPE want;
    } targets[] = {{0, TARGET_TYPE::NONE}, {1, TARGET_TYPE::SCORE}, {13, TARGET_TYPE::ROCK_CANDY},
                   {14, TARGET_TYPE::NONE}, {-2, TARGET_TYPE::NONE}};
    // The valid types run from 1 to 13, so the table tries both ends, the value just past the top,
    // zero and a negative. The call is static and needs no loaded level.
    for (const auto& t : targets) EXPECT_EQ(LevelDescription::DataToTargetType(t.data), t.want);
}

TEST_F(LevelLoaderTest, PieceNameIsTheFileNameWithoutItsExtensions) {
    struct Case {
        const char* image;
        const char* name;
    } cases[] = {
        {"../pieces/blue_bomb_breaker.png", "blue_bomb_breaker"},
        {"red.png", "red"},
        {"marshmallow", "marshmallow"},
        {"art.v2/green.tar.png", "green"},
        {"/abs/path/orange_x_breaker.svg", "orange_x_breaker"},
        {"folder/", ""},
    };
    json map = FixtureJson("more_targets");
    // Refers to the tiles inside map, so the added pieces are still there for the second load
    // below.
    json& tiles = map["tilesets"][0]["tiles"];
    int first = 100;
    // Case k becomes tile 100 + k. The read-back loop below restarts the same count, so both must
    // walk the table in the same order.
    for (const auto& c : cases) tiles[std::to_string(first++)] = {{"image", c.image}};
    ASSERT_TRUE(LoadJson(map));
    first = 100;
    for (const auto& c : cases) EXPECT_EQ(loader->names.at(std::to_string(first++)), c.name) << c.image;
    // a name outside the tables is no error: the cell is simply empty in that layer
    Layer(map, "item_layer")["data"][0] = 101 + 1;  // tile 101: red.png
    Layer(map, "item_layer")["data"][1] = 105 + 1;  // tile 105: the empty name
    // Tile 105 is listed in the tileset but its name matches no piece, which loads as an empty
    // cell. A number the tileset does not list at all would fail the load.
    ASSERT_TRUE(LoadJson(map));
    EXPECT_EQ(loader->itemLayerData[0], ITEM_TYPE::COOKIE_5);
    EXPECT_EQ(loader->itemLayerData[1], ITEM_TYPE::NONE);
}

// Names are added to the loader's table but never replaced by a later load. Layer values are
// decoded through that table and not through the new file's own tileset.
TEST_F(LevelLoaderTest, TileNumbersKeepTheirFirstNameAcrossLoads) {
    ASSERT_TRUE(LoadFixture("more_targets"));
    EXPECT_EQ(loader->names.at("8"), "random_item");
    json other = FixtureJson("more_targets");
    other["tilesets"][0]["tiles"]["8"]["image"] = "../pieces/marshmallow.png";
    other["tilesets"][0]["tiles"]["500"] = {{"image", "rainbow.png"}};
    // Layer value 501 stands for tile 500, the rainbow piece added just above.
    Layer(other, "item_layer")["data"][1] = 501;
    ASSERT_TRUE(LoadJson(other));
    EXPECT_EQ(loader->names.at("8"), "random_item");
    EXPECT_EQ(loader->names.at("500"), "rainbow");  // new numbers are still learnt
    // The second file calls tile 8 a marshmallow, yet the cell decodes to the random cookie
    // because the name from the first load wins.
    EXPECT_EQ(loader->itemLayerData[0], ITEM_TYPE::COOKIE_RAMDOM);
    EXPECT_EQ(loader->itemLayerData[1], ITEM_TYPE::COOKIE_RAINBOW);
}

TEST_F(LevelLoaderTest, AFileEditedBetweenTwoLoadsIsReadAgain) {
    // The designer's loop: save in Tiled, play, save again, play again; by number or by file.
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("bakeshop-edits-" + std::to_string(::getpid()));
    fs::create_directories(root / "Levels");
    const fs::path file = root / "Levels" / "7.json";
    // The temporary folder is listed ahead of the game's assets, so level 7 is to come from here.
    engine::Resources::SetRoots({root, BAKESHOP_ASSETS_DIR});
    // The stream is a temporary, so it is flushed and closed at the end of the statement. The load
    // that follows therefore sees the complete file.
    auto save = [&](const json& map) { std::ofstream(file, std::ios::trunc) << map.dump(); };
    const json original = FixtureJson("more_targets");
    json edited = original;
    SetProperty(edited, "moves", "13");  // same length: a cache that looked at the size alone would miss it
    // Copied from the edited map and not the original, so the moves stay at 13 and the piece is
    // the only difference from the step before.
    json rainbow = edited;
    Layer(rainbow, "item_layer")["data"][0] = 9 + 1;  // tile 9: rainbow.png
    json broken = original;
    broken.erase("width");

    // The order of the rows matters, because a failed load keeps the previous level. The broken
    // saves expect 13 moves and the rainbow piece, both left by the step before them.
    const struct {
        const char* what;
        const json* map;
        bool loads;
        int moves;           // of the level loaded afterwards (a failed load keeps the last one)
        ITEM_TYPE firstItem;
    } steps[] = {
        {"the first save", &original, true, 12, ITEM_TYPE::COOKIE_RAMDOM},
        {"played again unchanged", &original, true, 12, ITEM_TYPE::COOKIE_RAMDOM},
        {"an edit of the moves", &edited, true, 13, ITEM_TYPE::COOKIE_RAMDOM},
        {"an edit of a piece", &rainbow, true, 13, ITEM_TYPE::COOKIE_RAINBOW},
        {"a broken save", &broken, false, 13, ITEM_TYPE::COOKIE_RAINBOW},
        {"the broken save played again", &broken, false, 13, ITEM_TYPE::COOKIE_RAINBOW},
        {"back to the first save", &original, true, 12, ITEM_TYPE::COOKIE_RAMDOM},
    };
    for (bool byNumber : {true, false}) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (byNumber ? " (by number)" : " (by file)"));
            // Written on every step, even when the content is the same. The saves follow each
            // other so quickly that the file's modification time may not tell them apart.
            save(*step.map);
            lines.clear();
            // LoadLevel(false) picks its file by this field, so it is set again before each step.
            loader->level = 7;
            EXPECT_EQ(byNumber ? loader->LoadLevel(false) : loader->LoadLevelFromFile(file.string()), step.loads);
            EXPECT_EQ(lines.size(), step.loads ? 0u : 1u) << "a failed load says so every time";
            EXPECT_EQ(loader->moves, step.moves);
            EXPECT_EQ(loader->itemLayerData.at(0), step.firstItem);
        }
    }
    fs::remove_all(root);
}

// Guards against sharing decoded pieces between loaders: the same text may be parsed once, but
// what a tile number means depends on the names each loader already holds.
TEST_F(LevelLoaderTest, TheSameTextIsReadWithTheNumberingOfTheLoaderThatReadsIt) {
    ASSERT_TRUE(LoadFixture("more_targets"));  // tile 8 is the random piece
    EXPECT_EQ(loader->itemLayerData[0], ITEM_TYPE::COOKIE_RAMDOM);
    // Another loader that met tile 8 first as a marshmallow keeps that name for the same file.
    auto* other = engine::CreateObject("Other")->AddComponent<LevelLoader>();
    json marshmallow = FixtureJson("more_targets");
    marshmallow["tilesets"][0]["tiles"]["8"]["image"] = "../pieces/marshmallow.png";
    ASSERT_TRUE(other->LoadLevelFromText(marshmallow.dump(), "marshmallow"));
    ASSERT_TRUE(other->LoadLevelFromFile(FixturePath("more_targets")));
    EXPECT_EQ(other->itemLayerData[0], ITEM_TYPE::MARSHMALLOW);
    // Reads the file again after the other loader has decoded it as a marshmallow. The first
    // loader must still get its own meaning of tile 8.
    ASSERT_TRUE(LoadFixture("more_targets"));
    EXPECT_EQ(loader->itemLayerData[0], ITEM_TYPE::COOKIE_RAMDOM);
}

TEST_F(LevelLoaderTest, LoadLevelReadsLevelsByNumberAndDebugReadsTheTestLevel) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("bakeshop-levels-" + std::to_string(::getpid()));
    fs::create_directories(root / "Levels");
    // Overwriting is allowed so that a folder left by an earlier run with the same process id does
    // not make the copy throw.
    fs::copy_file(FixturePath("more_targets"), root / "Levels" / "7.json", fs::copy_options::overwrite_existing);
    engine::Resources::SetRoots({root, BAKESHOP_ASSETS_DIR});

    loader->level = 7;
    ASSERT_TRUE(loader->LoadLevel(false));
    EXPECT_EQ(loader->column, 3);
    EXPECT_EQ(loader->level, 7);

    ASSERT_TRUE(loader->LoadLevel(true));  // the test level from the game's assets
    // A debug load replaces the level number as well, so the 7 set above is gone afterwards.
    EXPECT_EQ(loader->level, 999);
    EXPECT_EQ(loader->column, 9);
    EXPECT_EQ(loader->row, 9);
    EXPECT_EQ(loader->itemLayerData, std::vector<ITEM_TYPE>(81, ITEM_TYPE::COOKIE_RAMDOM));
    // Comparing sets proves that both tile shades occur and that nothing else does, so the board
    // has no holes.
    EXPECT_EQ(std::set<TILE_TYPE>(loader->tileLayerData.begin(), loader->tileLayerData.end()),
              (std::set{TILE_TYPE::LIGHT_TILE, TILE_TYPE::DARD_TILE}));
    EXPECT_NE(loader->target1Type, TARGET_TYPE::NONE);
    EXPECT_NE(loader->target2Type, TARGET_TYPE::NONE);
    EXPECT_EQ(loader->target3Type, TARGET_TYPE::NONE);
    EXPECT_GE(loader->usingCookies.size(), 3u);
    // Also the starting point for the count below: the single line found after the failed load can
    // only come from that load.
    EXPECT_TRUE(lines.empty());

    // No file for the level: false, one line, and the test level stays loaded.
    json before = Describe(*loader);
    loader->level = 1000;
    EXPECT_FALSE(loader->LoadLevel(false));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("level 1000"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Levels/1000"), std::string::npos) << lines[0];
    EXPECT_EQ(Describe(*loader), before);
    fs::remove_all(root);
}

// The title is "关卡" with the number when level is not 0, and otherwise the file name without its
// extension. The last case checks that a file name does not linger once a numbered level is
// loaded.
TEST_F(LevelLoaderTest, ALevelFileGoesByItsNumberOrElseItsFileName) {
    engine::Resources::SetRoots({BAKESHOP_ASSETS_DIR});
    const std::string file = FixturePath("more_targets");
    const struct {
        const char* what;
        int level;
        bool fromFile;
        const char* title;
    } cases[] = {
        {"a level file given a number", 12, true, "关卡 12"},
        {"a level file without one", 0, true, "more_targets"},
        {"the game's own level after a file", 999, false, "关卡 999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loader->level = c.level;
        ASSERT_TRUE(c.fromFile ? loader->LoadLevelFromFile(file) : loader->LoadLevel(false));
        EXPECT_EQ(loader->Title(), c.title);
        // The dialogs' "关卡 {level}" says the same as the top bar.
        EXPECT_EQ(UILevelText::Fill("关卡 {level}"), c.title);
    }
    // A name longer than the top bar has room for keeps its first letters, whole ones.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bakeshop-title-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The results fit a width of 12 where a Chinese character takes two. "twelve-chars" is exactly
    // 12 and stays; the longer name keeps 11 letters plus the ellipsis. Six Chinese characters
    // make 12 and stay, while nine are cut to five, 10 + 1, as a sixth would give 13.
    for (const auto& [name, title] : {std::pair{"twelve-chars.json", "twelve-chars"},
                                      std::pair{"a-rather-long-level-name.json", "a-rather-lo…"},
                                      std::pair{"第十二关设计.json", "第十二关设计"},
                                      std::pair{"第十二关的新设计稿.json", "第十二关的…"}}) {
        fs::copy_file(file, dir / name);
        // The loop above left 999 here, and a number would take the place of the file name in the
        // title.
        loader->level = 0;
        ASSERT_TRUE(loader->LoadLevelFromFile((dir / name).string()));
        EXPECT_EQ(loader->Title(), title);
    }
    fs::remove_all(dir);
}

// Each case breaks one thing in a good fixture and expects false, one log line naming the member
// and the problem, and an unchanged level. A new check in the loader needs a row here with the
// exact member path.
TEST_F(LevelLoaderTest, BadFilesFailWithOneLineAndLeaveTheLevelAsItWas) {
    using Edit = std::function<void(json&)>;
    struct Case {
        const char* form;  // the fixture edited
        Edit edit;
        // The path as the loader prints it: array elements by index and object members by name, so
        // the same tileset fault reads tiles[2] in one form and tiles.3 in the other. Layer totals
        // go by layer name.
        const char* member;
        // Part of the expected message. Layers with the same name are counted together: a repeated
        // tile_layer gives 30 + 30 = 60 values and a removed cage_layer 0. Layer value 999 is
        // reported as tile 998, and 99999999999 is refused because it does not fit an int.
        const char* problem;
    } cases[] = {
        {"obstacles_object_form", [](json& m) { m.erase("width"); }, "width", "missing"},
        {"obstacles_object_form", [](json& m) { m["height"] = "five"; }, "height", "not a decimal integer"},
        {"obstacles_object_form", [](json& m) { m["width"] = json::array(); }, "width", "not a number or a text"},
        {"obstacles_object_form", [](json& m) { m["width"] = 0; }, "width", "at least 1"},
        {"obstacles_object_form", [](json& m) { m["width"] = 6.5; }, "width", "not a decimal integer"},
        // Boards larger than the play scene shows are refused before any layer is read.
        {"obstacles_object_form", [](json& m) { m["width"] = 10; }, "width",
         "must be at most 9 (the columns the play scene can show), is 10"},
        {"obstacles_object_form", [](json& m) { m["height"] = 11; }, "height",
         "must be at most 10 (the rows the play scene can show), is 11"},
        {"obstacles_object_form", [](json& m) { m["width"] = 100000; }, "width", "at most 9"},
        {"obstacles_object_form", [](json& m) { m["height"] = "5000"; }, "height", "at most 10"},
        {"obstacles_object_form", [](json& m) { m.erase("tilesets"); }, "tilesets", "missing"},
        {"obstacles_object_form", [](json& m) { m["tilesets"] = json::object(); }, "tilesets", "not an array"},
        {"obstacles_object_form", [](json& m) { m["tilesets"] = json::array(); }, "tilesets[0]", "missing"},
        {"obstacles_object_form", [](json& m) { m["tilesets"][0].erase("tiles"); }, "tilesets[0].tiles", "missing"},
        {"obstacles_array_form", [](json& m) { m["tilesets"][0] = {{"firstgid", 1}, {"source", "pieces.tsx"}}; },
         "tilesets[0].tiles", "embed the tileset in the map"},
        {"obstacles_object_form", [](json& m) { m["tilesets"][0]["tiles"]["3"].erase("image"); },
         "tilesets[0].tiles.3.image", "missing"},
        {"obstacles_array_form", [](json& m) { m["tilesets"][0]["tiles"][2]["image"] = 12; },
         "tilesets[0].tiles[2].image", "not a text"},
        {"obstacles_array_form", [](json& m) { m["tilesets"][0]["tiles"][2].erase("id"); },
         "tilesets[0].tiles[2].id", "missing"},
        {"obstacles_object_form", [](json& m) { m.erase("layers"); }, "layers", "missing"},
        {"obstacles_object_form", [](json& m) { m["layers"][0]["data"] = "eJzt"; }, "layers[0].data", "not an array"},
        {"obstacles_object_form", [](json& m) { m["layers"][1].erase("data"); }, "layers[1].data", "missing"},
        {"obstacles_object_form", [](json& m) { m["layers"][2]["data"][4] = 2.5; }, "layers[2].data[4]",
         "not a tile number"},
        {"obstacles_object_form", [](json& m) { m["layers"][2]["data"][4] = -3; }, "layers[2].data[4]",
         "not a tile number"},
        {"obstacles_object_form", [](json& m) { m["layers"][2]["data"][4] = "9"; }, "layers[2].data[4]",
         "not a number"},
        {"obstacles_object_form", [](json& m) { m["layers"][3]["data"][4] = 999; }, "layers[3].data[4]",
         "tile number 998 is not in the tileset"},
        {"obstacles_object_form", [](json& m) { Layer(m, "tile_layer")["data"].erase(29); }, "layers.tile_layer",
         "29 values for a 6 x 5 map (30 cells)"},
        {"obstacles_object_form", [](json& m) { Layer(m, "item_layer")["data"].push_back(0); }, "layers.item_layer",
         "31 values"},
        {"obstacles_object_form", [](json& m) { m["layers"].erase(3); }, "layers.cage_layer", "0 values"},
        {"obstacles_object_form", [](json& m) { m["layers"].push_back(m["layers"][0]); }, "layers.tile_layer",
         "60 values"},
        {"obstacles_object_form", [](json& m) { m.erase("properties"); }, "properties", "missing"},
        {"obstacles_object_form", [](json& m) { m["properties"] = "moves=3"; }, "properties", "not an object"},
        {"obstacles_object_form", [](json& m) { EraseProperty(m, "cookies"); }, "properties.cookies", "missing"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "cookies", "1,x,1,0,0,0"); }, "properties.cookies[1]",
         "\"x\" is not a decimal integer"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "cookies", ""); }, "properties.cookies[0]",
         "is not a decimal integer"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "cookies_weight", "10,10"); },
         "properties.cookies_weight", "2 weights for 6 flags"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "cookies_weight", "10,10,5,1,1,z"); },
         "properties.cookies_weight[5]", "not a decimal integer"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "moves", "twenty"); }, "properties.moves",
         "not a decimal integer"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "moves", "99999999999"); }, "properties.moves",
         "not a decimal integer"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "moves", json::object()); }, "properties.moves",
         "not a text"},
        // A level without a move could never end.
        {"obstacles_object_form", [](json& m) { SetProperty(m, "moves", "0"); }, "properties.moves",
         "must be at least 1, is 0"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "moves", "-4"); }, "properties.moves",
         "must be at least 1, is -4"},
        {"obstacles_object_form", [](json& m) { EraseProperty(m, "target_3"); }, "properties.target_3", "missing"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "target_1", "2,lots"); }, "properties.target_1[1]",
         "not a decimal integer"},
        {"obstacles_object_form", [](json& m) { EraseProperty(m, "score_2_star"); }, "properties.score_2_star",
         "missing"},
        {"obstacles_object_form", [](json& m) { EraseProperty(m, "cake"); }, "properties.cake", "missing"},
        {"obstacles_object_form", [](json& m) { EraseProperty(m, "target_text"); }, "properties.target_text",
         "missing"},
        {"obstacles_object_form", [](json& m) { EraseProperty(m, "gingerbread_weight"); },
         "properties.gingerbread_weight", "missing"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "gingerbread_weight", "2"); },
         "properties.gingerbread_weight", "1 weights for 6 flags"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "collectible_collect_marker", "1,a"); },
         "properties.collectible_collect_marker[1]", "not a decimal integer"},
        {"obstacles_object_form", [](json& m) { SetProperty(m, "marshmallow_more_than_target", true); },
         "properties.marshmallow_more_than_target", "not a text"},
        {"obstacles_array_form", [](json& m) { m["properties"][0].erase("name"); }, "properties[0].name",
         "missing"},
        {"obstacles_array_form", [](json& m) { m["properties"][0].erase("value"); }, "properties[0].value",
         "missing"},
        {"obstacles_array_form", [](json& m) { m["properties"][1] = 3; }, "properties[1]", "not an object"},
    };

    // A level different from the two fixtures being edited, so that any field written by a failed
    // load shows up as a difference.
    ASSERT_TRUE(LoadFixture("all_items"));
    const json before = Describe(*loader);
    for (const auto& c : cases) {
        // A fresh copy for each case, so edits do not pile up and each failure has a single cause.
        json map = FixtureJson(c.form);
        c.edit(map);
        SCOPED_TRACE(std::string(c.member) + ": " + c.problem);
        lines.clear();
        EXPECT_FALSE(LoadJson(map, "bad"));
        ASSERT_EQ(lines.size(), 1u);
        // The colons on both sides pin the whole path, so a message about "layers[2].data" would
        // not pass for "layers[2].data[4]".
        EXPECT_NE(lines[0].find("level bad: " + std::string(c.member) + ": "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
        EXPECT_EQ(Describe(*loader), before);  // nothing half-loaded, no names learnt
    }
}

// Three kinds of refusal: text that does not parse, JSON whose top level is not an object, and
// Tiled's XML, which gets its own advice even behind a byte order mark and spaces. Each must end
// as false and one line, not as an exception.
TEST_F(LevelLoaderTest, TextsThatAreNotALevel) {
    struct Case {
        std::string text;
        const char* problem;
    } cases[] = {
        {"", "file: not valid JSON"},
        {"{\"width\": 9,", "file: not valid JSON"},
        {"[1, 2, 3]", "file: not a JSON object"},
        {"\"level\"", "file: not a JSON object"},
        {std::string("{\"width\":\"\xff\"}"), "file: not valid JSON"},
        {"555E5555E", "file: not valid JSON"},  // a number beyond any type (found by the fuzzer)
        {"{\"width\": 1e999}", "file: not valid JSON"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" width=\"9\">",
         "file: a Tiled map in TMX (XML), not JSON; save it as JSON (File › Export As)"},
        {"\xEF\xBB\xBF  <map version=\"1.0\"/>", "file: a Tiled map in TMX (XML)"},
    };
    for (const auto& c : cases) {
        lines.clear();
        EXPECT_FALSE(loader->LoadLevelFromText(c.text, "junk"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("level junk: ") + c.problem), std::string::npos) << lines[0];
    }
    lines.clear();
    // The line must carry the path, because here there is no content to complain about.
    EXPECT_FALSE(loader->LoadLevelFromFile("/nonexistent/level.json"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent/level.json"), std::string::npos);
}

// ---- weighted draws ------------------------------------------------------------------------

TEST_F(LevelLoaderTest, CookieDrawsFollowTheWeights) {
    ASSERT_TRUE(LoadFixture("obstacles_object_form"));  // blue 10, green 10, orange 5
    // A fixed seed makes the draws repeatable, so the tolerances below cannot fail now and then by
    // chance.
    engine::Random::SeedAll(12345);
    const int draws = 50000;
    std::map<ITEM_TYPE, int> seen;
    for (int k = 0; k < draws; ++k) ++seen[loader->RandomCookie()];
    // Shows that no disabled cookie is drawn. It has to come before the lookups below, since
    // operator[] on a map adds a missing key and would change the size.
    EXPECT_EQ(seen.size(), 3u);
    // orange is 5/25 = 0.2; four standard deviations of a binomial at n = 50000 is about 0.007
    EXPECT_NEAR(seen[ITEM_TYPE::COOKIE_3] / double(draws), 0.2, 0.007);
    // Blue is 10/25 = 0.4. Four standard deviations are 4 * sqrt(0.4 * 0.6 / 50000), about 0.0088,
    // so the margin is wider than for orange.
    EXPECT_NEAR(seen[ITEM_TYPE::COOKIE_1] / double(draws), 0.4, 0.009);

    std::map<int, int> colors;
    // Colours are drawn with the cookies' weights, so colour 3 must appear as often as the orange
    // cookie.
    for (int k = 0; k < draws; ++k) ++colors[loader->RandomColor()];
    EXPECT_EQ(colors.size(), 3u);
    EXPECT_NEAR(colors[3] / double(draws), 0.2, 0.007);

    std::map<ITEM_TYPE, int> men;  // gingerbread 1 weight 2, gingerbread 3 weight 6
    for (int k = 0; k < draws; ++k) ++men[loader->RandomGingerbread()];
    EXPECT_EQ(men.size(), 2u);
    // 6 / (2 + 6) = 0.75, and four standard deviations at 50000 draws are about 0.0077.
    EXPECT_NEAR(men[ITEM_TYPE::GINGERBREAD_3] / double(draws), 0.75, 0.008);
}

// Sets the lists by hand and changes the weights between draws with no load in between, so a total
// remembered from an earlier draw would give wrong pieces here.
TEST_F(LevelLoaderTest, WeightsAreReadOnEveryDrawAndAnEmptyPoolGivesNone) {
    loader->usingCookies = {ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_2};
    loader->usingColors = {1, 2};
    loader->cookieWeight = {0, 5};  // blue is in use but never drawn
    // With weights 0 and 5 the first cookie's share is empty, so one blue in 200 draws means the
    // boundary between the shares is off by one.
    for (int k = 0; k < 200; ++k) ASSERT_EQ(loader->RandomCookie(), ITEM_TYPE::COOKIE_2);
    loader->cookieWeight = {5, 0};
    for (int k = 0; k < 200; ++k) ASSERT_EQ(loader->RandomCookie(), ITEM_TYPE::COOKIE_1);

    // Nothing to draw from: no crash, no piece.
    loader->cookieWeight = {0, 0};
    EXPECT_EQ(loader->RandomCookie(), ITEM_TYPE::NONE);
    // Colour 0 stands for no colour, matching ITEM_TYPE::NONE from the cookie draw with the same
    // zero total.
    EXPECT_EQ(loader->RandomColor(), 0);
    loader->usingCookies.clear();
    loader->cookieWeight.clear();
    EXPECT_EQ(loader->RandomCookie(), ITEM_TYPE::NONE);
    // No level was loaded in this test, so the gingerbread lists have been empty from the start.
    EXPECT_EQ(loader->RandomGingerbread(), ITEM_TYPE::NONE);

    // Huge weights draw without building a pool of that size.
    loader->usingCookies = {ITEM_TYPE::COOKIE_4, ITEM_TYPE::COOKIE_5};
    // The sum is 4000000000, beyond the 2147483647 a 32-bit int can hold, so the total must be
    // kept in a wider type.
    loader->cookieWeight = {2000000000, 2000000000};
    std::set<ITEM_TYPE> seen;
    for (int k = 0; k < 100; ++k) seen.insert(loader->RandomCookie());
    // Both must turn up. With equal weights the chance of 100 draws missing one of them is about 2
    // in 2^100.
    EXPECT_EQ(seen, (std::set{ITEM_TYPE::COOKIE_4, ITEM_TYPE::COOKIE_5}));
}

// ---- the shared instance ---------------------------------------------------------------------

TEST_F(LevelLoaderTest, TheFirstLoaderIsSharedAndSurvivesSceneLoadsAndCopiesGoAway) {
    // The loader made in SetUp was the first, so it took the shared place. Later ones must leave
    // it alone.
    EXPECT_EQ(LevelLoader::instance.get(), loader);
    EXPECT_TRUE(loader->entity()->survivesSceneLoad());
    auto* copy = engine::CreateObject("LevelLoader")->AddComponent<LevelLoader>();
    // A handle becomes empty when its component is destroyed, so it can be tested after the frame,
    // when the raw pointer must no longer be used.
    engine::Handle<LevelLoader> copyHandle = copy;
    Frames(1);
    EXPECT_FALSE(copyHandle);
    EXPECT_EQ(LevelLoader::instance.get(), loader);
}

TEST_F(LevelLoaderTest, ClearEmptiesTheLevelButKeepsNamesAndTheValuesTheNextLoadOverwrites) {
    ASSERT_TRUE(LoadFixture("obstacles_object_form"));
    loader->Clear();
    json d = Describe(*loader);
    // The keys must be spelled as Describe writes them: operator[] gives null for an absent key,
    // and null counts as empty.
    for (const char* list : {"tileLayerData", "waffleLayerData", "itemLayerData", "cageLayerData", "usingCookies",
                             "usingColors", "cookieWeight", "usingGingerbreads", "gingerbreadWeight",
                             "gingerbreadMarkers", "collectibleCollectColumnMarkers",
                             "collectibleCollectNodeMarkers", "collectibleGenerateMarkers"})
        EXPECT_TRUE(d[list].empty()) << list;
    // One entry for each of the four targets, as type, amount and colour; type 0 is NONE.
    EXPECT_EQ(d["targets"], json::parse("[[0,0,0],[0,0,0],[0,0,0],[0,0,0]]"));
    EXPECT_EQ(d["maxGingerbread"], 0);
    EXPECT_EQ(d["collectibleMaxOnBoard"], 0);
    EXPECT_EQ(d["marshmallowMoreThanTarget"], 0);
    // From here on the values are those of the loaded fixture. Clear leaves them in place, so
    // after it the board size no longer matches the emptied layers until the next load.
    EXPECT_EQ(d["column"], 6);
    EXPECT_EQ(d["moves"], 20);
    EXPECT_EQ(d["stars"], json::parse("[500,1500,2500]"));
    EXPECT_EQ(d["cake"], 4);
    EXPECT_EQ(d["targetText"], "Bring the biscuits down");
    // Names must survive Clear, because tile numbers keep their first name for the life of the
    // loader.
    EXPECT_EQ(d["names"].size(), 81u);
}

}  // namespace
