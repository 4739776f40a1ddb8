/*
 * Gathers the game's adjustable numbers and its fixed names in one component, reached through a
 * static handle. The number fields belong to the object: they start at the defaults written here
 * and take the scene's values in Deserialize. The keys and path functions are static, so they work
 * without an instance, as when GameData uses the keys to build and read its save file. The life
 * fields form a small state of their own, loaded and saved together under the string_ keys and
 * apart from GameData's save file. The path functions only build text; whether a resource exists
 * at a path shows when it is loaded.
 */
#pragma once
// The game's settings: tuning numbers (set in the scene data, Prefabs/Managers), values that travel
// between scenes, the storage keys, and the resource path of every template, effect and picture
// the play scene loads by name.
#include <string>

#include "engine/Object.h"

class Configure : public engine::Component {
public:
    // Readers have to allow for an empty handle: GameData::BringIntoRange tests it and takes 100
    // as the last level when there is no settings object.
    static engine::Handle<Configure> instance;

    // ---- tuning (scene values unless a value is given) -----------------------------------
    float swapTime = 0;
    // The 0 on this and the tuning fields after it is only the value before the scene data is
    // read. Code that reads one of them earlier than Deserialize works with 0, not with the tuned
    // number.
    float destroyTime = 0;
    float dropTime = 0;
    float changingTime = 0;
    float hintDelay = 0;
    int scoreItem = 0;
    int finishedScoreItem = 0;
    // The three bonus fields cover one, two and three stars. Three is also the limit
    // GameData::BringIntoRange puts on a stored level_star, so a fourth star would need a change
    // in both places.
    int bonus1Star = 0;
    int bonus2Star = 0;
    int bonus3Star = 0;
    int package1Amount = 0;
    int package2Amount = 0;
    int beginFiveMovesLevel = 0;
    int beginRainbowLevel = 0;
    int beginBombBreakerLevel = 0;
    // Prices are settings and stay out of the save file. GameData writes only the amounts owned,
    // for example its own beginFiveMoves under the key begin_five_moves.
    int beginFiveMovesCost1 = 0;
    int beginFiveMovesCost2 = 0;
    int beginRainbowCost1 = 0;
    int beginRainbowCost2 = 0;
    int beginBombBreakerCost1 = 0;
    int beginBombBreakerCost2 = 0;
    int keepPlayingCost = 0;
    int skipLevelCost = 0;
    // The amounts that go with these five breakers are GameData::singleBreaker to
    // GameData::ovenBreaker. A breaker added here also needs a member there and an entry at the
    // same position in kNumbers and kKeys, or its amount is not saved.
    int singleBreakerCost1 = 0;
    int singleBreakerCost2 = 0;
    int rowBreakerCost1 = 0;
    int rowBreakerCost2 = 0;
    int columnBreakerCost1 = 0;
    int columnBreakerCost2 = 0;
    int rainbowBreakerCost1 = 0;
    int rainbowBreakerCost2 = 0;
    int ovenBreakerCost1 = 0;
    int ovenBreakerCost2 = 0;
    // Unlike most tuning fields this has a working default: it stays 5 unless the scene data gives
    // another number.
    int plusMoves = 5;
    bool showHint = false;
    int watchVideoCoin = 0;
    int autoPopup = 0;              // level whose start dialog the map opens on arrival; 0 for none
    // These three are yes-or-no choices, while GameData has integer members with the same names
    // that hold the amounts owned. Mixing them up still compiles, because bool and int convert to
    // each other, so check which object a name is read from.
    bool beginFiveMoves = false;    // pre-level boosters chosen for the level about to start
    bool beginRainbow = false;
    bool beginBombBreaker = false;
    bool touchIsSwallowed = false;  // a tutorial overlay is taking the touches
    // GameData::BringIntoRange uses this as the upper limit for the stored opened level. With 100
    // here, a save that says 120 is brought back to 100 on load, and the next save writes the
    // lowered number. Reducing this value therefore also cuts the progress of players who are
    // already past it. A value of 0 or less is ignored there and 100 is used.
    int maxLevel = 100;
    bool checkSwap = false;
    bool FBLeaderboard = false;
    int FBLoginCoin = 0;
    int encouragingPopup = 0;
    // life, timer and exitDateTime describe one moment and belong together: the countdown can only
    // be brought up to date by knowing when it was measured. Change one without the others and the
    // state no longer fits itself.
    int life = 0;
    float timer = 0;
    // A date-time in the text form of DateText, such as "2026/12/24 9:05:07". It is empty until
    // the life state is loaded or set up, and DateText::Parse gives nothing for an empty text. "No
    // time recorded" is written as the zero date, "0001/1/1 0:00:00".
    std::string exitDateTime;
    // Also the default for life when none is stored, so it has to hold the scene's value before
    // LoadLifeInfo runs. If it were still 0 then, a new player would start with no lives.
    int maxLife = 0;
    int lifeRecoveryHour = 0;
    int lifeRecoveryMinute = 0;
    int lifeRecoverySecond = 0;
    int recoveryCostPerLife = 0;

