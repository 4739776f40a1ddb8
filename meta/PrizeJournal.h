#pragma once
// A prize with two halves in two files — the mark that it was taken (a daily pick, a free spin, the
// login coins) in the preferences, the coins or boosters in the save file — is written through a
// journal: the mark and the journal go in one write of the preferences, then the save file, then
// the journal goes. A start after a stop in between books what the save file does not hold yet, so
// the prize is neither lost nor given twice.
#include <functional>

class GameData;

namespace PrizeJournal {

// `prize` changes the progress data in memory only (the journal writes it); `mark` records in the
// preferences that the prize was taken. Without progress data only the mark is written; false.
bool Book(const std::function<void(GameData&)>& prize, const std::function<void()>& mark);

// Books the prize a stopped run left in the journal, if the save file does not hold it yet.
void Settle();

// The preference that holds the journal while a prize is being written.
inline constexpr const char* kPreferenceKey = "prize_journal";

}  // namespace PrizeJournal
