#pragma once
// The level description: grid size, the four layers, colours and weights, moves, targets, stars
// and the gingerbread and collectible settings, read from a Tiled JSON map ("Levels/<n>").
//
// One shared instance survives scene loads, so the level chosen on the map is still loaded when
// the play scene builds its board.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "match3/ItemType.h"
#include "engine/Files.h"

// Everything one level file describes. A load fills a fresh copy and swaps it in only when the
// whole file was read, so a bad file never leaves a half-loaded level behind.
// A level file is a few kilobytes; this leaves room for any a designer could mean.
inline constexpr engine::FileKind kLevelFile{"level file", size_t{1} << 20};

struct LevelDescription {
    int column = 0;  // JSON width
    int row = 0;     // JSON height
    int moves = 0;
    std::vector<TILE_TYPE> tileLayerData;
    std::vector<WAFFLE_TYPE> waffleLayerData;
    std::vector<ITEM_TYPE> itemLayerData;
    std::vector<CAGE_TYPE> cageLayerData;
    // Tile number (decimal text) -> piece name. Never emptied: the first name a number gets sticks,
    // so every level shares one numbering.
    std::unordered_map<std::string, std::string> names;
    std::vector<ITEM_TYPE> usingCookies;
    std::vector<int> usingColors;
    std::vector<int> cookieWeight;
    std::vector<ITEM_TYPE> usingGingerbreads;
    std::vector<int> gingerbreadWeight;
    std::vector<int> gingerbreadMarkers;
    int maxGingerbread = 0;
    TARGET_TYPE target1Type = TARGET_TYPE::NONE;
    TARGET_TYPE target2Type = TARGET_TYPE::NONE;
    TARGET_TYPE target3Type = TARGET_TYPE::NONE;
    TARGET_TYPE target4Type = TARGET_TYPE::NONE;
    int target1Amount = 0;
    int target2Amount = 0;
    int target3Amount = 0;
    int target4Amount = 0;
    int target1Color = 0;
    int target2Color = 0;
    int target3Color = 0;
    int target4Color = 0;
    int score1Star = 0;
    int score2Star = 0;
    int score3Star = 0;
    std::string targetText;
    std::vector<int> collectibleCollectColumnMarkers;
    std::vector<int> collectibleCollectNodeMarkers;
    std::vector<int> collectibleGenerateMarkers;
    int collectibleMaxOnBoard = 0;
    int marshmallowMoreThanTarget = 0;
    int cake = 0;

    // Empties the per-level lists and zeroes the counts and targets; keeps names, size, moves,
    // stars, cake and text for the next load to overwrite.
    void Clear();
    // What the file names that the game does not know (an unknown target type, a picture that is
    // no piece): the load goes on without it, as the format says, and the level check refuses it.
    std::vector<std::string> unknownParts;

    // Layer value -> kind: 0 is NONE, otherwise the name of tile number value - 1.
    TILE_TYPE DataToTileType(int key) const;
    WAFFLE_TYPE DataToWaffleType(int key) const;
    ITEM_TYPE DataToItemType(int key) const;
    CAGE_TYPE DataToCageType(int key) const;
    static TARGET_TYPE DataToTargetType(int data);

    // Draws by weight from the enabled kinds; NONE when no kind has any weight.
    ITEM_TYPE RandomCookie() const;
    int RandomColor() const;
    ITEM_TYPE RandomGingerbread() const;
};

class LevelLoader : public engine::Component, public LevelDescription {
public:
    static engine::Handle<LevelLoader> instance;

    int level = 0;  // level to load; 0 until the map picks one
    // The name of the level file last loaded from anywhere (LoadLevelFromFile), without its folder;
    // empty for the game's own levels.
    std::string fileName;

    // What the play scene calls the level: "关卡 7", or the file's name (without ".json", cut to
    // what the top bar can show) for a level file played without a level number.
    std::string Title() const;

    // Loads "Levels/<level>" (level 999, the test level, when debug is set). On a missing or bad
    // file returns false, logs one line naming the level, the member and the problem, and keeps
    // the previous description.
    bool LoadLevel(bool debug);
    // The same for a level text from anywhere; `name` only labels the log line.
    bool LoadLevelFromText(const std::string& text, const std::string& name);
    bool LoadLevelFromFile(const std::string& path);
    // Why the last load failed (the text of its log line without the level's name).
    std::string lastError;
    // The check that every way into a level runs before it is played (the program installs the
    // level check); the problems of a level that can never be played. None when not installed.
    using PlayCheck = std::vector<std::string> (*)(const LevelDescription& level);
    static inline PlayCheck playCheck = nullptr;

    // The largest board the play scene shows whole on a 9:16 screen, between the top bar and the
    // target bar, at the full cell size.
    static constexpr int kMaxColumns = 9;
    static constexpr int kMaxRows = 10;

    // Reads a level text into `out` (which should start as a copy of the current description).
    // Returns false and sets `error` to "<member>: <problem>" on a bad file.
    static bool ParseLevel(const std::string& text, LevelDescription& out, std::string& error);

    void Awake() override;
    void OnDestroy() override;
};

// The item-layer name table ("blue_bomb_breaker" -> COOKIE_1_BOMB_BREAKER); NONE when unknown.
ITEM_TYPE ItemTypeFromName(const std::string& name);
TILE_TYPE TileTypeFromName(const std::string& name);
WAFFLE_TYPE WaffleTypeFromName(const std::string& name);
CAGE_TYPE CageTypeFromName(const std::string& name);
