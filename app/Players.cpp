// Simulated players: the rules around the board, one player's campaign, and the sums over all.
#include "app/Players.h"
#include "app/LabMath.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/LabProgress.h"
#include "app/LabWorkers.h"
#include "engine/Engine.h"
#include "match3/Booster.h"
#include "match3/LevelLoader.h"
#include "meta/rewards/DailyRewards.h"
#include "meta/rewards/FortuneWheelManager.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

// Game seconds after which a game counts as one that did not end.
constexpr double kMostGameSeconds = 3600;
// Seconds a player spends around a game: the map, the start dialog, the result dialog.
constexpr double kAroundAGame = 20;
// A player plays in the evening, from this hour of the day, and not past midnight.
constexpr double kDayStarts = 18 * 3600.0, kDayEnds = 24 * 3600.0;
// A player still without an end after this many days is left there (counted as not finished).
constexpr int kMostDays = 400;

// The index into this array is a booster's number throughout: the first five slots of
// Belongings::stock, boosterCost, boosterFromLevel and the bot's stock use the same order.
// Reordering one without the others mixes boosters up.
const BOOSTER_TYPE kInLevel[5] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER,
                                  BOOSTER_TYPE::RAINBOW_BREAKER, BOOSTER_TYPE::OVEN_BREAKER};


