// Settings: the scene values of the managers template, the resource paths, the storage keys and
// the first-run switches.
#include <filesystem>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "EngineFixture.h"
#include "engine/Prefs.h"
#include "match3/LevelLoader.h"
#include "progress/Configure.h"
#include "progress/GameData.h"
#include "progress/InitialPreferences.h"
#include "match3/ModelRegistry.h"

namespace {
namespace fs = std::filesystem;

// Gives each settings test a data folder of its own, an empty preference store and a record of
// what the engine logged. The tests judge scene values partly by that record: a value that could
// not be applied shows up as a log line, not as a failed call.
class SettingsTest : public EngineTest {
protected:
    // Built with the fixture and so in place before SetUp runs; the save file that the managers
    // create lands here, which the first test checks. It is destroyed after TearDown.
    DataFolder folder;
    // Filled by the log sink that SetUp installs, one entry for each logged line, in the order
    // they were logged.
    std::vector<std::string> lines;

    // The base set-up comes first. Resource roots and model components follow before a test body
    // runs, because spawning the managers template needs both.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({BAKESHOP_ASSETS_DIR});
        RegisterModelComponents();
        // A key left by an earlier test would count as already set and keep the first-run switches
        // from being written, so the store is emptied here as well as in TearDown.
        engine::Preferences::DeleteAll();
        // The sink is installed last, so lines logged by the steps above are not recorded. It
        // captures this fixture and must be taken out before the fixture dies.
        engine::Log::SetSink([this](const std::string& l) { lines.push_back(l); });
    }
    // Undoes SetUp in reverse. The sink goes first: it points into this fixture, and a line logged
    // after the fixture is destroyed would be pushed into a dead vector.
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        engine::Preferences::DeleteAll();
        EngineTest::TearDown();
    }
};

