// The level lab: what to play (levels, policies, games and their seeds), the level check before
// anything is played, one game on a fresh scene, and the summaries as JSON lines and CSV rows.
#include "app/LevelLab.h"
#include "app/LabMath.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/LabProgress.h"
#include "app/LabWorkers.h"
#include "app/LevelFileCheck.h"
#include "engine/Engine.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"

using namespace engine;

namespace {

// Levels in one range beyond this are a typing slip.
constexpr int kMostLevels = 10000;
// Game seconds after which a game counts as one that did not end. A level's moves take a few
// minutes of game time at most, and an idle bot gives up after ten.
constexpr double kMostGameSeconds = 3600;

// The whole text has to be one number that fits an int: "", "7x", " 7" and "+7" are refused, and
// so is a value that overflows. A leading minus is accepted, so callers test the range themselves.
bool ParseWhole(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end;
}


// The value at share p of the sorted list (nearest rank).
int Percentile(const std::vector<int>& sorted, double p) {
    // With no values the answer is 0, which is what the won scores show for a level that was not
    // won once.
    if (sorted.empty()) return 0;
    // Ranks count from 1. With five values, shares 0.1, 0.5 and 0.9 give 0.5, 2.5 and 4.5, rounded
    // up to ranks 1, 3 and 5. The clamp keeps the index inside the list for shares at or beyond
    // the ends.
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// A level to measure: a number from the game's levels or a level file.
struct LabLevel {
    // Stays 0 for a level file given without --level.
    int number = 0;
    std::string file;
    // Filled in by CheckLabLevel. Summarise uses these as indexes into each game's targetsLeft.
    std::vector<int> slots;  // target slots in use
    std::string Name() const {
        return file.empty() ? "level " + std::to_string(number) : "level file " + file;
    }
};

// One game to play.
struct Task {
    // Positions in the lab's lists of levels and policies, not level numbers; `game` counts from 0
    // within one such pair.
    size_t level = 0, policy = 0;
    int game = 0;
};

// Returns the exit code for a usage error, so that a caller can print and leave in one statement.
int Usage(const std::string& message) {
    std::fprintf(stderr, "bakeshop: %s\n", message.c_str());
    return 2;
}

// The levels the options name; false (and a message) on a usage error.
bool PlanLevels(const Options& o, std::vector<LabLevel>& levels, std::string& error) {
    if (!o.evaluateRange.empty()) {
        if (!o.levelFile.empty() || o.level != 0) {
            error = "--evaluate takes a range of levels or the level of --level / --level-file, not both";
            return false;
        }
        std::vector<int> numbers;
        if (!ParseLevelRange(o.evaluateRange, numbers, error)) return false;
        for (int n : numbers) {
            // Looking up every level here makes a missing one a usage error, before any level is
            // loaded and checked.
            if (!Resources::LoadText("Levels/" + std::to_string(n), kLevelFile)) {
                error = "there is no level " + std::to_string(n) + " (no Levels/" + std::to_string(n) + ".json)";
                return false;
            }
            levels.push_back({n, "", {}});
        }
        return true;
    }
    if (!o.levelFile.empty()) {
        levels.push_back({o.level, o.levelFile, {}});
        return true;
    }
    if (o.level != 0) {
        if (!Resources::LoadText("Levels/" + std::to_string(o.level), kLevelFile)) {
            error = "there is no level " + std::to_string(o.level);
            return false;
        }
        levels.push_back({o.level, "", {}});
        return true;
    }
    error = "--evaluate needs levels: a range (\"7\", \"1-100\", \"1,5,9-12\") or --level-file FILE";
    return false;
}

// Loads a level the way a game does and runs the level check. Returns the problems, each one line;
// a level that cannot be loaded sets `loadError` instead.
std::vector<std::string> CheckLabLevel(LabLevel& level, std::string& loadError) {
    LevelFileCheck check = CheckLevelSource(level.number, level.file);
    loadError = check.loadError;
    // The slots are kept on the level because the world they were read from is reset by the time
    // the games are summed up.
    level.slots = check.slots;
    return check.problems;
}


// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// say "hi" becomes "say ""hi""".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

// Reads comma-separated pieces from left to right, keeping the order written and dropping repeats:
// "5,3-6" gives 5, 3, 4, 6. On failure `levels` may already hold the earlier pieces, so only the
// return value tells whether it can be used.
bool ParseLevelRange(const std::string& text, std::vector<int>& levels, std::string& error) {
    levels.clear();
    std::set<int> seen;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The split is at the first dash, so "-3" becomes an empty text and "3" and is refused as
        // neither a level nor a range. "5-" fails the same way.
        size_t dash = piece.find('-');
        int first = 0, last = 0;
        bool ok = dash == std::string::npos ? ParseWhole(piece, first) && (last = first, true)
                                            : ParseWhole(piece.substr(0, dash), first) &&
                                                  ParseWhole(piece.substr(dash + 1), last);
        if (!ok) {
            error = "the level range \"" + text + "\" has \"" + piece + "\", which is neither a level nor FIRST-LAST";
            return false;
        }
        if (first < 1) {
            error = "the level range \"" + text + "\" names level " + std::to_string(first) + "; levels count from 1";
            return false;
        }
        if (last < first) {
            error = "the level range \"" + text + "\" has " + piece + ", which runs backwards (write " +
                    std::to_string(last) + "-" + std::to_string(first) + ")";
            return false;
        }
        // Runs before anything is inserted, so a huge range costs no memory. 1-10000 has a
        // difference of 9999 and passes; 1-10001 does not. The first test also keeps the sum in
        // the second from overflowing.
        if (last - first >= kMostLevels || static_cast<int>(seen.size()) + (last - first) >= kMostLevels) {
            error = "the level range \"" + text + "\" names more than " + std::to_string(kMostLevels) + " levels";
            return false;
        }
        for (int n = first; n <= last; ++n)
            if (seen.insert(n).second) levels.push_back(n);
        // A trailing comma does not end the loop here: "1," goes round once more with an empty
        // piece, which is refused.
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Folds the base seed, level number, policy name and game index together one after another, so a
// game's seed depends on those four alone. Level 7 gets the same games whether it is measured by
// itself or within 1-100, and raising the number of games keeps the earlier ones. Changing the
// order of the steps would change every seed.
uint64_t LabGameSeed(uint64_t baseSeed, int level, const std::string& policy, int game) {
    uint64_t x = Mix(baseSeed);
    x = Mix(x ^ static_cast<uint64_t>(static_cast<uint32_t>(level)));
    // The cast makes the result independent of whether plain char is signed on the platform.
    for (char c : policy) x = Mix(x ^ static_cast<unsigned char>(c));
    x = Mix(x ^ static_cast<uint64_t>(static_cast<uint32_t>(game)));
    // Short enough to type, and exact in any JSON reader or spreadsheet.
    return x & ((uint64_t{1} << 40) - 1);
}

// Empties the data folder and the preferences before it plays, so the data path must already point
// at a throw-away folder; LabPlay::Run sets one for each worker in startWorker.
LabGame PlayLabGame(const std::string& levelFile, int level, const std::string& policy, uint64_t seed,
                    const BotStock& stock) {
    // A fresh save: no level finished yet, so the lessons show as they do for a new player.
    Application::ClearDataFolder();
    // A worker can play many games in turn, and preferences left by one must not reach the next.
    Preferences::DeleteAll();

    BotGame played = PlayWithBot(levelFile, level, policy, seed, "", kMostGameSeconds, false, stock);
    LabGame game;
    game.seed = seed;
    game.movesUsed = played.movesUsed;
    game.score = played.score;
    game.stars = played.stars;
    game.gameSeconds = played.gameSeconds;
    std::copy(std::begin(played.targetsLeft), std::end(played.targetsLeft), std::begin(game.targetsLeft));
    // Only these two words set an outcome; for any other result the game keeps the one it was
    // created with.
    if (played.result == "won") game.outcome = LabGame::WON;
    else if (played.result == "lost") game.outcome = LabGame::LOST;
    // The order of the tests matters: a level that could not be played is named as such whatever
    // its result says, and only then does an empty result mean that time ran out.
    const std::string reason = !played.playable         ? "unplayable"
                               : played.result.empty() ? "time-out"
                                                       : played.result;
    // `reason` is a fixed array, so snprintf cuts a long text to fit and still terminates it.
    if (game.outcome == LabGame::UNFINISHED) std::snprintf(game.reason, sizeof game.reason, "%s", reason.c_str());
    Engine::ResetForTest();
    return game;
}

// Goes over the games once, then divides by different counts: pass rate, stars, score and seconds
// by all games, moves and won scores by the wins, targets left by the losses. With four games, two
// won, one lost and one unfinished, the pass rate is 0.5, the moves come from two games and the
// targets left from one.
LabSummary Summarise(int level, const std::string& file, const std::string& policy, uint64_t seed,
                     const std::vector<LabGame>& games, const std::vector<int>& slots) {
    LabSummary s;
    s.level = level;
    s.file = file;
    s.policy = policy;
    s.seed = seed;
    s.games = static_cast<int>(games.size());
    std::vector<int> moves, wonScores;
    double score = 0, seconds = 0;
    int stars[4] = {};
    int lost = 0;
    // Runs parallel to `slots`: for slots 0 and 2 there are two entries, added up from
    // targetsLeft[0] and targetsLeft[2].
    std::vector<double> left(slots.size(), 0.0);
    for (const LabGame& g : games) {
        score += g.score;
        seconds += g.gameSeconds;
        if (g.outcome == LabGame::WON) {
            ++s.wins;
            moves.push_back(g.movesUsed);
            wonScores.push_back(g.score);
            // The clamp keeps the index inside the four counters. Wins with no star land in
            // stars[0], which is not reported.
            ++stars[std::clamp(g.stars, 0, 3)];
        } else if (g.outcome == LabGame::LOST) {
            ++lost;
            for (size_t k = 0; k < slots.size(); ++k) left[k] += g.targetsLeft[slots[k]];
        } else {
            ++s.unfinished;
            // The game's own seed goes in front of the reason, so that a single unfinished game
            // can be picked out.
            s.unfinishedGames.push_back(std::to_string(g.seed) + " " + g.reason);
        }
    }
    // An empty list of games divides by 1 and gives zeros.
    const double n = std::max(1, s.games);
    s.passRate = s.wins / n;
    s.anyWin = !moves.empty();
    // Without a win the move figures stay unset, and Json() writes null for them because of
    // `anyWin`.
    if (s.anyWin) {
        // Percentile picks by position, so the list has to be sorted first.
        std::sort(moves.begin(), moves.end());
        double sum = 0;
        for (int m : moves) sum += m;
        s.movesUsedMean = sum / static_cast<double>(moves.size());
        s.movesUsedP10 = Percentile(moves, 0.1);
        s.movesUsedP50 = Percentile(moves, 0.5);
        s.movesUsedP90 = Percentile(moves, 0.9);
    }
    std::sort(wonScores.begin(), wonScores.end());
    s.wonScoreP10 = Percentile(wonScores, 0.1);
    s.wonScoreP50 = Percentile(wonScores, 0.5);
    s.wonScoreP90 = Percentile(wonScores, 0.9);
    // These are shares of all games, not of the wins, so together they come to at most the pass
    // rate.
    s.stars1 = stars[1] / n;
    s.stars2 = stars[2] / n;
    s.stars3 = stars[3] / n;
    s.scoreMean = score / n;
    s.gameSecondsMean = seconds / n;
    // Averages over lost games only; with none lost the entries are 0.
    for (double& l : left) l = lost > 0 ? l / lost : 0;
    s.targetsLeft = left;
    return s;
}

// The ordered type writes the keys in the order they are set here. CsvRow parses this text, so a
// key renamed here must be renamed there too.
std::string LabSummary::Json() const {
    nlohmann::ordered_json j;
    // A level file measured without --level has no number.
    if (level) j["level"] = level;
    else j["level"] = nullptr;
    if (!file.empty()) j["file"] = file;
    j["policy"] = policy;
    j["stock"] = stock;
    j["games"] = games;
    j["wins"] = wins;
    j["passRate"] = Round(passRate, 4);
    if (anyWin) {
        j["movesUsedMean"] = Round(movesUsedMean, 2);
        j["movesUsedP10"] = movesUsedP10;
        j["movesUsedP50"] = movesUsedP50;
        j["movesUsedP90"] = movesUsedP90;
    } else {
        // Null rather than 0, so that a level without a win is not read as one finished in no
        // moves.
        for (const char* key : {"movesUsedMean", "movesUsedP10", "movesUsedP50", "movesUsedP90"}) j[key] = nullptr;
    }
    j["stars1"] = Round(stars1, 4);
    j["stars2"] = Round(stars2, 4);
    j["stars3"] = Round(stars3, 4);
    j["scoreMean"] = Round(scoreMean, 1);
    j["gameSecondsMean"] = Round(gameSecondsMean, 1);
    nlohmann::ordered_json lefts = nlohmann::ordered_json::array();
    for (double l : targetsLeft) lefts.push_back(Round(l, 2));
    j["targetsLeft"] = lefts;
    j["unfinished"] = unfinished;
    j["unfinishedGames"] = unfinishedGames;
    // This is the base seed of the run; the seeds of single games appear only in unfinishedGames.
    j["seed"] = seed;
    j["wonScoreP10"] = wonScoreP10;
    j["wonScoreP50"] = wonScoreP50;
    j["wonScoreP90"] = wonScoreP90;
    return j.dump();
}

// The columns must stay in step with the fields in CsvRow, which are matched by position alone.
std::string LabSummary::CsvHeader() {
    return "level,file,policy,games,wins,passRate,movesUsedMean,movesUsedP10,movesUsedP50,movesUsedP90,"
           "stars1,stars2,stars3,scoreMean,gameSecondsMean,targetsLeft,unfinished,unfinishedGames,seed,"
           "wonScoreP10,wonScoreP50,wonScoreP90,stock";
}

std::string LabSummary::CsvRow() const {
    // The same numbers as the JSON line, read back from it, so the two never disagree.
    const nlohmann::json j = nlohmann::json::parse(Json());
    // A null becomes an empty cell, so a spreadsheet leaves it out of an average instead of
    // counting a zero.
    auto number = [&](const char* key) { return j[key].is_null() ? std::string() : j[key].dump(); };
    // Puts a list into one cell with spaces between: [0.5,2.0] becomes 0.5 2.0. Strings are taken
    // by value because dump() would wrap them in quotes.
    auto joined = [&](const char* key) {
        std::string out;
        for (const auto& v : j[key]) {
            if (!out.empty()) out += ' ';
            out += v.is_string() ? v.get<std::string>() : v.dump();
        }
        return out;
    };
    std::string row = level ? std::to_string(level) : std::string();
    for (const std::string& field :
         {CsvField(file), policy, number("games"), number("wins"), number("passRate"), number("movesUsedMean"),
          number("movesUsedP10"), number("movesUsedP50"), number("movesUsedP90"), number("stars1"), number("stars2"),
          number("stars3"), number("scoreMean"), number("gameSecondsMean"), joined("targetsLeft"),
          number("unfinished"), CsvField(joined("unfinishedGames")), number("seed"), number("wonScoreP10"),
          number("wonScoreP50"), number("wonScoreP90"), CsvField(stock)})
        row += "," + field;
    return row;
}

namespace {

// What the options ask the lab to play; 0, or the exit code of a usage error.
int PlanLab(const Options& o, std::vector<LabLevel>& levels) {
    if (!o.record.empty() || !o.replay.empty() || !o.screenshot.empty())
        return Usage("--evaluate plays many games; --record, --replay and --screenshot are for one game");
    std::string error;
    if (!PlanLevels(o, levels, error)) return Usage(error);
    // The report is written only after the last game, so a missing folder is caught now rather
    // than at the end of a long run. absolute() gives a bare file name the current directory as
    // its parent, where parent_path() alone would be empty.
    if (!o.report.empty()) {
        std::error_code ec;
        auto folder = std::filesystem::absolute(o.report, ec).parent_path();
        if (!std::filesystem::is_directory(folder, ec))
            return Usage("--report " + o.report + ": the folder " + folder.string() + " does not exist");
    }
    return 0;
}

// Nothing is played until every level has passed the check: false when one did not (each said why).
bool LevelsPassTheCheck(std::vector<LabLevel>& levels) {
    // Carries on after a failure so that one run reports every bad level. It also fills in each
    // level's target slots through CheckLabLevel, so it has to run before the games are summed up.
    bool bad = false;
    for (LabLevel& level : levels) {
        std::string loadError;
        std::vector<std::string> problems = CheckLabLevel(level, loadError);
        if (!loadError.empty()) {
            bad = true;
            std::fprintf(stderr, "bakeshop: %s cannot be loaded: %s\n", level.Name().c_str(), loadError.c_str());
            continue;
        }
        if (problems.empty()) continue;
        bad = true;
        std::fprintf(stderr, "bakeshop: %s cannot be played:\n", level.Name().c_str());
        for (const std::string& p : problems) std::fprintf(stderr, "  - %s\n", p.c_str());
    }
    return !bad;
}

// The games of one lab run over the worker pool. Games arrive in any order; each level and policy
// is summed up and printed, in the order of the plan, once all its games are in.
class LabPlay {
public:
    // Keeps references to the levels and policies, so both must outlive this object. A group is
    // one level with one policy, numbered level * policies + policy; groups_ is declared before
    // results_ and arrived_ because both are sized from it.
    LabPlay(const std::vector<LabLevel>& levels, const std::vector<std::string>& policies, const BotStock& stock,
            uint64_t baseSeed, int games)
        : levels_(levels), policies_(policies), stock_(stock), baseSeed_(baseSeed), games_(games),
          groups_(levels.size() * policies.size()),
          results_(groups_, std::vector<LabGame>(static_cast<size_t>(games))), arrived_(groups_, 0) {
        // Lists the tasks in printing order. With two levels, two policies and ten games each,
        // task 25 is level index 1, policy index 0, game 5, and belongs to group 2.
        for (size_t l = 0; l < levels.size(); ++l)
            for (size_t p = 0; p < policies.size(); ++p)
                for (int g = 0; g < games; ++g) tasks_.push_back({l, p, g});
    }

    // Plays every game on `jobs` workers (0: one per core), their saves under `folder`.
    bool Run(int jobs, const std::filesystem::path& folder, std::string& error) {
        Progress progress(static_cast<int>(tasks_.size()), "lab", "games");
        LabPool pool;
        pool.tasks = static_cast<int>(tasks_.size());
        // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of
        // one worker.
        pool.jobs = jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        pool.startWorker = [&](int worker) {
            // Workers keep quiet: a hundred games' worth of log lines would hide the progress line.
            Log::SetSink([](const std::string&) {});
            std::string why;
            // Each worker needs a folder of its own, because PlayLabGame empties the data folder
            // while other workers may be in the middle of a game.
            Application::SetScratchDataPath(folder / ("worker-" + std::to_string(worker)), why);
        };
        pool.play = [&](int task) {
            const Task& t = tasks_[static_cast<size_t>(task)];
            const LabLevel& level = levels_[t.level];
            return PlayLabGame(level.file, level.number, policies_[t.policy], SeedOf(t), stock_);
        };
        // Files a game by its task and not by its time of arrival, so the summary is the same
        // however the workers finish.
        pool.done = [&](int task, const LabGame& game) {
            const Task& t = tasks_[static_cast<size_t>(task)];
            const size_t group = t.level * policies_.size() + t.policy;
            LabGame& slot = results_[group][static_cast<size_t>(t.game)];
            slot = game;
            // Worked out again from the task, so the seed is right whatever the returned game
            // holds in that field.
            slot.seed = SeedOf(t);
            ++arrived_[group];
            ++done_;
            Flush(progress);
        };
        pool.tick = [&] {
            // printed_ is the first group not yet printed, and equals groups_ once all are out;
            // the bound keeps the lookup below inside the lists.
            const size_t group = std::min(printed_, groups_ - 1);
            progress.Show(done_, levels_[group / policies_.size()].Name() + " " + policies_[group % policies_.size()]);
        };
        const bool ran = RunLabPool(pool, error);
        progress.End();
        return ran;
    }

    int unfinished() const { return unfinished_; }
    const std::vector<std::string>& csv() const { return csv_; }

private:
    // Uses the level's number, not its position in the plan. Both `play` and `done` go through
    // here, so the seed played and the seed reported agree.
    uint64_t SeedOf(const Task& t) const {
        return LabGameSeed(baseSeed_, levels_[t.level].number, policies_[t.policy], t.game);
    }
    void Flush(Progress& progress) {
        // Stops at the first incomplete group. If group 1 fills up before group 0, nothing is
        // printed until group 0 is complete, and then both come out in one call.
        while (printed_ < groups_ && arrived_[printed_] == games_) {
            const LabLevel& level = levels_[printed_ / policies_.size()];
            LabSummary s = Summarise(level.number, level.file, policies_[printed_ % policies_.size()], baseSeed_,
                                     results_[printed_], level.slots);
            // Summarise leaves the stock unset, so it has to be filled in before Json() and
            // CsvRow() read it.
            s.stock = stock_.Name();
            unfinished_ += s.unfinished;
            // Ends the progress display first, so that the JSON line does not run into it.
            progress.End();
            std::printf("%s\n", s.Json().c_str());
            std::fflush(stdout);
            csv_.push_back(s.CsvRow());
            // Frees the group's games; once its summary is made they are not read again.
            results_[printed_].clear();
            ++printed_;
        }
    }

    const std::vector<LabLevel>& levels_;
    const std::vector<std::string>& policies_;
    const BotStock stock_;
    const uint64_t baseSeed_;
    const int games_;
    const size_t groups_;
    std::vector<Task> tasks_;
    std::vector<std::vector<LabGame>> results_;
    std::vector<int> arrived_;
    size_t printed_ = 0;
    int done_ = 0, unfinished_ = 0;
    // Starts with the header, so the report is simply all the rows joined.
    std::vector<std::string> csv_ = {LabSummary::CsvHeader()};
};

}  // namespace

// Exit codes: 2 for a usage error, 1 when a level fails the check or the run, its folder or the
// report fails, 5 when all went through but some games did not end, and 0 otherwise.
int RunLevelLab(const Options& o) {
    std::vector<LabLevel> levels;
    if (int rc = PlanLab(o, levels)) return rc;
    if (!LevelsPassTheCheck(levels)) return 1;
    const std::vector<std::string> policies =
        o.autoplay.empty() ? std::vector<std::string>{"random", "greedy"} : std::vector<std::string>{o.autoplay};
    // Without a seed option the base seed is 1, so repeated runs play from the same seeds.
    LabPlay play(levels, policies, o.stock, o.seed.value_or(1), o.games);

    const std::filesystem::path labFolder = MakeWorkerFolder("bakeshop-lab");
    if (labFolder.empty()) {
        std::fprintf(stderr, "bakeshop: cannot make a folder for the lab's throw-away saves\n");
        return 1;
    }
    std::string error;
    const bool ran = play.Run(o.jobs, labFolder, error);
    std::error_code ec;
    // Comes before the test of `ran`, so the saves are cleared up after a failed run too. With the
    // error code passed in, a failed removal does not throw, and it does not change the exit code.
    std::filesystem::remove_all(labFolder, ec);
    if (!ran) {
        std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
        return 1;
    }
    if (!o.report.empty()) {
        std::string sheet;
        for (const std::string& row : play.csv()) sheet += row + "\n";
        if (!WriteFileAtomic(o.report, sheet)) {
            std::fprintf(stderr, "bakeshop: cannot write the report %s\n", o.report.c_str());
            return 1;
        }
    }
    return play.unfinished() > 0 ? 5 : 0;
}