// Nearest-rank percentile: the result is one of the values, not a blend of two. Ten values at p =
// 0.9 give rank 9, the ninth smallest; four values at 0.5 give the second smallest. The vector is
// taken by value, so sorting leaves the caller's order alone.
template <class T>
T Percentile(std::vector<T> values, double p) {
    // Without this return the clamp below would get an upper bound of 0 under its lower bound of
    // 1.
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// The fields of the first component of kind `type` anywhere in a scene or template's JSON.
const nlohmann::json* FieldsOf(const nlohmann::json& node, const std::string& type) {
    // Depth-first: an object is tested before its children. The returned pointer points into
    // `node`'s document and dies with it.
    if (node.is_object()) {
        if (node.value("type", "") == type && node.contains("fields")) return &node["fields"];
        for (const auto& [key, value] : node.items())
            if (const nlohmann::json* found = FieldsOf(value, type)) return found;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (const nlohmann::json* found = FieldsOf(value, type)) return found;
    }
    return nullptr;
}

// An unreadable file gives a null value and malformed text a discarded one, without an exception.
// FieldsOf finds nothing in either, so callers then keep their defaults.
nlohmann::json LoadJson(const std::string& path) {
    auto text = Resources::LoadText(path, kAssetFile);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// What a player owns between games: what the save file holds of it.
struct Belongings {
    int coins = 0;
    int openedLevel = 1;
    std::array<int, 8> stock{};  // in save order: the five in-level boosters, then the three pre-level ones
    int InLevel() const { return stock[0] + stock[1] + stock[2] + stock[3] + stock[4]; }
};

// Pointers to the save's fields in the slot order of Belongings::stock. Loading and storing both
// walk the two arrays by the same index, so a new booster needs its place in each.
std::array<int GameData::*, 8> StockFields() {
    return {&GameData::singleBreaker, &GameData::rowBreaker,     &GameData::columnBreaker, &GameData::rainbowBreaker,
            &GameData::ovenBreaker,   &GameData::beginFiveMoves, &GameData::beginRainbow,  &GameData::beginBombBreaker};
}

void ClearDataFolder() {
    Application::ClearDataFolder();
    Preferences::DeleteAll();
}

// A new save's belongings, with the stock the run names.
Belongings FreshBelongings(const BotStock& stock) {
    // With the engine reset and the data folder and preferences emptied, the GameData made below
    // has no earlier player's save to pick up. Its values are copied out before the second reset.
    Engine::ResetForTest();
    ClearDataFolder();
    Belongings b;
    if (auto* data = CreateObject("GameData")->AddComponent<GameData>()) {
        b.coins = data->playerCoin;
        b.openedLevel = std::max(1, data->openedLevel);
        const auto fields = StockFields();
        for (size_t k = 0; k < 8; ++k) b.stock[k] = data->*fields[k];
    }
    Engine::ResetForTest();
    // Any kind but FRESH overwrites the five in-level boosters, with `each` for EACH and zero
    // otherwise. The three pre-level ones keep the new save's counts.
    if (stock.kind != BotStock::Kind::FRESH)
        for (size_t k = 0; k < 5; ++k) b.stock[k] = stock.kind == BotStock::Kind::EACH ? stock.each : 0;
    return b;
}

// One real game of `level` with the player's belongings in the save; they come back as the game
// left them (the coins of a win, the boosters used or handed out).
BotGame PlayAttempt(int level, const std::string& policy, uint64_t seed, Belongings& b) {
    // The belongings travel through the save file: they are written by a short-lived GameData, the
    // engine is reset, and the game then starts as it would for a returning player. The data
    // folder is cleared first, so what else the previous attempt saved does not carry over.
    Engine::ResetForTest();
    ClearDataFolder();
    if (auto* data = CreateObject("GameData")->AddComponent<GameData>()) {
        data->playerCoin = b.coins;
        data->openedLevel = b.openedLevel;
        const auto fields = StockFields();
        for (size_t k = 0; k < 8; ++k) data->*fields[k] = b.stock[k];
        data->SaveGameData(data->PrepareGameData());
    }
    Engine::ResetForTest();
    BotGame game = PlayWithBot("", level, policy, seed, "", kMostGameSeconds, false, BotStock{});
    // Read before the final reset, while the game's GameData is still there. Without one, `b`
    // stays as it was before the game.
    if (const GameData* data = GameData::instance.get()) {
        b.coins = data->playerCoin;
        b.openedLevel = std::max(b.openedLevel, data->openedLevel);
        const auto fields = StockFields();
        for (size_t k = 0; k < 8; ++k) b.stock[k] = data->*fields[k];
    }
    Engine::ResetForTest();
    return game;
}

// Lives as a player has them: one per start, back on a win, one more every recovery time.
class Lives {
public:
    // Keeps a reference to the rules, so they must outlive this object.
    explicit Lives(const PlayerRules& rules) : rules_(rules), lives_(rules.maxLife) {}
    // Lives are brought up to date when asked for, so `now` must not go backwards between calls.
    // With a recovery time of 1800 and refillAt_ at 1000, asking at 3000 adds two lives (due at
    // 1000 and 2800) and leaves refillAt_ at 4600.
    int At(double now) {
        while (lives_ < rules_.maxLife && now >= refillAt_) {
            ++lives_;
            refillAt_ += rules_.lifeSeconds;
        }
        return lives_;
    }
    // The recovery clock starts when a life leaves a full set; a further loss does not restart a
    // clock already running. The caller must have seen At(now) above zero.
    void Spend(double now) {
        if (At(now) == rules_.maxLife) refillAt_ = now + rules_.lifeSeconds;
        --lives_;
    }
    // Lives recovered during the game are added first, so a win cannot lift the count over the
    // maximum. If this fills the set, the old refillAt_ does no harm: At skips its loop and the
    // next Spend sets it anew.
    void GiveBack(double now) {
        if (At(now) < rules_.maxLife) ++lives_;
    }
    // When the next life comes; `now` when the lives are full.
    double NextAt(double now) { return At(now) < rules_.maxLife ? refillAt_ : now; }

private:
    const PlayerRules& rules_;
    int lives_;
    double refillAt_ = 0;
};

}  // namespace

// The same seed gives the same traits, which RunPlayers relies on to name a player's skill again
// after the run. The draws come from one generator in sequence, so adding or moving one changes
// the traits drawn after it. Integer ranges leave out their upper end: lossesForToday is 3 to 12,
// lossesForGood 8 to 30.
PlayerTraits DrawPlayerTraits(uint64_t playerSeed) {
    RandomGenerator r(Mix(playerSeed ^ 0x7A17));
    PlayerTraits t;
    t.skill = r.Range(0.4f, 1.0f);
    t.lossesForToday = r.Range(3, 13);
    t.lossesForGood = r.Range(8, 31);
    t.minutesPerDay = r.Range(10.0f, 45.0f);
    t.breakMinutes = r.Range(20.0f, 180.0f);
    // Four players in ten never spend coins on boosters.
    t.buyAfterLosses = r.Range(0, 10) < 4 ? 0 : r.Range(2, 6);
    return t;
}

// Takes the numbers from the game's own assets, so a change to its balance reaches the simulation
// without a change here. Whatever an asset does not supply keeps the default of PlayerRules,
// DailyRewards or FortuneWheelManager.
PlayerRules ReadPlayerRules() {
    PlayerRules rules;
    Engine::ResetForTest();
    Spawn("Prefabs/Managers");
    if (const Configure* c = Configure::instance.get()) {
        rules.maxLife = c->maxLife;
        // Recovery time in seconds: 0 hours, 30 minutes and 0 seconds make 1800.
        rules.lifeSeconds = c->lifeRecoveryHour * 3600.0 + c->lifeRecoveryMinute * 60.0 + c->lifeRecoverySecond;
        rules.boosterCost = {c->singleBreakerCost1, c->rowBreakerCost1, c->columnBreakerCost1, c->rainbowBreakerCost1,
                             c->ovenBreakerCost1};
        rules.packageAmount = c->package1Amount;
        rules.levels = c->maxLevel;
    }
    // Everything needed from Configure has been copied by now; `c` must not be used after this
    // reset.
    Engine::ResetForTest();
    for (size_t k = 0; k < 5; ++k) rules.boosterFromLevel[k] = Booster::ShownFromLevel(kInLevel[k]);

    DailyRewards cards;
    // The documents stay alive while their fields are read.
    const nlohmann::json mapScene = LoadJson("Scenes/Map");
    if (const nlohmann::json* f = FieldsOf(mapScene, "DailyRewards"); f && f->contains("rewardsCoin"))
        cards.rewardsCoin = (*f)["rewardsCoin"].get<std::vector<int>>();
    rules.cardCoins = cards.rewardsCoin;
    rules.cardWaitSeconds = DailyRewards::kWaitSeconds;

    FortuneWheelManager wheel;
    const nlohmann::json wheelPopup = LoadJson("Prefabs/MapScene/LuckySpinPopup");
    if (const nlohmann::json* f = FieldsOf(wheelPopup, "FortuneWheelManager"))
        wheel.Deserialize(*f);
    rules.spinWaitSeconds = wheel._timerMaxHours * 3600.0 + wheel._timerMaxMinutes * 60.0 + wheel._timerMaxSeconds;
    for (float angle : wheel._sectorsAngles) {
        // Where the wheel comes to rest for each of its twelve equally likely draws.
        PlayerRules::Prize prize;
        // The 1800 is five full turns and drops out of the remainder. fmod keeps the sign of its
        // first argument, so the angle passed lies above -360 and at most 0: a sector at 30 gives
        // fmod(-1830, 360) = -30.
        if (auto kind = wheel.PrizeAt(std::fmod(-(angle + 1800.0f), 360.0f))) {
            // Kinds 0 to 3 are the coin prizes; from 4 on, kind minus 4 is the slot in
            // Belongings::stock, so kind 5 adds to stock[1], the row breaker.
            const int k = static_cast<int>(*kind);
            const int coins[4] = {5, 10, 20, 30};
            if (k < 4) prize.coins = coins[k];
            else prize.booster = k - 4, prize.count = wheel.boosterRewardCount;
        }
        // Added even when PrizeAt finds nothing, and repeated prizes are kept: SimulatePlayer
        // draws an entry evenly, so the list needs one per angle for the odds to hold.
        rules.wheel.push_back(prize);
    }
    return rules;
}

// Depends on the base seed and the player's index alone, so it does not matter which worker plays
// a player or in what order. The mask keeps the result below 2^40.
uint64_t PlayerSeed(uint64_t baseSeed, int index) {
    return Mix(Mix(baseSeed ^ 0x9A7E5) ^ static_cast<uint64_t>(index)) & ((uint64_t{1} << 40) - 1);
}

// Plays one campaign on a clock of seconds counted from midnight of day 0. The outer loop is a
// day, the inner one a game or a wait for a life; coins, boosters, lives and the loss count on the
// current level carry over from day to day.
PlayerRun SimulatePlayer(const PlayerRules& rules, const PlayerTraits& traits, uint64_t playerSeed,
                         const BotStock& stock) {
    PlayerRun run;
    RandomGenerator chance(Mix(playerSeed ^ 0xC4A7));
    Belongings b = FreshBelongings(stock);
    Lives lives(rules);
    const int last = std::min(rules.levels, kMostPlayerLevels);
    // RunPlayers prints this same text after --autoplay when it reports a game that did not end.
    const std::string policy = std::to_string(traits.skill);
    // Zero means both are there at the first map opening. Later times count from the moment of
    // taking, not from the start of a day.
    double nextCard = 0, nextSpin = 0;
    int level = 1, lossesOnLevel = 0;
    int day = 0;
    double firstGame = -1, lastGameEnd = 0;
    bool arrived = false;

    while (level <= last && day < kMostDays) {
        // Day 0 runs from 64800 to 86400, day 1 from 151200 to 172800. A game begun just before
        // midnight may end after it, but by little more than an hour, so the next day's start is
        // still later and time never runs backwards for Lives.
        const double dayStart = day * 86400.0 + kDayStarts, dayEnd = day * 86400.0 + kDayEnds;
        double now = dayStart, playedToday = 0;
        int lossesToday = 0;
        bool playedThisDay = false, stop = false;
        // A session: the map opens; the card and the free spin are taken when they are there.
        auto openMap = [&] {
            if (now >= nextCard && !rules.cardCoins.empty()) {
                b.coins += rules.cardCoins[static_cast<size_t>(chance.Range(0, static_cast<int>(rules.cardCoins.size())))];
                nextCard = now + rules.cardWaitSeconds;
            }
            if (now >= nextSpin && !rules.wheel.empty()) {
                const auto& prize = rules.wheel[static_cast<size_t>(chance.Range(0, static_cast<int>(rules.wheel.size())))];
                b.coins += prize.coins;
                if (prize.booster >= 0) b.stock[static_cast<size_t>(prize.booster)] += prize.count;
                nextSpin = now + rules.spinWaitSeconds;
            }
        };
        openMap();
        while (!stop && level <= last) {
            if (lives.At(now) == 0) {
                // Noted once per player, at the first time the lives are gone; later shortages
                // leave both marks as they are.
                if (run.firstOutOfLivesLevel == 0) {
                    run.firstOutOfLivesLevel = level;
                    run.level[level - 1].livesFirstRanOut = true;
                }
                // A break and back, if the day and the player's time allow; else tomorrow.
                const double back = std::max(now + traits.breakMinutes * 60, lives.NextAt(now));
                // Leaves the day, not the campaign. With `now` at 70000, a break of 30 minutes and
                // the next life at 72500, `back` is 72500: waiting out the break alone would leave
                // the player without a life.
                if (playedToday >= traits.minutesPerDay * 60 || back >= dayEnd) break;
                now = back;
                openMap();
                continue;
            }
            PlayerRun::Level& at = run.level[level - 1];
            if (!arrived) {
                // Taken before the first game on the level and before any purchase, but after the
                // card and spin of this session.
                at.coinsOnArrival = b.coins;
                arrived = true;
            }
            // Losing again and again, a player who buys spends coins on the cheapest booster it has.
            if (traits.buyAfterLosses > 0 && lossesOnLevel >= traits.buyAfterLosses && b.InLevel() == 0) {
                // Picks the cheapest booster that is unlocked at this level and affordable. The
                // strict comparison keeps the earlier one on a tie: costs 90, 70, 70 choose index
                // 1.
                int best = -1;
                for (int k = 0; k < 5; ++k)
                    if (level >= rules.boosterFromLevel[static_cast<size_t>(k)] &&
                        b.coins >= rules.boosterCost[static_cast<size_t>(k)] &&
                        (best < 0 || rules.boosterCost[static_cast<size_t>(k)] < rules.boosterCost[static_cast<size_t>(best)]))
                        best = k;
                if (best >= 0) {
                    // The cost is for the whole package, so it is paid once for packageAmount
                    // boosters.
                    b.coins -= rules.boosterCost[static_cast<size_t>(best)];
                    b.stock[static_cast<size_t>(best)] += rules.packageAmount;
                }
            }
            lives.Spend(now);
            // Counted after the purchase, so that bought boosters do not hide used ones.
            const int stockBefore = b.InLevel();
            const Belongings before = b;
            // attempts is still the number of earlier games here, so the first try uses 0. The
            // shift keeps level and attempt apart: level 3 with two earlier games mixes 3145728 ^
            // 2 = 3145730, and a retry gets a different board seed from the last one.
            const uint64_t seed = Mix(playerSeed ^ Mix(static_cast<uint64_t>(level) << 20 ^ static_cast<uint64_t>(at.attempts)));
            const uint64_t gameSeed = seed & ((uint64_t{1} << 40) - 1);
            BotGame game = PlayAttempt(level, policy, gameSeed, b);
            ++at.attempts;
            // A net count: boosters handed out during the game offset those used, and a gain
            // counts as zero.
            at.boostersUsed = static_cast<int16_t>(at.boostersUsed + std::max(0, stockBefore - b.InLevel()));
            if (firstGame < 0) firstGame = now;
            const double spent = game.gameSeconds + kAroundAGame;
            now += spent;
            playedToday += spent;
            lastGameEnd = now;
            playedThisDay = true;
            const bool won = game.result == "won";
            // The increment sits last in the condition, so it runs just for games neither won nor
            // lost. Each of those is counted, but the details are kept for the first. Such a game
            // then goes through the loss branch below.
            if (game.result != "won" && game.result != "lost" && run.unfinishedGames++ == 0) {
                run.unfinishedLevel = level;
                run.unfinishedSeed = gameSeed;
                for (size_t k = 0; k < 5; ++k) run.unfinishedStock[k] = before.stock[k];
                std::snprintf(run.unfinishedResult, sizeof run.unfinishedResult, "%s",
                              game.result.empty() ? "time-out" : game.result.c_str());
            }
            if (won) {
                lives.GiveBack(now);
                if (at.attempts == 1) at.wonFirstTry = true;
                ++run.levelsWon;
                ++level;
                lossesOnLevel = 0;
                // A win clears this too, so lossesForToday limits losses in a row within a day,
                // not the day's total.
                lossesToday = 0;
                arrived = false;
                b.openedLevel = std::max(b.openedLevel, level);
            } else {
                ++lossesOnLevel;
                ++lossesToday;
                if (lossesOnLevel >= traits.lossesForGood) {
                    at.gaveUp = true;
                    run.gaveUpLevel = level;
                    // Leaves the inner loop; the test of gaveUpLevel after it then ends the
                    // campaign.
                    break;
                }
                if (lossesToday >= traits.lossesForToday) stop = true;
            }
            // Checked after a game, so the last one may run past the player's minutes or midnight.
            if (playedToday >= traits.minutesPerDay * 60 || now >= dayEnd) stop = true;
        }
        run.daysPlayed += playedThisDay;
        if (run.gaveUpLevel) break;
        ++day;
    }
    // False both for a player who gave up and for one stopped by kMostDays.
    run.finished = level > last;
    // Calendar days from the first game's midnight, rounded up, idle days included. With a first
    // game at 64800, an end at 66000 gives 1 and an end at 151500 gives 2. The small subtraction
    // stops a rounding error from adding a day.
    run.days = firstGame < 0 ? 0 : std::ceil((lastGameEnd - (firstGame - kDayStarts)) / 86400.0 - 1e-9);
    return run;
}

PlayersReport SumUpPlayers(const std::vector<PlayerRun>& runs, int levels, uint64_t baseSeed, const BotStock& stock) {
    PlayersReport report;
    // At least 1, so that an empty run divides by one instead of zero.
    const double n = std::max<size_t>(1, runs.size());
    report.csvRows.push_back(
        "level,players,attemptsMean,attemptsP90,firstTryWinRate,livesFirstRanOutShare,gaveUpShare,coinsOnArrivalMean,"
        "boostersUsedMean,seed,stock");
    for (int l = 0; l < levels; ++l) {
        std::vector<int> attempts;
        int firstTry = 0, ranOut = 0, gaveUp = 0;
        double coins = 0, boosters = 0;
        for (const PlayerRun& r : runs) {
            const PlayerRun::Level& at = r.level[l];
            ranOut += at.livesFirstRanOut;
            gaveUp += at.gaveUp;
            // A player who did not get this far stays out of the means but still counts in `n` for
            // the shares.
            if (at.attempts == 0) continue;
            attempts.push_back(at.attempts);
            firstTry += at.wonFirstTry;
            coins += at.coinsOnArrival;
            boosters += at.boostersUsed;
        }
        const double reached = static_cast<double>(attempts.size());
        double sum = 0;
        for (int a : attempts) sum += a;
        // Means over the players who reached the level (null when none did); shares of all players.
        const bool any = !attempts.empty();
        // Must be called with a total over the same players as `attempts`, since it divides by
        // their number.
        auto mean = [&](double total, int decimals) { return any ? nlohmann::ordered_json(Round(total / reached, decimals)) : nullptr; };
        nlohmann::ordered_json j;
        j["level"] = l + 1;
        j["players"] = attempts.size();
        j["attemptsMean"] = mean(sum, 2);
        j["attemptsP90"] = any ? nlohmann::ordered_json(Percentile(attempts, 0.9)) : nullptr;
        j["firstTryWinRate"] = mean(firstTry, 4);
        j["livesFirstRanOutShare"] = Round(ranOut / n, 4);
        j["gaveUpShare"] = Round(gaveUp / n, 4);
        j["coinsOnArrivalMean"] = mean(coins, 1);
        j["boostersUsedMean"] = mean(boosters, 2);
        j["seed"] = baseSeed;
        j["stock"] = stock.Name();
        report.levelLines.push_back(j.dump());
        std::string row;
        // The keys must stay in the order of the header row above. A null becomes an empty cell: a
        // level 7 that nobody reached begins "7,0,,,,".
        for (const char* key : {"level", "players", "attemptsMean", "attemptsP90", "firstTryWinRate", "livesFirstRanOutShare",
                                "gaveUpShare", "coinsOnArrivalMean", "boostersUsedMean", "seed"}) {
            if (!row.empty()) row += ',';
            if (!j[key].is_null()) row += j[key].dump();
        }
        // The stock's name is added by hand because dump() would put it in quotes.
        report.csvRows.push_back(row + "," + stock.Name());
    }
    // Players who never ran out of lives count as running out after the last level.
    std::vector<int> firstOut;
    std::vector<double> days;
    int finished = 0, gaveUp = 0, unfinished = 0;
    double daysPlayed = 0;
    for (const PlayerRun& r : runs) {
        firstOut.push_back(r.firstOutOfLivesLevel ? r.firstOutOfLivesLevel : levels + 1);
        finished += r.finished;
        gaveUp += r.gaveUpLevel != 0;
        unfinished += r.unfinishedGames;
        daysPlayed += r.daysPlayed;
        // The day figures cover finished players alone, so they say nothing of those who gave up.
        if (r.finished) days.push_back(r.days);
    }
    nlohmann::ordered_json s;
    s["summary"] = "players";
    s["players"] = runs.size();
    s["levels"] = levels;
    // A result of levels + 1 means that at least half of the players never ran out of lives.
    s["medianFirstOutOfLivesLevel"] = Percentile(firstOut, 0.5);
    s["finishedShare"] = Round(finished / n, 4);
    s["gaveUpShare"] = Round(gaveUp / n, 4);
    if (days.empty()) {
        s["daysMedian"] = nullptr;
        s["daysP90"] = nullptr;
    } else {
        s["daysMedian"] = Percentile(days, 0.5);
        s["daysP90"] = Percentile(days, 0.9);
    }
    s["daysPlayedMean"] = Round(daysPlayed / n, 1);
    s["unfinishedGames"] = unfinished;
    s["seed"] = baseSeed;
    s["stock"] = stock.Name();
    report.summaryLine = s.dump();
    return report;
}

// Returns 0 when all went well, 1 when there is nothing to play or the run or its output fails, 2
// for a report folder that does not exist, and 5 when the report was made but a player crashed or
// a game did not end.
int RunPlayers(const Options& o) {
    const PlayerRules rules = ReadPlayerRules();
    int levels = 0;
    // Counts upwards from 1 and stops at the first gap: with files 1, 2 and 4 the campaign has two
    // levels.
    while (levels < std::min(rules.levels, kMostPlayerLevels) && Resources::LoadText("Levels/" + std::to_string(levels + 1), kLevelFile))
        ++levels;
    if (levels == 0) {
        std::fprintf(stderr, "bakeshop: --players finds no levels to play (no Levels/1.json)\n");
        return 1;
    }
    PlayerRules played = rules;
    played.levels = levels;
    // Checked before the games, so that a mistyped path does not surface after a long run. Making
    // the path absolute gives a bare file name the current folder as its parent instead of an
    // empty one.
    if (!o.report.empty()) {
        std::error_code ec;
        auto folder = std::filesystem::absolute(o.report, ec).parent_path();
        if (!std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "bakeshop: --report %s: the folder %s does not exist\n", o.report.c_str(), folder.string().c_str());
            return 2;
        }
    }
    const uint64_t baseSeed = o.seed.value_or(1);
    const std::filesystem::path folder = MakeWorkerFolder("bakeshop-players");
    if (folder.empty()) {
        std::fprintf(stderr, "bakeshop: cannot make a folder for the players' throw-away saves\n");
        return 1;
    }

    std::vector<PlayerRun> runs(static_cast<size_t>(o.players));
    int done = 0, crashed = 0;
    Progress progress(o.players, "players", "done");
    WorkerPool pool;
    pool.tasks = o.players;
    // hardware_concurrency may return 0 when the number of cores is unknown; one worker is used
    // then.
    pool.jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    pool.startWorker = [&](int worker) {
        Log::SetSink([](const std::string&) {});
        std::string why;
        // Each worker needs its own folder, because every attempt clears the data folder and
        // writes a save there.
        Application::SetScratchDataPath(folder / ("worker-" + std::to_string(worker)), why);
    };
    pool.play = [&](int task) {
        const uint64_t seed = PlayerSeed(baseSeed, task);
        const PlayerRun run = SimulatePlayer(played, DrawPlayerTraits(seed), seed, o.stock);
        // The result goes back as raw bytes, so PlayerRun must stay trivially copyable: a string,
        // vector or pointer in it would not survive the trip.
        return std::string(reinterpret_cast<const char*>(&run), sizeof run);
    };
    pool.done = [&](int task, const std::string& bytes) {
        // Stored by task number, which makes the sums independent of the order in which players
        // finish. A result of another size is dropped and the slot keeps its default PlayerRun.
        if (bytes.size() == sizeof(PlayerRun)) std::memcpy(&runs[static_cast<size_t>(task)], bytes.data(), bytes.size());
        ++done;
    };
    pool.crashed = [&](int task, const std::string& why) {
        std::fprintf(stderr, "bakeshop: player %d (seed %llu): %s\n", task,
                     static_cast<unsigned long long>(PlayerSeed(baseSeed, task)), why.c_str());
        ++crashed;
        // A crashed player counts as done as well, so the progress still reaches its total.
        ++done;
    };
    pool.tick = [&] { progress.Show(done, "seed " + std::to_string(baseSeed)); };
    std::string error;
    const bool ran = RunWorkerPool(pool, error);
    progress.End();
    std::error_code ec;
    // Done before looking at `ran`, so the saves go whether or not the pool succeeded. The error
    // code keeps a failed removal from throwing.
    std::filesystem::remove_all(folder, ec);
    if (!ran) {
        std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
        return 1;
    }
    const PlayersReport report = SumUpPlayers(runs, levels, baseSeed, o.stock);
    // The results go to stdout as one JSON object per line, messages to stderr, so the output can
    // be piped on.
    for (const std::string& line : report.levelLines) std::printf("%s\n", line.c_str());
    std::printf("%s\n", report.summaryLine.c_str());
    std::fflush(stdout);
    if (!o.report.empty()) {
        std::string sheet;
        for (const std::string& row : report.csvRows) sheet += row + "\n";
        if (!WriteFileAtomic(o.report, sheet)) {
            std::fprintf(stderr, "bakeshop: cannot write the report %s\n", o.report.c_str());
            return 1;
        }
    }
    int unfinished = 0;
    // Names the first such game of each player with what is needed to play it again: level, skill,
    // masked seed and the boosters held at its start. The skill is drawn afresh from the player's
    // seed because PlayerRun is not asked for it.
    for (size_t p = 0; p < runs.size(); ++p) {
        const PlayerRun& r = runs[p];
        unfinished += r.unfinishedGames;
        if (r.unfinishedGames)
            std::fprintf(stderr,
                         "bakeshop: player %zu: %d game(s) did not end; the first: level %d, --autoplay %s --seed %llu "
                         "with %d %d %d %d %d of the in-level boosters (%s)\n",
                         p, r.unfinishedGames, r.unfinishedLevel,
                         std::to_string(DrawPlayerTraits(PlayerSeed(baseSeed, static_cast<int>(p))).skill).c_str(),
                         static_cast<unsigned long long>(r.unfinishedSeed), r.unfinishedStock[0], r.unfinishedStock[1],
                         r.unfinishedStock[2], r.unfinishedStock[3], r.unfinishedStock[4], r.unfinishedResult);
    }
    return crashed > 0 || unfinished > 0 ? 5 : 0;
}
