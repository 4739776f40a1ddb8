/*
 * Keeps the player's coins, opened level, booster amounts and best level results in memory and
 * mirrors them in one save file, a JSON text wrapped as an NRBF string. Awake loads that file, or
 * writes a first one from the starting values when none can be used. After that each setter
 * changes its field and calls Save, which builds the whole text again and writes it only if it
 * differs from written_. A failed write leaves retryPending_ set, and Update tries again when the
 * retry is due. An unreadable file is put aside before anything is saved in its place.
 */
#include "progress/GameData.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <limits>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Localization.h"
#include "engine/Nrbf.h"
#include "engine/Time.h"
#include "bridge/utils/ToastCallPoint.h"
#include "progress/Configure.h"

engine::Handle<GameData> GameData::instance;
// Position k means the same number here, in kKeys and in Progress::values. Swapping two entries in
// one list alone would store coins under another key. The coins and the opened level must stay
// first, because BringIntoRange gives those two their own limits and loops over the rest from
// position 2.
const std::array<int GameData::*, 10> GameData::kNumbers = {
    &GameData::playerCoin,    &GameData::openedLevel,    &GameData::singleBreaker, &GameData::rowBreaker,
    &GameData::columnBreaker, &GameData::rainbowBreaker, &GameData::ovenBreaker,   &GameData::beginFiveMoves,
    &GameData::beginRainbow,  &GameData::beginBombBreaker};

namespace fs = std::filesystem;
using engine::Json;
using engine::Tr;
using OrderedJson = nlohmann::ordered_json;

