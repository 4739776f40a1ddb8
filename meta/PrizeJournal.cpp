/*
 * Books prizes so that one interrupted before the game file is written can be finished at a later
 * start. Book stores the stock counts from before and after the prize in Preferences, then saves
 * GameData and deletes the entry. Settle compares a leftover entry with the loaded counts to
 * decide whether the prize still has to be written.
 */
#include "meta/PrizeJournal.h"

#include <array>

#include "engine/Engine.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

using Stocks = std::array<int, std::tuple_size_v<decltype(GameData::kNumbers)>>;

Stocks Read(const GameData& d) {
    Stocks s{};
    for (size_t k = 0; k < s.size(); ++k) s[k] = d.*GameData::kNumbers[k];
    return s;
}

void Write(GameData& d, const Stocks& s) {
    for (size_t k = 0; k < s.size(); ++k) d.*GameData::kNumbers[k] = s[k];
}

bool Parse(const Json& j, Stocks& out) {
    // Counts are matched to GameData::kNumbers by position only, so a list of another length
    // cannot be assigned.
    if (!j.is_array() || j.size() != out.size()) return false;
    for (size_t k = 0; k < out.size(); ++k) {
        if (!j[k].is_number_integer()) return false;
        // Read as long long so the range is tested before narrowing to int.
        const auto v = j[k].get<long long>();
        if (v < 0 || v > INT32_MAX) return false;
        out[k] = static_cast<int>(v);
    }
    return true;
}

void Forget() {
    Preferences::DeleteKey(PrizeJournal::kPreferenceKey);
    Preferences::Save();
}

}  // namespace

namespace PrizeJournal {

bool Book(const std::function<void(GameData&)>& prize, const std::function<void()>& mark) {
    GameData* data = GameData::instance.get();
    if (!data) {
        if (mark) mark();
        Preferences::Save();
        Log::Info("prizes: no progress data, the prize is not booked");
        return false;
    }
    const Stocks before = Read(*data);
    prize(*data);
    const Stocks after = Read(*data);
    // The journal and the caller's mark go out in the same Save, ahead of the game file.
    Preferences::SetString(kPreferenceKey, Json{{"before", before}, {"after", after}}.dump());
    if (mark) mark();
    Preferences::Save();
    // A save file that cannot be written keeps the journal, so the next start books the prize.
    if (data->SaveGameData(data->PrepareGameData())) Forget();
    return true;
}

void Settle() {
    if (!Preferences::HasKey(kPreferenceKey)) return;
    GameData* data = GameData::instance.get();
    if (!data) return;
    // With exceptions off, broken text gives a discarded value, which fails the is_object test
    // below.
    const Json j = Json::parse(Preferences::GetString(kPreferenceKey, ""), nullptr, false);
    Stocks before{}, after{};
    if (!j.is_object() || !Parse(j.value("before", Json()), before) || !Parse(j.value("after", Json()), after)) {
        Log::Info("prizes: the journal \"", kPreferenceKey, "\" is unreadable; dropped");
    } else if (Read(*data) == before) {
        // For a count going from 100 to 150, a loaded 100 means the prize was not saved and 150 is
        // written; a loaded 150 only drops the journal.
        Write(*data, after);
        if (!data->SaveGameData(data->PrepareGameData())) return;  // kept for the next start
        Log::Info("prizes: a prize taken just before the game stopped is booked now");
    }
    Forget();
}

}  // namespace PrizeJournal