// Follows the managers through their life: spawned from the template, kept across a scene change,
// then spawned a second time. The parts build on each other, so their order matters: the second
// spawn has to meet the managers that survived the scene change.
TEST_F(SettingsTest, TheManagersTemplateBringsEveryManagerWithItsSceneValues) {
    ASSERT_TRUE(engine::Spawn("Prefabs/Managers"));
    // The message reads lines[0] although the list is expected to be empty. That works because
    // GoogleTest evaluates the streamed part only when the check fails, and then there is at least
    // one line.
    EXPECT_TRUE(lines.empty()) << lines[0];  // no unknown or mistyped scene value
    // These are ASSERTs, not EXPECTs, because the code below dereferences the instances and has to
    // stop here if one is missing.
    ASSERT_TRUE(Configure::instance);
    ASSERT_TRUE(GameData::instance);
    ASSERT_TRUE(LevelLoader::instance);
    const Configure& c = *Configure::instance;
    EXPECT_FLOAT_EQ(c.swapTime, 0.2f);
    EXPECT_FLOAT_EQ(c.destroyTime, 0.3f);
    EXPECT_FLOAT_EQ(c.dropTime, 0.1f);
    EXPECT_FLOAT_EQ(c.hintDelay, 5.0f);
    EXPECT_EQ(c.scoreItem, 20);
    EXPECT_EQ(c.maxLife, 5);
    EXPECT_TRUE(c.showHint);
    EXPECT_TRUE(c.checkSwap);
    EXPECT_EQ(c.plusMoves, 5);   // values set by the code, not the scene
    EXPECT_EQ(c.maxLevel, 100);
    EXPECT_EQ(c.autoPopup, 0);
    EXPECT_FALSE(c.beginFiveMoves);
    // GameData read (here: created) the save file; the first-run switches are on.
    EXPECT_TRUE(fs::exists(folder.path() / "cookie.dat"));
    EXPECT_EQ(engine::Preferences::GetInt("music_on"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("sound_on"), 1);
    // The managers outlive a scene change.
    engine::Scenes::RegisterBuilder("SettingsTestEmpty", [] {});
    // Held through a Handle because the object is expected to be destroyed: the handle then tests
    // false, where a plain pointer would dangle and could not be asked.
    engine::Handle<engine::Entity> sceneObject = engine::CreateObject("SceneOnly");
    engine::Scenes::LoadScene("SettingsTestEmpty");
    // One frame is run before looking, so that the scene change and the removal of the old scene's
    // objects have been carried out.
    Frames(1);
    EXPECT_FALSE(sceneObject);
    EXPECT_TRUE(Configure::instance);
    EXPECT_TRUE(GameData::instance);
    EXPECT_TRUE(LevelLoader::instance);

    // A scene visited again brings a second copy: it goes, and the first values stand.
    Configure* first = Configure::instance.get();
    // Raw pointers are kept to compare identity: after the second spawn, the instances must be the
    // very same objects, not merely equal ones.
    GameData* firstData = GameData::instance.get();
    LevelLoader* firstLoader = LevelLoader::instance.get();
    // Moves the value away from the template's 0.2, so the two copies can be told apart. If the
    // second copy took over, or its scene values were written onto the first, swapTime would read
    // 0.2 again instead of 0.5.
    first->swapTime = 0.5f;
    ASSERT_TRUE(engine::Spawn("Prefabs/Managers"));
    Frames(1);
    EXPECT_EQ(Configure::instance.get(), first);
    EXPECT_EQ(GameData::instance.get(), firstData);
    EXPECT_EQ(LevelLoader::instance.get(), firstLoader);
    EXPECT_FLOAT_EQ(Configure::instance->swapTime, 0.5f);
    // The instance pointer alone would not reveal a surplus copy that is still alive in the scene,
    // so the live objects carrying a Configure are counted too. Objects already marked destroyed
    // are skipped, as the list can still hold them.
    int configures = 0;
    for (auto* o : engine::AllObjects())
        if (!o->destroyed() && o->GetComponent<Configure>()) ++configures;
    EXPECT_EQ(configures, 1);
}

// Feeds one component a mix of good and bad values: a bad one is logged and passed over, and it
// does not stop the good ones from being applied.
TEST_F(SettingsTest, UnknownAndMistypedSceneValuesAreLogged) {
    Configure c;
    // "swaptime" differs from the real field in one letter's case, so it is unknown and its 1 does
    // not reach swapTime, which stays 0.25. The "20" for scoreItem is a string, not a number: it
    // is not converted, and the field keeps its 0.
    c.Deserialize(nlohmann::json{{"swapTime", 0.25}, {"swaptime", 1}, {"scoreItem", "20"}, {"showHint", true}});
    EXPECT_FLOAT_EQ(c.swapTime, 0.25f);
    EXPECT_EQ(c.scoreItem, 0);
    EXPECT_TRUE(c.showHint);
    // An ASSERT, since the two checks below index into the list. The exact count also shows that
    // the two good values logged nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"scoreItem\" has the wrong type"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("unknown field \"swaptime\""), std::string::npos) << lines[1];
}

// What counts is whether a key exists, not its value. With music_on preset to 0, music stays 0
// while the missing sound_on becomes 1, so a player who switched the music off does not find it on
// again at the next start.
TEST_F(SettingsTest, FirstRunSwitchesAreWrittenOnlyWhenMissing) {
    struct Case {
        const char* preset;  // key already in the store, with 0
        int music, sound;
    } cases[] = {{nullptr, 1, 1}, {"music_on", 0, 1}, {"sound_on", 1, 0}};
    for (const auto& c : cases) {
        // The cases share one store, so it is emptied before each; otherwise the keys written by
        // the first case would count as present in the second.
        engine::Preferences::DeleteAll();
        if (c.preset) engine::Preferences::SetInt(c.preset, 0);
        // No frame is run before the checks below, so the component has to write the switches
        // while it is being added.
        engine::CreateObject("InitialPreferences")->AddComponent<InitialPreferences>();
        EXPECT_EQ(engine::Preferences::GetInt("music_on"), c.music) << (c.preset ? c.preset : "fresh");
        EXPECT_EQ(engine::Preferences::GetInt("sound_on"), c.sound) << (c.preset ? c.preset : "fresh");
    }
}

// Goes by existence alone: a path that names the wrong but existing asset passes here, and the
// test of spellings below is what catches that for the paths it lists. No fixture is used, so the
// resource root is set here.
TEST(SettingsConfigurePaths, EveryTemplateAndEffectPathNamesAnAsset) {
    engine::Resources::SetRoots({BAKESHOP_ASSETS_DIR});
    struct Case {
        const char* name;
        // A pointer to a static function, so the path is built when the loop calls it. The name
        // beside it is there for the failure message, and a new path function is covered only once
        // it gets a row here.
        std::string (*path)();
    } cases[] = {
        {"NodePrefab", &Configure::NodePrefab},
        {"LightTilePrefab", &Configure::LightTilePrefab},
        {"DarkTilePrefab", &Configure::DarkTilePrefab},
        {"NoneTilePrefab", &Configure::NoneTilePrefab},
        {"TileBorderTop", &Configure::TileBorderTop},
        {"TileBorderBottom", &Configure::TileBorderBottom},
        {"TileBorderLeft", &Configure::TileBorderLeft},
        {"TileBorderRight", &Configure::TileBorderRight},
        {"Cookie1", &Configure::Cookie1},
        {"Cookie1BombBreaker", &Configure::Cookie1BombBreaker},
        {"Cookie1ColumnBreaker", &Configure::Cookie1ColumnBreaker},
        {"Cookie1RowBreaker", &Configure::Cookie1RowBreaker},
        {"Cookie1XBreaker", &Configure::Cookie1XBreaker},
        {"Cookie2", &Configure::Cookie2},
        {"Cookie2BombBreaker", &Configure::Cookie2BombBreaker},
        {"Cookie2ColumnBreaker", &Configure::Cookie2ColumnBreaker},
        {"Cookie2RowBreaker", &Configure::Cookie2RowBreaker},
        {"Cookie2XBreaker", &Configure::Cookie2XBreaker},
        {"Cookie3", &Configure::Cookie3},
        {"Cookie3BombBreaker", &Configure::Cookie3BombBreaker},
        {"Cookie3ColumnBreaker", &Configure::Cookie3ColumnBreaker},
        {"Cookie3RowBreaker", &Configure::Cookie3RowBreaker},
        {"Cookie3XBreaker", &Configure::Cookie3XBreaker},
        {"Cookie4", &Configure::Cookie4},
        {"Cookie4BombBreaker", &Configure::Cookie4BombBreaker},
        {"Cookie4ColumnBreaker", &Configure::Cookie4ColumnBreaker},
        {"Cookie4RowBreaker", &Configure::Cookie4RowBreaker},
        {"Cookie4XBreaker", &Configure::Cookie4XBreaker},
        {"Cookie5", &Configure::Cookie5},
        {"Cookie5BombBreaker", &Configure::Cookie5BombBreaker},
        {"Cookie5ColumnBreaker", &Configure::Cookie5ColumnBreaker},
        {"Cookie5RowBreaker", &Configure::Cookie5RowBreaker},
        {"Cookie5XBreaker", &Configure::Cookie5XBreaker},
        {"Cookie6", &Configure::Cookie6},
        {"Cookie6BombBreaker", &Configure::Cookie6BombBreaker},
        {"Cookie6ColumnBreaker", &Configure::Cookie6ColumnBreaker},
        {"Cookie6RowBreaker", &Configure::Cookie6RowBreaker},
        {"Cookie6XBreaker", &Configure::Cookie6XBreaker},
        {"CookieRainbow", &Configure::CookieRainbow},
        {"Marshmallow", &Configure::Marshmallow},
        {"Gingerbread1", &Configure::Gingerbread1},
        {"Gingerbread2", &Configure::Gingerbread2},
        {"Gingerbread3", &Configure::Gingerbread3},
        {"Gingerbread4", &Configure::Gingerbread4},
        {"Gingerbread5", &Configure::Gingerbread5},
        {"Gingerbread6", &Configure::Gingerbread6},
        {"GingerbreadGeneric", &Configure::GingerbreadGeneric},
        {"Chocolate1", &Configure::Chocolate1},
        {"Chocolate2", &Configure::Chocolate2},
        {"Chocolate3", &Configure::Chocolate3},
        {"Chocolate4", &Configure::Chocolate4},
        {"Chocolate5", &Configure::Chocolate5},
        {"Chocolate6", &Configure::Chocolate6},
        {"RockCandy1", &Configure::RockCandy1},
        {"RockCandy2", &Configure::RockCandy2},
        {"RockCandy3", &Configure::RockCandy3},
        {"RockCandy4", &Configure::RockCandy4},
        {"RockCandy5", &Configure::RockCandy5},
        {"RockCandy6", &Configure::RockCandy6},
        {"RockCandyGeneric", &Configure::RockCandyGeneric},
        {"Collectible1", &Configure::Collectible1},
        {"Collectible2", &Configure::Collectible2},
        {"Collectible3", &Configure::Collectible3},
        {"Collectible4", &Configure::Collectible4},
        {"Collectible5", &Configure::Collectible5},
        {"Collectible6", &Configure::Collectible6},
        {"Collectible7", &Configure::Collectible7},
        {"Collectible8", &Configure::Collectible8},
        {"Collectible9", &Configure::Collectible9},
        {"Collectible10", &Configure::Collectible10},
        {"Collectible11", &Configure::Collectible11},
        {"Collectible12", &Configure::Collectible12},
        {"Collectible13", &Configure::Collectible13},
        {"Collectible14", &Configure::Collectible14},
        {"Collectible15", &Configure::Collectible15},
        {"Collectible16", &Configure::Collectible16},
        {"Collectible17", &Configure::Collectible17},
        {"Collectible18", &Configure::Collectible18},
        {"Collectible19", &Configure::Collectible19},
        {"Collectible20", &Configure::Collectible20},
        {"CollectibleBox", &Configure::CollectibleBox},
        {"Waffle1", &Configure::Waffle1},
        {"Waffle2", &Configure::Waffle2},
        {"Waffle3", &Configure::Waffle3},
        {"Cage1", &Configure::Cage1},
        {"ColumnRowBreaker", &Configure::ColumnRowBreaker},
        {"GenericBombBreaker", &Configure::GenericBombBreaker},
        {"GenericXBreaker", &Configure::GenericXBreaker},
        {"BlueCookieExplosion", &Configure::BlueCookieExplosion},
        {"GreenCookieExplosion", &Configure::GreenCookieExplosion},
        {"OrangeCookieExplosion", &Configure::OrangeCookieExplosion},
        {"PurpleCookieExplosion", &Configure::PurpleCookieExplosion},
        {"RedCookieExplosion", &Configure::RedCookieExplosion},
        {"YellowCookieExplosion", &Configure::YellowCookieExplosion},
        {"BreakerExplosion1", &Configure::BreakerExplosion1},
        {"BreakerExplosion2", &Configure::BreakerExplosion2},
        {"BreakerExplosion3", &Configure::BreakerExplosion3},
        {"BreakerExplosion4", &Configure::BreakerExplosion4},
        {"BreakerExplosion5", &Configure::BreakerExplosion5},
        {"BreakerExplosion6", &Configure::BreakerExplosion6},
        {"ColRowBreaker1", &Configure::ColRowBreaker1},
        {"ColRowBreaker2", &Configure::ColRowBreaker2},
        {"ColRowBreaker3", &Configure::ColRowBreaker3},
        {"ColRowBreaker4", &Configure::ColRowBreaker4},
        {"ColRowBreaker5", &Configure::ColRowBreaker5},
        {"ColRowBreaker6", &Configure::ColRowBreaker6},
        {"RainbowExplosion", &Configure::RainbowExplosion},
        {"RingExplosion", &Configure::RingExplosion},
        {"MarshmallowExplosion", &Configure::MarshmallowExplosion},
        {"ChocolateExplosion", &Configure::ChocolateExplosion},
        {"BoosterActive", &Configure::BoosterActive},
        {"StarExplode", &Configure::StarExplode},
        {"ColumnBreakerAnimation1", &Configure::ColumnBreakerAnimation1},
        {"ColumnBreakerAnimation2", &Configure::ColumnBreakerAnimation2},
        {"ColumnBreakerAnimation3", &Configure::ColumnBreakerAnimation3},
        {"ColumnBreakerAnimation4", &Configure::ColumnBreakerAnimation4},
        {"ColumnBreakerAnimation5", &Configure::ColumnBreakerAnimation5},
        {"ColumnBreakerAnimation6", &Configure::ColumnBreakerAnimation6},
        {"BigColumnBreakerAnimation1", &Configure::BigColumnBreakerAnimation1},
        {"BigColumnBreakerAnimation2", &Configure::BigColumnBreakerAnimation2},
        {"BigColumnBreakerAnimation3", &Configure::BigColumnBreakerAnimation3},
        {"BigColumnBreakerAnimation4", &Configure::BigColumnBreakerAnimation4},
        {"BigColumnBreakerAnimation5", &Configure::BigColumnBreakerAnimation5},
        {"BigColumnBreakerAnimation6", &Configure::BigColumnBreakerAnimation6},
        {"StarGold", &Configure::StarGold},
        {"ProgressGoldStar", &Configure::ProgressGoldStar},
        {"Mask", &Configure::Mask},
        {"LoadingImage", &Configure::LoadingImage},
    };
    for (const auto& c : cases) {
        std::string p = c.path();
        // The empty check comes first because back() on an empty string is undefined. An empty
        // path falls through to the asset lookup below.
        if (!p.empty() && p.back() == '/') {  // a border folder: the caller appends the piece
            // For example "Prefabs/PlayScene/TileLayer/Left/" is checked as a folder under the
            // assets directory. Whether the pieces inside it exist is not checked.
            EXPECT_TRUE(fs::is_directory(fs::path(BAKESHOP_ASSETS_DIR) / p)) << c.name << " " << p;
            continue;
        }
        // The paths carry no extension, so the lookup is given ".json" as the one to accept.
        EXPECT_TRUE(engine::Resources::Resolve(p, {".json"})) << c.name << " " << p;
    }
}

// Pins the exact text for a sample of paths and storage keys, chiefly where number and name are
// easily mismatched, such as cookie 4 being purple or breaker explosion 5 being red. The storage
// keys matter beyond the code: under a changed key, values saved earlier would no longer be found.
TEST(SettingsConfigurePaths, PathsSpelledAsTheGameNamesThem) {
    struct Case {
        // A std::string, so that EXPECT_EQ below compares text. With a plain character pointer on
        // both sides it would compare addresses.
        std::string got;
        const char* want;
    } cases[] = {
        {Configure::Cookie4RowBreaker(), "Prefabs/Cookies/purple_row_breaker"},
        {Configure::Cookie6XBreaker(), "Prefabs/Cookies/yellow_x_breaker"},
        {Configure::Gingerbread6(), "Prefabs/Items/gingerbread_6"},
        {Configure::Collectible20(), "Prefabs/Items/collectible_20"},
        {Configure::BlueCookieExplosion(), "Effects/Cookie Explosion (Blue)"},
        {Configure::BreakerExplosion5(), "Effects/Explosion (Red)"},
        {Configure::ColRowBreaker3(), "Effects/Striped (Orange)"},
        {Configure::RingExplosion(), "Effects/Moves Ring"},
        {Configure::BigColumnBreakerAnimation2(), "StripeAnim/BigStripeAnim2"},
        {Configure::ProgressGoldStar(), "Prefabs/PlayScene/UI/StarGold"},
        {Configure::LoadingImage(), "Prefabs/MapScene/Loading Image"},
        {Configure::TileBorderLeft(), "Prefabs/PlayScene/TileLayer/Left/"},
        {Configure::Cake("cake_3_2"), "Cakes/cake_3_2"},
        {Configure::Level3Step2(), "Prefabs/PlayScene/Help/Level3Step2"},
        {Configure::Level76Step1(), "Prefabs/PlayScene/Help/Level76Step1"},
        {Configure::Level23BeginStep1(), "Prefabs/PlayScene/Help/Level23BeginStep1"},
        {Configure::game_data, "cookie.dat"},
        {Configure::exit_date_time, "string_exit_date_time"},
        {Configure::stringLife, "string_life"},
        {Configure::stringTimer, "string_timer"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // Matches the cookie families listed in the table of the test above, which run from Cookie1 to
    // Cookie6.
    EXPECT_EQ(Configure::maxCookies, 6);
}

}  // namespace