namespace {
constexpr int kAsideNames = 100;  // cookie.dat.unreadable-1 ... -100

// The top-level keys in the order they are written.
const std::string* const kKeys[] = {
    &Configure::player_coin,    &Configure::opened_level,    &Configure::single_breaker,
    &Configure::row_breaker,    &Configure::column_breaker,  &Configure::rainbow_breaker,
    &Configure::oven_breaker,   &Configure::begin_five_moves, &Configure::begin_rainbow,
    &Configure::begin_bomb_breaker,
};

// A value's text form read as a 32-bit integer: 150 and "150" both give 150.
std::optional<int> IntegerOf(const OrderedJson& v) {
    // Numbers are judged by their written form, so 1.5 and even 150.0 fail at the dot. Booleans,
    // null, arrays and objects give nothing.
    std::string text;
    if (v.is_string())
        text = v.get<std::string>();
    else if (v.is_number())
        text = v.dump();
    else
        return std::nullopt;
    // The longest valid text is "-2147483648", 11 characters. The limit also keeps the sum below
    // far inside a long long, so it cannot overflow before the range check.
    if (text.empty() || text.size() > 11) return std::nullopt;
    size_t k = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') negative = text[k++] == '-';
    // A sign with no digits after it is not a number.
    if (k == text.size()) return std::nullopt;
    long long value = 0;
    for (; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
        value = value * 10 + (text[k] - '0');
    }
    if (negative) value = -value;
    // Checked after the sign is applied, because the range is uneven: -2147483648 passes and
    // 2147483648 does not.
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// What a save file holds, kept apart from GameData's own fields so that a file which fails halfway
// leaves them untouched.
struct Progress {
    int values[10] = {};
    std::vector<LevelRecord> records;
};

// Reads the JSON of a save file; on failure says why in `error`.
bool ParseProgress(const std::string& text, Progress& out, std::string& error) {
    // Kept in file order, so records are written back with their keys as they came.
    OrderedJson root = OrderedJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Each of the ten numbers must be there; one missing or malformed key rejects the whole file.
    // On failure the output may be partly filled, so callers have to throw it away. Other
    // top-level keys are ignored and are gone after the next write.
    for (int k = 0; k < 10; ++k) {
        auto it = root.find(*kKeys[k]);
        if (it == root.end()) {
            error = "no \"" + *kKeys[k] + "\"";
            return false;
        }
        auto v = IntegerOf(*it);
        if (!v) {
            error = "\"" + *kKeys[k] + "\" is not a 32-bit integer";
            return false;
        }
        out.values[k] = *v;
    }
    auto stats = root.find(Configure::level_statistics);
    if (stats == root.end()) {
        error = "no \"" + Configure::level_statistics + "\"";
        return false;
    }
    if (!stats->is_array()) {
        error = "\"level_statistics\" is not an array";
        return false;
    }
    for (size_t r = 0; r < stats->size(); ++r) {
        const OrderedJson& rec = (*stats)[r];
        std::string at = "level_statistics[" + std::to_string(r) + "]";
        if (!rec.is_object()) {
            error = at + " is not an object";
            return false;
        }
        LevelRecord record;
        // Every entry of a record must be an integer, not only the three that are used. Extra
        // entries are kept and written back with the record.
        for (auto it = rec.begin(); it != rec.end(); ++it) {
            auto v = IntegerOf(it.value());
            if (!v) {
                error = at + ".\"" + it.key() + "\" is not a 32-bit integer";
                return false;
            }
            record[it.key()] = *v;
        }
        // BringIntoRange later reads these three with [], which would quietly add a missing key
        // with the value 0.
        for (const std::string* key : {&Configure::level_number, &Configure::level_score, &Configure::level_star}) {
            if (record.count(*key) == 0) {
                error = at + " has no \"" + *key + "\"";
                return false;
            }
        }
        out.records.push_back(std::move(record));
    }
    return true;
}

// The save's text last read or written and what it holds: a bot reads back at each game's start
// the save its last game wrote, so that text is not parsed again.
struct KnownSave {
    // The text and the progress always describe the same save. The progress holds the numbers as
    // the text has them, before BringIntoRange corrects the object's fields.
    std::string text;
    Progress progress;
};
KnownSave& Known() {
    // Lives as long as the program, so it survives one GameData object and serves the next.
    static KnownSave known;
    return known;
}

bool ParseProgressOnce(const std::string& text, Progress& out, std::string& error) {
    KnownSave& known = Known();
    // An empty text marks that nothing is known yet. Without that test an empty save text would
    // match it and pass as a valid save full of zeros.
    if (known.text.empty() || text != known.text) {
        // Parsed into a local first, so a failure leaves the known save as it was.
        Progress parsed;
        if (!ParseProgress(text, parsed, error)) return false;
        known.progress = std::move(parsed);
        known.text = text;
    }
    out = Progress(known.progress);  // a copy: the records' keys cannot be assigned over
    return true;
}

// `"key":` as the JSON library writes it: a plain name as it is, anything else escaped by it.
void AppendJsonKey(std::string& text, const std::string& key) {
    // Decides if quotes alone are enough: level_star becomes "level_star": directly, while a key
    // with a quote, a blank or an accented letter goes through the library.
    const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (plain) {
        text += '"';
        text += key;
        text += '"';
    } else {
        text += OrderedJson(key).dump();
    }
    text += ':';
}

const LevelRecord* FindRecord(const std::vector<LevelRecord>& records, int level) {
    // Searches from the front, so if a file holds two records for one level, the first one is read
    // and updated.
    for (const auto& r : records) {
        auto it = r.find(Configure::level_number);
        if (it != r.end() && it->second == level) return &r;
    }
    return nullptr;
}

int ValueOf(const LevelRecord* record, const std::string& key) {
    // A level without a record, or a record without the key, counts as 0, so an unplayed level has
    // no score and no stars.
    if (!record) return 0;
    auto it = record->find(key);
    return it == record->end() ? 0 : it->second;
}
}  // namespace

std::string GameData::SaveFilePath() {
    // With no data folder the bare file name is used, which means the current working directory.
    const std::string& folder = engine::Application::persistentDataPath();
    return folder.empty() ? Configure::game_data : folder + "/" + Configure::game_data;
}

void GameData::Save() {
    // Inside a SaveOnce scope the request is only noted; the outermost scope does the write when
    // it ends.
    if (saveOnceDepth_ > 0) {
        savePending_ = true;
        return;
    }
    std::string text = PrepareGameData();
    if (text == written_) return;  // nothing changed since the file was last read or written
    // After a failed write the known save is left alone, since the file does not hold this text.
    if (!SaveGameData(text)) return;
    KnownSave& known = Known();
    // Taken from the fields after PrepareGameData has run, so an opened level it raised from 0 to
    // 1 matches the text.
    for (size_t k = 0; k < kNumbers.size(); ++k) known.progress.values[k] = this->*kNumbers[k];
    known.progress.records = std::vector<LevelRecord>(levelStatistics);
    known.text = std::move(text);
}

GameData::SaveOnce::SaveOnce(GameData* data) : data_(data) {
    // Scopes may be nested and are counted. A null pointer is allowed and makes the scope do
    // nothing.
    if (data) ++data->saveOnceDepth_;
}

GameData::SaveOnce::~SaveOnce() {
    GameData* data = data_.get();
    // The count goes down whether or not a save is waiting. With two nested scopes around three
    // setters, the inner end takes it from 2 to 1 and writes nothing; the outer end reaches 0 and
    // writes once.
    if (!data || --data->saveOnceDepth_ > 0 || !data->savePending_) return;
    // Cleared before saving, so a later scope without changes does not save again.
    data->savePending_ = false;
    data->Save();
}

// These setters take the new total, not a difference: to add 50 coins to 100, pass 150. Each one
// saves at once, so put several changes in a SaveOnce scope to write the file a single time.
void GameData::SavePlayerCoin(int coin) { playerCoin = coin; Save(); }
void GameData::SaveOpendedLevel(int level) { openedLevel = level; Save(); }
void GameData::SaveSingleBreaker(int number) { singleBreaker = number; Save(); }
void GameData::SaveRowBreaker(int number) { rowBreaker = number; Save(); }
void GameData::SaveColumnBreaker(int number) { columnBreaker = number; Save(); }
void GameData::SaveRainbowBreaker(int number) { rainbowBreaker = number; Save(); }
void GameData::SaveOvenBreaker(int number) { ovenBreaker = number; Save(); }
void GameData::SaveBeginFiveMoves(int number) { beginFiveMoves = number; Save(); }
void GameData::SaveBeginRainbow(int number) { beginRainbow = number; Save(); }
void GameData::SaveBeginBombBreaker(int number) { beginBombBreaker = number; Save(); }

int GameData::GetLevelScore(int level) const {
    return ValueOf(FindRecord(levelStatistics, level), Configure::level_score);
}
int GameData::GetLevelStar(int level) const {
    return ValueOf(FindRecord(levelStatistics, level), Configure::level_star);
}

void GameData::SaveLevelStatistics(int level, int score, int star) {
    // The search is shared with the const getters; the cast is allowed because this method is not
    // const and owns the list. Stored 500 points with 3 stars, then a run of 800 points with 1
    // star, leaves 800 and 3.
    LevelRecord* match = const_cast<LevelRecord*>(FindRecord(levelStatistics, level));
    if (match) {
        // Score and stars are kept best independently: one attempt's score, another's stars.
        int& bestScore = (*match)[Configure::level_score];
        if (bestScore < score) bestScore = score;
        int& bestStar = (*match)[Configure::level_star];
        if (bestStar < star) bestStar = star;
    } else {
        LevelRecord record;
        record[Configure::level_number] = level;
        record[Configure::level_score] = score;
        record[Configure::level_star] = star;
        levelStatistics.push_back(std::move(record));
    }
    // Called even when nothing improved; the comparison with written_ then avoids a write.
    Save();
}

std::string GameData::PrepareGameData() {
    // Levels count from 1, so a profile that has not opened one gets the first level here, before
    // it is written.
    if (openedLevel == 0) openedLevel = 1;
    // Written by hand, as the JSON library writes it (compact, keys in order), without building
    // a tree first: a bot saves a few times a game.
    std::string text;
    // Only an estimate to avoid repeated growth; a longer text still fits.
    text.reserve(256 + 64 * levelStatistics.size());
    auto put = [&text](const std::string& key, int value) {
        AppendJsonKey(text, key);
        text += std::to_string(value);
    };
    text += '{';
    // Gives {"player_coin":150,"opened_level":3, and so on. The comma can always follow, because
    // level_statistics comes after the last number. The same state must always give the same text,
    // since Save compares it with written_ to see whether anything changed.
    for (size_t k = 0; k < kNumbers.size(); ++k) {
        put(*kKeys[k], this->*kNumbers[k]);
        text += ',';
    }
    AppendJsonKey(text, Configure::level_statistics);
    text += '[';
    for (size_t r = 0; r < levelStatistics.size(); ++r) {
        text += r ? ",{" : "{";
        bool first = true;
        for (const auto& [key, value] : levelStatistics[r]) {
            if (!first) text += ',';
            first = false;
            put(key, value);
        }
        text += '}';
    }
    text += "]}";
    return text;
}

bool GameData::SaveGameData(const std::string& jsonString) {
    // No retry is scheduled here, because trying again could not help: saving stays off for this
    // run.
    if (savingDisabled_) {
        engine::Log::Info("GameData: not saving: the unreadable ", Configure::game_data, " could not be kept aside");
        return false;
    }
    std::string error;
    const bool written = engine::WriteFileAtomic(SaveFilePath(), engine::Nrbf::WriteString(jsonString), error);
    // Reported on success as well as failure, so that Update can tell the player when saving works
    // again.
    engine::WriteHealth::Report(SaveFilePath(), written, error);
    if (!written) {
        // The progress stays in memory and is written again later, not at every change or frame.
        if (!retryPending_) engine::Log::Info("GameData: could not write ", SaveFilePath(), " (", error, "); kept in memory and tried again");
        written_.clear();  // the file may hold anything now: the next save writes in full
        retryPending_ = true;
        retry_.Failed(engine::Time::timeAsDouble());
        return false;
    }
    if (retryPending_) engine::Log::Info("GameData: ", SaveFilePath(), " is saved again");
    retryPending_ = false;
    retry_.Succeeded();
    // Set only after a successful write, because Save takes it as proof of what the file holds.
    written_ = jsonString;
    return true;
}

void GameData::Update() {
    if (instance.get() != this) return;
    // Goes through Save and not the failed text, so the retry writes the progress as it is now,
    // with changes made since.
    if (retryPending_ && retry_.Due(engine::Time::timeAsDouble())) Save();
    // The player hears when progress stops being saved, and when it is saved again.
    const bool failing = engine::WriteHealth::Failing();
    // Acts only when the state flips: ten failed tries in a row show one message, and the first
    // success shows the other.
    if (failing == toldFailing_) return;
    toldFailing_ = failing;
    Korvane::Utils::ToastCallPoint::Show(failing ? Tr("无法保存进度：存储空间已满或无法写入。") : Tr("进度已重新保存。"));
}

// Only a failed save to try again, or news for the player about saving, gives it work.
bool GameData::NeedsEveryFrame() const {
    // This and the two methods below repeat the conditions of Update. Work added to Update has to
    // be added here too, or the frame it needs may not be asked for.
    return instance.get() == this && (retryPending_ || engine::WriteHealth::Failing() != toldFailing_);
}

bool GameData::NeedsFrameAt(const engine::FrameAhead& frame) const {
    // Tests the retry against the time of the frame being asked about, not the current clock.
    return instance.get() == this &&
           ((retryPending_ && retry_.Due(frame.time)) || engine::WriteHealth::Failing() != toldFailing_);
}

// Only a retry waiting for its time comes by the clock: every frame is asked while one waits.
double GameData::QuietUntil(const engine::FrameAhead& frame) const {
    return instance.get() == this && retryPending_ ? frame.time : std::numeric_limits<double>::infinity();
}

// First tries to move the bad file away, then to write a copy of its bytes under a free name. The
// bytes are absent when the file could not even be read, and then there is nothing to copy.
void GameData::KeepAside(const std::string& reason, const std::optional<std::string>& bytes) {
    const fs::path file = SaveFilePath();
    auto aside = engine::PutAside(file);
    if (!aside && bytes) {
        // A rename can fail where a copy still works (another file system, odd permissions).
        for (int n = 1; n <= kAsideNames && !aside; ++n) {
            fs::path candidate = file;
            candidate += ".unreadable-" + std::to_string(n);
            // Names already taken are skipped, so files kept earlier are not overwritten. If a
            // write fails, the next number is tried.
            if (!engine::FileExists(candidate) && engine::WriteFileAtomic(candidate, *bytes)) aside = candidate;
        }
    }
    if (aside) {
        engine::Log::Info("GameData: ", file.string(), " cannot be read (", reason, "); kept it as ",
                          aside->filename().string(), " and started from the starting values");
    } else {
        // Without this, Awake would write the starting values straight over the only copy of the
        // player's file.
        savingDisabled_ = true;
        engine::Log::Info("GameData: ", file.string(), " cannot be read (", reason,
                          ") and could not be kept aside; started from the starting values and will not "
                          "overwrite it this run");
    }
}

std::string GameData::BringIntoRange() {
    const Configure* settings = Configure::instance.get();
    // The fallback also keeps the limits in order: std::clamp needs the low bound to be no higher
    // than the high one, and a maxLevel of 0 would give 1 to 0.
    const int lastLevel = settings && settings->maxLevel > 0 ? settings->maxLevel : 100;
    std::string fixed;
    // Limits one value and notes a change as text, such as "player_coin -5 -> 0", with commas
    // between several. An empty result means that nothing was corrected.
    auto clamp = [&](const std::string& name, int& value, int low, int high) {
        const int was = value;
        value = std::clamp(value, low, high);
        if (value != was) fixed += (fixed.empty() ? "" : ", ") + name + " " + std::to_string(was) + " -> " + std::to_string(value);
    };
    clamp(Configure::player_coin, playerCoin, 0, INT_MAX);
    // A level outside the map would lock every button of it.
    clamp(Configure::opened_level, openedLevel, 1, lastLevel);
    // Starts at 2 because positions 0 and 1, the coins and the opened level, were handled above
    // with their own limits.
    for (size_t k = 2; k < kNumbers.size(); ++k) clamp(*kKeys[k], this->*kNumbers[k], 0, INT_MAX);
    for (LevelRecord& record : levelStatistics) {
        const std::string at = "level " + std::to_string(record[Configure::level_number]) + " ";
        clamp(at + Configure::level_score, record[Configure::level_score], 0, INT_MAX);
        clamp(at + Configure::level_star, record[Configure::level_star], 0, 3);
    }
    return fixed;
}

// Returns the text as it was read, or nothing when no save could be used, which tells Awake to
// write the starting values.
std::optional<std::string> GameData::LoadGameData() {
    const fs::path file = SaveFilePath();
    if (engine::IsLinkToNoFile(file)) {
        // The player's own link: left as it is, and nothing is saved over it this run.
        engine::Log::Info("GameData: ", file.string(), " is a link that leads to no file; left alone, and progress "
                          "cannot be saved this run");
        return std::nullopt;
    }
    // The normal first run: no file, so nothing to report.
    if (!engine::FileExists(file)) return std::nullopt;

    std::string text, error;
    auto bytes = engine::ReadFileOfKind(file, kSaveFile, error);
    Progress progress;
    if (!bytes) {
        // From here an empty error is the only sign of success, so a failed read has to leave some
        // reason in it.
        if (error.empty()) error = "the file cannot be opened";
    } else if (engine::Nrbf::ReadString(*bytes, text, error))
        ParseProgressOnce(text, progress, error);
    if (!error.empty()) {
        KeepAside(error, bytes);
        return std::nullopt;
    }

    // Reached only when the whole file was accepted, so the fields are replaced together or not at
    // all.
    for (size_t k = 0; k < kNumbers.size(); ++k) this->*kNumbers[k] = progress.values[k];
    // The records are moved out of a local copy; the known save keeps its own.
    for (auto& record : progress.records) levelStatistics.push_back(std::move(record));
    // Lets the next Save see that the file is already up to date. A file with other spacing
    // differs from the compact text and is rewritten once.
    written_ = text;
    if (const std::string fixed = BringIntoRange(); !fixed.empty()) {
        engine::Log::Info("GameData: ", file.string(), " held values out of range, brought back: ", fixed);
        written_.clear();  // the next save writes the corrected values
    }
    return text;
}

// Takes the starting values from the scene data, under the member names such as "playerCoin" and
// not the save key "player_coin". It has to run before Awake, or it would replace the loaded
// progress.
void GameData::Deserialize(const Json& fields) {
    if (!fields.is_object()) return;
    const std::pair<const char*, int*> table[] = {
        {"playerCoin", &playerCoin},         {"openedLevel", &openedLevel},
        {"singleBreaker", &singleBreaker},   {"rowBreaker", &rowBreaker},
        {"columnBreaker", &columnBreaker},   {"rainbowBreaker", &rainbowBreaker},
        {"ovenBreaker", &ovenBreaker},       {"beginFiveMoves", &beginFiveMoves},
        {"beginRainbow", &beginRainbow},     {"beginBombBreaker", &beginBombBreaker},
    };
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        bool known = false;
        for (const auto& [name, field] : table) {
            if (it.key() != name) continue;
            known = true;
            // A value of the wrong type is logged and the field keeps what it had.
            if (it.value().is_number_integer())
                *field = it.value().get<int>();
            else
                engine::Log::Info("GameData: field \"", name, "\" is not an integer");
        }
        if (!known) engine::Log::Info("GameData: unknown field \"", it.key(), "\"");
    }
}

void GameData::Awake() {
    engine::KeepAcrossScenes(entity());
    if (instance && instance.get() != this) {
        engine::Destroy(entity());  // a later scene's copy: the save was read once already
        return;
    }
    // Configure should be awake by now: without its handle, the load below limits the opened level
    // to 100 whatever the scene data says.
    instance = this;
    // Without a usable save the starting values are written at once, so a file exists before the
    // first setter runs.
    if (!LoadGameData()) SaveGameData(PrepareGameData());
}

void GameData::OnDestroy() {
    // A surplus copy destroyed by Awake also comes through here and must not clear the handle of
    // the object that stays.
    if (instance.get() == this) instance.reset();
}