    // ---- storage keys --------------------------------------------------------------------
    static constexpr int maxCookies = 6;
    // The file name of GameData's save, joined to the persistent data folder by
    // GameData::SaveFilePath. With another name the existing file is no longer found, and the game
    // starts from the starting values as on a first run.
    static inline const std::string game_data = "cookie.dat";
    // These texts are stored in files that players already have. ParseProgress requires each of
    // its number keys, so renaming one makes an existing save unreadable and the whole file is put
    // aside. Being static inline, each key is a single object across the program, which lets kKeys
    // in GameData.cpp hold their addresses.
    static inline const std::string opened_level = "opened_level";
    // The key of the array of level records. It must be present and be an array, though it may be
    // empty, as it is before a level has been recorded.
    static inline const std::string level_statistics = "level_statistics";
    // Part of a level record. Values outside 0 to 3 are brought back into that range on load.
    static inline const std::string level_star = "level_star";
    // Part of a level record. It holds the best score so far, kept separately from the best star
    // count, so the two may come from different attempts.
    static inline const std::string level_score = "level_score";
    // This entry identifies a record. GameData searches for the matching number and does not use
    // the record's position in the array, so levels may be stored in the order they were first
    // finished.
    static inline const std::string level_number = "level_number";
    // The keys from here to begin_bomb_breaker, together with opened_level above, name the ten
    // numbers at the top level of the save. Their order in the file comes from kKeys in
    // GameData.cpp, not from the order of these lines.
    static inline const std::string player_coin = "player_coin";
    static inline const std::string single_breaker = "single_breaker";
    static inline const std::string row_breaker = "row_breaker";
    static inline const std::string column_breaker = "column_breaker";
    static inline const std::string rainbow_breaker = "rainbow_breaker";
    static inline const std::string oven_breaker = "oven_breaker";
    // In the save file the three begin_ keys hold amounts, limited to 0 or more on load, and not
    // the yes-or-no choices of the fields named alike above.
    static inline const std::string begin_five_moves = "begin_five_moves";
    static inline const std::string begin_rainbow = "begin_rainbow";
    static inline const std::string begin_bomb_breaker = "begin_bomb_breaker";
    // The stored text begins with "string_", which this constant's name does not show; the two
    // life keys below are the other way round, with the word in both. Look at the value, not the
    // name, when searching stored data.
    static inline const std::string exit_date_time = "string_exit_date_time";
    static inline const std::string stringLife = "string_life";
    static inline const std::string stringTimer = "string_timer";

