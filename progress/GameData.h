#pragma once
// The player's progress: coins, the highest opened level, booster stocks and the best result of
// every finished level. Kept in "cookie.dat" in the data folder and rewritten whole after every
// change.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Object.h"

// The most a file of this kind may be when it is read.
inline constexpr engine::FileKind kSaveFile{"save file", size_t{1} << 20};

// One finished level: "level_number", "level_score" (best), "level_star" (best). Keys keep the order
// they were read or made in, so a record is written back as it came.
using LevelRecord = nlohmann::ordered_map<std::string, int>;

class GameData : public engine::Component {
public:
    static engine::Handle<GameData> instance;

    // Starting values for a new player (the scene may give some coins or boosters).
    int playerCoin = 0;
    int openedLevel = 0;
    int singleBreaker = 0;
    int rowBreaker = 0;
    int columnBreaker = 0;
    int rainbowBreaker = 0;
    int ovenBreaker = 0;
    int beginFiveMoves = 0;
    int beginRainbow = 0;
    int beginBombBreaker = 0;
    // The ten whole numbers above, in the order the save file writes them.
    static const std::array<int GameData::*, 10> kNumbers;
    std::vector<LevelRecord> levelStatistics;  // in the order the levels were first finished

    int GetPlayerCoin() const { return playerCoin; }
    void SavePlayerCoin(int coin);
    int GetOpendedLevel() const { return openedLevel; }
    void SaveOpendedLevel(int level);
    int GetSingleBreaker() const { return singleBreaker; }
    int GetRowBreaker() const { return rowBreaker; }
    int GetColumnBreaker() const { return columnBreaker; }
    int GetRainbowBreaker() const { return rainbowBreaker; }
    int GetOvenBreaker() const { return ovenBreaker; }
    // A level below the opened one has been won; it shows no lesson again.
    bool HasFinished(int level) const { return level < openedLevel; }
    int GetBeginFiveMoves() const { return beginFiveMoves; }
    int GetBeginRainbow() const { return beginRainbow; }
    int GetBeginBombBreaker() const { return beginBombBreaker; }
    void SaveSingleBreaker(int number);
    void SaveRowBreaker(int number);
    void SaveColumnBreaker(int number);
    void SaveRainbowBreaker(int number);
    void SaveOvenBreaker(int number);
    void SaveBeginFiveMoves(int number);
    void SaveBeginRainbow(int number);
    void SaveBeginBombBreaker(int number);

    // Best score and stars of a level; 0 without a record.
    int GetLevelScore(int level) const;
    int GetLevelStar(int level) const;
    // Keeps the best score and, separately, the best stars; a first finish appends a record.
    void SaveLevelStatistics(int level, int score, int star);

    // The compact JSON of the current state (raises openedLevel from 0 to 1).
    std::string PrepareGameData();
    // Writes the save file atomically; false (and a log line) when it cannot be written.
    bool SaveGameData(const std::string& jsonString);
    // Reads the save file into the fields and returns its JSON; nothing when there is no file.
    // A file that cannot be read is kept aside under a new name, the fields stay at their starting
    // values, and nothing is returned, so start-up writes a fresh file.
    std::optional<std::string> LoadGameData();

    // "<data folder>/cookie.dat"
    static std::string SaveFilePath();

    // Changes made while one of these lives are written together, once, when the last one ends:
    // a level won sets its record, the next level and the coins in a single write.
    class SaveOnce {
    public:
        explicit SaveOnce(GameData* data);
        ~SaveOnce();
        SaveOnce(const SaveOnce&) = delete;
        SaveOnce& operator=(const SaveOnce&) = delete;

    private:
        engine::Handle<GameData> data_;
    };

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    // Retries a save that failed (with a back-off) and tells the player when saving stops or works again.
    void Update() override;
    bool NeedsEveryFrame() const override;
    bool NeedsFrameAt(const engine::FrameAhead& frame) const override;
    double QuietUntil(const engine::FrameAhead& frame) const override;
    void OnDestroy() override;

private:
    void Save();
    void KeepAside(const std::string& reason, const std::optional<std::string>& bytes);
    // Brings values a save cannot mean back into range (coins and stocks not below 0, the opened
    // level on the map, stars 0 to 3); says what changed, or nothing.
    std::string BringIntoRange();
    bool savingDisabled_ = false;  // the unreadable file could not be kept aside: never overwrite it
    std::string written_;          // the JSON the file holds as far as this run knows
    int saveOnceDepth_ = 0;
    bool savePending_ = false;
    bool retryPending_ = false;  // the last write failed; the state in memory waits for retry_
    engine::RetryBackoff retry_;
    bool toldFailing_ = false;   // the player was told that progress cannot be saved
};