    // ---- resource paths ------------------------------------------------------------------
    // Board cells
    static std::string NodePrefab() { return "Prefabs/PlayScene/Node"; }
    static std::string LightTilePrefab() { return "Prefabs/PlayScene/TileLayer/LightTile"; }
    static std::string DarkTilePrefab() { return "Prefabs/PlayScene/TileLayer/DarkTile"; }
    static std::string NoneTilePrefab() { return "Prefabs/PlayScene/TileLayer/NoneTile"; }
    // Tile border folders; the caller appends the border piece's name
    static std::string TileBorderTop() { return "Prefabs/PlayScene/TileLayer/Top/"; }
    // The slash at the end has to stay. The piece's name is joined on directly, so without it the
    // folder and the name would run together, as in "Bottompiece" where "Bottom/piece" is needed.
    static std::string TileBorderBottom() { return "Prefabs/PlayScene/TileLayer/Bottom/"; }
    static std::string TileBorderLeft() { return "Prefabs/PlayScene/TileLayer/Left/"; }
    static std::string TileBorderRight() { return "Prefabs/PlayScene/TileLayer/Right/"; }
    // Cookies and their breakers
    static std::string Cookie1() { return "Prefabs/Cookies/blue"; }
    // The four breaker paths of a cookie grow from its base path: "Prefabs/Cookies/blue" gives
    // "Prefabs/Cookies/blue_bomb_breaker". Changing the base therefore moves all four, and their
    // resources have to be renamed with it.
    static std::string Cookie1BombBreaker() { return Cookie1() + "_bomb_breaker"; }
    static std::string Cookie1ColumnBreaker() { return Cookie1() + "_column_breaker"; }
    static std::string Cookie1RowBreaker() { return Cookie1() + "_row_breaker"; }
    static std::string Cookie1XBreaker() { return Cookie1() + "_x_breaker"; }
    // The number stands for a colour: 1 blue, 2 green, 3 orange, 4 purple, 5 red, 6 yellow.
    // BreakerExplosion1 to 6 and ColRowBreaker1 to 6 follow the same numbering, so reordering the
    // colours here alone would pair a cookie with another colour's effect. The six numbers also
    // agree with maxCookies.
    static std::string Cookie2() { return "Prefabs/Cookies/green"; }
    static std::string Cookie2BombBreaker() { return Cookie2() + "_bomb_breaker"; }
    static std::string Cookie2ColumnBreaker() { return Cookie2() + "_column_breaker"; }
    static std::string Cookie2RowBreaker() { return Cookie2() + "_row_breaker"; }
    static std::string Cookie2XBreaker() { return Cookie2() + "_x_breaker"; }
    static std::string Cookie3() { return "Prefabs/Cookies/orange"; }
    static std::string Cookie3BombBreaker() { return Cookie3() + "_bomb_breaker"; }
    static std::string Cookie3ColumnBreaker() { return Cookie3() + "_column_breaker"; }
    static std::string Cookie3RowBreaker() { return Cookie3() + "_row_breaker"; }
    static std::string Cookie3XBreaker() { return Cookie3() + "_x_breaker"; }
    static std::string Cookie4() { return "Prefabs/Cookies/purple"; }
    static std::string Cookie4BombBreaker() { return Cookie4() + "_bomb_breaker"; }
    static std::string Cookie4ColumnBreaker() { return Cookie4() + "_column_breaker"; }
    static std::string Cookie4RowBreaker() { return Cookie4() + "_row_breaker"; }
    static std::string Cookie4XBreaker() { return Cookie4() + "_x_breaker"; }
    static std::string Cookie5() { return "Prefabs/Cookies/red"; }
    static std::string Cookie5BombBreaker() { return Cookie5() + "_bomb_breaker"; }
    static std::string Cookie5ColumnBreaker() { return Cookie5() + "_column_breaker"; }
    static std::string Cookie5RowBreaker() { return Cookie5() + "_row_breaker"; }
    static std::string Cookie5XBreaker() { return Cookie5() + "_x_breaker"; }
    static std::string Cookie6() { return "Prefabs/Cookies/yellow"; }
    static std::string Cookie6BombBreaker() { return Cookie6() + "_bomb_breaker"; }
    static std::string Cookie6ColumnBreaker() { return Cookie6() + "_column_breaker"; }
    static std::string Cookie6RowBreaker() { return Cookie6() + "_row_breaker"; }
    static std::string Cookie6XBreaker() { return Cookie6() + "_x_breaker"; }
    // The rainbow cookie stands outside the six colour numbers and has no bomb, column, row or x
    // variant of its own.
    static std::string CookieRainbow() { return "Prefabs/Cookies/rainbow"; }
    // Obstacles and collectibles
    static std::string Marshmallow() { return "Prefabs/Items/marshmallow"; }
    // Gingerbread and rock candy each have six numbered paths and a generic one without a number;
    // chocolate has six numbered paths and no generic one.
    static std::string Gingerbread1() { return "Prefabs/Items/gingerbread_1"; }
    static std::string Gingerbread2() { return "Prefabs/Items/gingerbread_2"; }
    static std::string Gingerbread3() { return "Prefabs/Items/gingerbread_3"; }
    static std::string Gingerbread4() { return "Prefabs/Items/gingerbread_4"; }
    static std::string Gingerbread5() { return "Prefabs/Items/gingerbread_5"; }
    static std::string Gingerbread6() { return "Prefabs/Items/gingerbread_6"; }
    static std::string GingerbreadGeneric() { return "Prefabs/Items/gingerbread_generic"; }
    static std::string Chocolate1() { return "Prefabs/Items/chocolate_1"; }
    static std::string Chocolate2() { return "Prefabs/Items/chocolate_2"; }
    static std::string Chocolate3() { return "Prefabs/Items/chocolate_3"; }
    static std::string Chocolate4() { return "Prefabs/Items/chocolate_4"; }
    static std::string Chocolate5() { return "Prefabs/Items/chocolate_5"; }
    static std::string Chocolate6() { return "Prefabs/Items/chocolate_6"; }
    static std::string RockCandy1() { return "Prefabs/Items/rock_candy_1"; }
    static std::string RockCandy2() { return "Prefabs/Items/rock_candy_2"; }
    static std::string RockCandy3() { return "Prefabs/Items/rock_candy_3"; }
    static std::string RockCandy4() { return "Prefabs/Items/rock_candy_4"; }
    static std::string RockCandy5() { return "Prefabs/Items/rock_candy_5"; }
    static std::string RockCandy6() { return "Prefabs/Items/rock_candy_6"; }
    static std::string RockCandyGeneric() { return "Prefabs/Items/rock_candy_generic"; }
    // The twenty numbered collectibles follow one pattern, with the function's number equal to the
    // one in the path. The box after them is a separate resource outside that numbering.
    static std::string Collectible1() { return "Prefabs/Items/collectible_1"; }
    static std::string Collectible2() { return "Prefabs/Items/collectible_2"; }
    static std::string Collectible3() { return "Prefabs/Items/collectible_3"; }
    static std::string Collectible4() { return "Prefabs/Items/collectible_4"; }
    static std::string Collectible5() { return "Prefabs/Items/collectible_5"; }
    static std::string Collectible6() { return "Prefabs/Items/collectible_6"; }
    static std::string Collectible7() { return "Prefabs/Items/collectible_7"; }
    static std::string Collectible8() { return "Prefabs/Items/collectible_8"; }
    static std::string Collectible9() { return "Prefabs/Items/collectible_9"; }
    static std::string Collectible10() { return "Prefabs/Items/collectible_10"; }
    static std::string Collectible11() { return "Prefabs/Items/collectible_11"; }
    static std::string Collectible12() { return "Prefabs/Items/collectible_12"; }
    static std::string Collectible13() { return "Prefabs/Items/collectible_13"; }
    static std::string Collectible14() { return "Prefabs/Items/collectible_14"; }
    static std::string Collectible15() { return "Prefabs/Items/collectible_15"; }
    static std::string Collectible16() { return "Prefabs/Items/collectible_16"; }
    static std::string Collectible17() { return "Prefabs/Items/collectible_17"; }
    static std::string Collectible18() { return "Prefabs/Items/collectible_18"; }
    static std::string Collectible19() { return "Prefabs/Items/collectible_19"; }
    static std::string Collectible20() { return "Prefabs/Items/collectible_20"; }
    static std::string CollectibleBox() { return "Prefabs/Items/collectible_box"; }
    static std::string Waffle1() { return "Prefabs/Items/waffle_1"; }
    static std::string Waffle2() { return "Prefabs/Items/waffle_2"; }
    static std::string Waffle3() { return "Prefabs/Items/waffle_3"; }
    static std::string Cage1() { return "Prefabs/Items/cage_1"; }
    // Generic breaker pictures
    static std::string ColumnRowBreaker() { return "Prefabs/Items/column_row_breaker"; }
    static std::string GenericBombBreaker() { return "Prefabs/Items/generic_bomb_breaker"; }
    static std::string GenericXBreaker() { return "Prefabs/Items/generic_x_breaker"; }
    // Effects per colour
    static std::string BlueCookieExplosion() { return "Effects/Cookie Explosion (Blue)"; }
    // These six are named by colour where the two groups after them are named by number, so the
    // green one belongs with BreakerExplosion2 and ColRowBreaker2. The spaces and brackets are
    // part of the resource names and must be kept exactly.
    static std::string GreenCookieExplosion() { return "Effects/Cookie Explosion (Green)"; }
    static std::string OrangeCookieExplosion() { return "Effects/Cookie Explosion (Orange)"; }
    static std::string PurpleCookieExplosion() { return "Effects/Cookie Explosion (Purple)"; }
    static std::string RedCookieExplosion() { return "Effects/Cookie Explosion (Red)"; }
    static std::string YellowCookieExplosion() { return "Effects/Cookie Explosion (Yellow)"; }
    // For cookie 4, which is purple, the matching effects are BreakerExplosion4,
    // "Effects/Explosion (Purple)", and ColRowBreaker4, "Effects/Striped (Purple)".
    static std::string BreakerExplosion1() { return "Effects/Explosion (Blue)"; }
    static std::string BreakerExplosion2() { return "Effects/Explosion (Green)"; }
    static std::string BreakerExplosion3() { return "Effects/Explosion (Orange)"; }
    static std::string BreakerExplosion4() { return "Effects/Explosion (Purple)"; }
    static std::string BreakerExplosion5() { return "Effects/Explosion (Red)"; }
    static std::string BreakerExplosion6() { return "Effects/Explosion (Yellow)"; }
    // One striped effect per colour: the path makes no difference between a row and a column, so a
    // direction has to be applied by whoever places the effect.
    static std::string ColRowBreaker1() { return "Effects/Striped (Blue)"; }
    static std::string ColRowBreaker2() { return "Effects/Striped (Green)"; }
    static std::string ColRowBreaker3() { return "Effects/Striped (Orange)"; }
    static std::string ColRowBreaker4() { return "Effects/Striped (Purple)"; }
    static std::string ColRowBreaker5() { return "Effects/Striped (Red)"; }
    static std::string ColRowBreaker6() { return "Effects/Striped (Yellow)"; }
    // Other effects
    static std::string RainbowExplosion() { return "Effects/Rainbow"; }
    static std::string RingExplosion() { return "Effects/Moves Ring"; }
    static std::string MarshmallowExplosion() { return "Effects/Marshmallow Explosion"; }
    static std::string ChocolateExplosion() { return "Effects/Chocolate Explosion"; }
    static std::string BoosterActive() { return "Effects/Booster Active"; }
    static std::string StarExplode() { return "Effects/StarExplode"; }
    // Stripe animations
    static std::string ColumnBreakerAnimation1() { return "StripeAnim/StripeAnim1"; }
    static std::string ColumnBreakerAnimation2() { return "StripeAnim/StripeAnim2"; }
    static std::string ColumnBreakerAnimation3() { return "StripeAnim/StripeAnim3"; }
    static std::string ColumnBreakerAnimation4() { return "StripeAnim/StripeAnim4"; }
    static std::string ColumnBreakerAnimation5() { return "StripeAnim/StripeAnim5"; }
    static std::string ColumnBreakerAnimation6() { return "StripeAnim/StripeAnim6"; }
    // The large versions keep the numbers of the normal ones and differ only by "Big" in the last
    // part: number 3 is "StripeAnim/StripeAnim3" or "StripeAnim/BigStripeAnim3".
    static std::string BigColumnBreakerAnimation1() { return "StripeAnim/BigStripeAnim1"; }
    static std::string BigColumnBreakerAnimation2() { return "StripeAnim/BigStripeAnim2"; }
    static std::string BigColumnBreakerAnimation3() { return "StripeAnim/BigStripeAnim3"; }
    static std::string BigColumnBreakerAnimation4() { return "StripeAnim/BigStripeAnim4"; }
    static std::string BigColumnBreakerAnimation5() { return "StripeAnim/BigStripeAnim5"; }
    static std::string BigColumnBreakerAnimation6() { return "StripeAnim/BigStripeAnim6"; }
    // Interface
    static std::string StarGold() { return "Prefabs/PlayScene/UI/StarGold"; }
    // Gives the same path as StarGold, but the text is written out a second time. Moving the
    // resource means changing both functions.
    static std::string ProgressGoldStar() { return "Prefabs/PlayScene/UI/StarGold"; }
    static std::string Mask() { return "Prefabs/PlayScene/Mask"; }
    // Lies in the map scene's folder, unlike its neighbours, and the space in "Loading Image" is
    // part of the name.
    static std::string LoadingImage() { return "Prefabs/MapScene/Loading Image"; }
    // The name is added as it comes, with no check: Cake("a") gives "Cakes/a", and an empty name
    // gives only the folder, "Cakes/".
    static std::string Cake(const std::string& name) { return "Cakes/" + name; }
    // Tutorial steps
    static std::string Level1Step1() { return "Prefabs/PlayScene/Help/Level1Step1"; }
    // The steps are not a regular grid: level 1 has three, level 3 has five, level 6 has one, and
    // levels 8 and 11 have none. A path put together from a level and step number may therefore
    // name a step that is not listed here.
    static std::string Level1Step2() { return "Prefabs/PlayScene/Help/Level1Step2"; }
    static std::string Level1Step3() { return "Prefabs/PlayScene/Help/Level1Step3"; }
    static std::string Level2Step1() { return "Prefabs/PlayScene/Help/Level2Step1"; }
    static std::string Level2Step2() { return "Prefabs/PlayScene/Help/Level2Step2"; }
    static std::string Level2Step3() { return "Prefabs/PlayScene/Help/Level2Step3"; }
    static std::string Level3Step1() { return "Prefabs/PlayScene/Help/Level3Step1"; }
    static std::string Level3Step2() { return "Prefabs/PlayScene/Help/Level3Step2"; }
    static std::string Level3Step3() { return "Prefabs/PlayScene/Help/Level3Step3"; }
    static std::string Level3Step4() { return "Prefabs/PlayScene/Help/Level3Step4"; }
    static std::string Level3Step5() { return "Prefabs/PlayScene/Help/Level3Step5"; }
    static std::string Level4Step1() { return "Prefabs/PlayScene/Help/Level4Step1"; }
    static std::string Level4Step2() { return "Prefabs/PlayScene/Help/Level4Step2"; }
    static std::string Level4Step3() { return "Prefabs/PlayScene/Help/Level4Step3"; }
    static std::string Level5Step1() { return "Prefabs/PlayScene/Help/Level5Step1"; }
    static std::string Level5Step2() { return "Prefabs/PlayScene/Help/Level5Step2"; }
    static std::string Level6Step1() { return "Prefabs/PlayScene/Help/Level6Step1"; }
    static std::string Level7Step1() { return "Prefabs/PlayScene/Help/Level7Step1"; }
    static std::string Level7Step2() { return "Prefabs/PlayScene/Help/Level7Step2"; }
    static std::string Level9Step1() { return "Prefabs/PlayScene/Help/Level9Step1"; }
    static std::string Level12Step1() { return "Prefabs/PlayScene/Help/Level12Step1"; }
    static std::string Level12Step2() { return "Prefabs/PlayScene/Help/Level12Step2"; }
    static std::string Level13Step1() { return "Prefabs/PlayScene/Help/Level13Step1"; }
    static std::string Level13Step2() { return "Prefabs/PlayScene/Help/Level13Step2"; }
    static std::string Level15Step1() { return "Prefabs/PlayScene/Help/Level15Step1"; }
    static std::string Level15Step2() { return "Prefabs/PlayScene/Help/Level15Step2"; }
    static std::string Level16Step1() { return "Prefabs/PlayScene/Help/Level16Step1"; }
    static std::string Level18Step1() { return "Prefabs/PlayScene/Help/Level18Step1"; }
    static std::string Level18Step2() { return "Prefabs/PlayScene/Help/Level18Step2"; }
    static std::string Level25Step1() { return "Prefabs/PlayScene/Help/Level25Step1"; }
    static std::string Level25Step2() { return "Prefabs/PlayScene/Help/Level25Step2"; }
    static std::string Level31Step1() { return "Prefabs/PlayScene/Help/Level31Step1"; }
    static std::string Level61Step1() { return "Prefabs/PlayScene/Help/Level61Step1"; }
    static std::string Level76Step1() { return "Prefabs/PlayScene/Help/Level76Step1"; }
    // Levels 10, 20 and 23 have only a "BeginStep" path and no plain "Step1", so the usual pattern
    // does not work for them.
    static std::string Level10BeginStep1() { return "Prefabs/PlayScene/Help/Level10BeginStep1"; }
    static std::string Level20BeginStep1() { return "Prefabs/PlayScene/Help/Level20BeginStep1"; }
    static std::string Level23BeginStep1() { return "Prefabs/PlayScene/Help/Level23BeginStep1"; }

    // Reads the scene values; a name that is not a field is logged, so a typo in the scene data
    // does not pass unnoticed.
    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    // ---- the life state (lives, the countdown to the next one, the time it was measured at) ----
    // Seconds to regain one life.
    float OneLifeRecoveryTime() const;
    // Reads "string_life", "string_timer" and "string_exit_date_time" into life, timer and
    // exitDateTime. A value that is missing takes its default (maxLife, 0, the zero date); one of the
    // wrong type, out of range or unreadable is logged and takes its default too.
    void LoadLifeInfo();
    // Writes the three values and flushes the store. Nothing is written before the life state was
    // read or set up (a level opened straight from the command line never saw it).
    void SaveLifeInfo();
    // Tells a real life state from the defaults above. While it is false, a life of 0 means only
    // that nothing has been loaded, and writing it out would replace the player's stored lives
    // with none.
    bool lifeStateKnown = false;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
};
