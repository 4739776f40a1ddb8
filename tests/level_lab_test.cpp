// The level lab: level ranges, the sums of a level's games, the worker processes, and the program's
// --evaluate on a small fixture level.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunProgram.h"

#include "app/LabWorkers.h"
#include "app/LevelLab.h"

namespace {

// Runs the program without a window. The result keeps the exit code, standard output and standard
// error apart, and the tests below check each of them on its own.
Ran Bakeshop(const std::string& args) { return RunBakeshop("--headless " + args); }

// Reads one JSON value per line. The parser throws on anything else, a blank line included, so
// stray text on standard output fails the test that asked for it.
std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Several numbers below belong to this level: 12 moves, one target, and a difficulty at which the
// random bot loses some of 16 games. Changing the fixture means going over those expectations.
const std::string kSmall = std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/lab/small.json";

// Makes the result of a game without playing one, so sums can be checked against numbers worked
// out by hand.
LabGame Game(LabGame::Outcome outcome, int moves, int score, int stars, std::vector<int> left = {}, uint64_t seed = 0,
             const char* reason = "") {
    LabGame g;
    g.outcome = outcome;
    g.movesUsed = moves;
    g.score = score;
    g.stars = stars;
    // Entry k goes to target slot k, and slots not named keep their default. Nothing checks the
    // length, so left must not be longer than targetsLeft.
    for (size_t k = 0; k < left.size(); ++k) g.targetsLeft[k] = left[k];
    g.seed = seed;
    // The reason lives in a fixed array: snprintf cuts a longer text short and still ends it with
    // a zero.
    std::snprintf(g.reason, sizeof g.reason, "%s", reason);
    return g;
}

}  // namespace

TEST(LevelLab, ReadsLevelRanges) {
    const struct {
        const char* text;
        std::vector<int> levels;
    } good[] = {
        {"7", {7}},
        {"1-4", {1, 2, 3, 4}},
        {"1,5,9-12", {1, 5, 9, 10, 11, 12}},
        {"3,1-3", {3, 1, 2}},  // a level named twice is played once, where it first comes
        {"8-8", {8}},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        std::vector<int> levels;
        std::string error;
        EXPECT_TRUE(ParseLevelRange(c.text, levels, error)) << error;
        EXPECT_EQ(levels, c.levels);
    }
    // A comma promises another part, so "1," fails on the empty text after it, just as an empty
    // range does. In "-3" the part before the dash is missing, which is why it is not read as a
    // negative number.
    const struct {
        const char* text;
        const char* says;
    } bad[] = {
        {"5-3", "runs backwards (write 3-5)"}, {"", "neither a level"},      {"x", "neither a level"},
        {"1,", "neither a level"},            {"-3", "neither a level"},    {"1-2-3", "neither a level"},
        {"0", "levels count from 1"},         {"1-20000", "more than 10000"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        std::vector<int> levels;
        std::string error;
        EXPECT_FALSE(ParseLevelRange(c.text, levels, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(LevelLab, GameSeedsDependOnEverythingThatNamesAGame) {
    const uint64_t seed = LabGameSeed(1, 7, "greedy", 0);
    EXPECT_EQ(seed, LabGameSeed(1, 7, "greedy", 0));
    // Each of these differs from the first seed in one argument only: the base seed, the level,
    // the policy or the number of the game. An argument left out of the mix would give an equal
    // seed here.
    for (uint64_t other : {LabGameSeed(2, 7, "greedy", 0), LabGameSeed(1, 8, "greedy", 0),
                           LabGameSeed(1, 7, "random", 0), LabGameSeed(1, 7, "greedy", 1)})
        EXPECT_NE(seed, other);
    // Many JSON readers keep numbers as doubles, which hold whole numbers exactly only up to 2^53;
    // 2^53 + 1 would already come back as its neighbour, and the game could not be replayed.
    EXPECT_LT(seed, uint64_t{1} << 53) << "seeds must survive a trip through any JSON reader";
}

TEST(LevelLab, SumsUpALevelsGames) {
    // Ten games of a level with targets in slots 1 and 3: six won, three lost, one stuck.
    std::vector<LabGame> games = {
        Game(LabGame::WON, 12, 3000, 3),  Game(LabGame::WON, 8, 2000, 2),     Game(LabGame::WON, 15, 1000, 1),
        Game(LabGame::WON, 10, 2500, 3),  Game(LabGame::WON, 20, 1500, 1),    Game(LabGame::WON, 9, 2200, 2),
        Game(LabGame::LOST, 25, 800, 0, {4, 0, 2}), Game(LabGame::LOST, 25, 900, 0, {0, 0, 1}),
        Game(LabGame::LOST, 25, 700, 0, {2, 0, 0}), Game(LabGame::UNFINISHED, 3, 400, 0, {9, 0, 9}, 4242, "stuck"),
    };
    // The last argument lists the target slots in use, counted from 0, so slots 1 and 3 are {0,
    // 2}. It decides which entries of targetsLeft are averaged and in what order.
    LabSummary s = Summarise(7, "", "greedy", 99, games, {0, 2});
    // Set by hand, since Summarise is not told the stock; left alone it reads "fresh", as the row
    // of the second summary shows.
    s.stock = "none";
    EXPECT_EQ(s.games, 10);
    EXPECT_EQ(s.wins, 6);
    EXPECT_DOUBLE_EQ(s.passRate, 0.6);
    // Moves of the games won, sorted: 8 9 10 12 15 20.
    EXPECT_DOUBLE_EQ(s.movesUsedMean, 74.0 / 6);
    // Percentiles are values that really occurred, not blends of two. With six wins, a tenth of 6
    // rounds up to the 1st value, half is the 3rd, and nine tenths, 5.4, rounds up to the 6th. The
    // middle is therefore 10, not 11.
    EXPECT_EQ(s.movesUsedP10, 8);
    EXPECT_EQ(s.movesUsedP50, 10);
    EXPECT_EQ(s.movesUsedP90, 20);
    // Star shares are taken over all ten games, not the six won: two games with each number of
    // stars give 0.2, and the three shares add up to the pass rate.
    EXPECT_DOUBLE_EQ(s.stars1, 0.2);
    EXPECT_DOUBLE_EQ(s.stars2, 0.2);
    EXPECT_DOUBLE_EQ(s.stars3, 0.2);
    // Unlike the score percentiles below, the mean takes in every game: 12200 from the wins, 2400
    // from the losses and 400 from the stuck one.
    EXPECT_DOUBLE_EQ(s.scoreMean, 15000.0 / 10);
    // Scores of the games won only (not the 800, 900, 700 lost nor the 400 stuck), sorted:
    // 1000 1500 2000 2200 2500 3000.
    EXPECT_EQ(s.wonScoreP10, 1000);
    EXPECT_EQ(s.wonScoreP50, 2000);
    EXPECT_EQ(s.wonScoreP90, 3000);
    // Only the lost games count for what was left, per target in use.
    ASSERT_EQ(s.targetsLeft.size(), 2u);
    // Slot 1 had 4, 0 and 2 left, which is 6 / 3; slot 3 had 2, 1 and 0, which is 3 / 3. Counting
    // the stuck game with its 9 would lift the first to 3.75.
    EXPECT_DOUBLE_EQ(s.targetsLeft[0], 2.0);
    EXPECT_DOUBLE_EQ(s.targetsLeft[1], 1.0);
    EXPECT_EQ(s.unfinished, 1);
    // The seed comes with the reason, so an unfinished game can be found and played again.
    EXPECT_EQ(s.unfinishedGames, std::vector<std::string>{"4242 stuck"});

    nlohmann::json line = nlohmann::json::parse(s.Json());
    for (const char* key : {"level", "policy", "games", "wins", "passRate", "movesUsedMean", "movesUsedP10",
                            "movesUsedP50", "movesUsedP90", "stars1", "stars2", "stars3", "scoreMean", "unfinished",
                            "wonScoreP10", "wonScoreP50", "wonScoreP90", "stock"})
        EXPECT_TRUE(line.contains(key)) << key;
    // Rounding to two decimals happens when the line is written; the summary itself keeps 74 / 6
    // in full, as checked above.
    EXPECT_EQ(line["movesUsedMean"], 12.33);
    // The file column is empty, hence the two commas after 7. The averages of what was left share
    // one column, parted by a space, so the number of targets does not shift the columns behind
    // it.
    EXPECT_EQ(s.CsvRow(), "7,,greedy,10,6,0.6,12.33,8,10,20,0.2,0.2,0.2,1500.0,0.0,2.0 1.0,1,4242 stuck,99,1000,2000,3000,none");
    // The fields added last stay last, so sheets read by position keep working.
    EXPECT_EQ(LabSummary::CsvHeader(),
              "level,file,policy,games,wins,passRate,movesUsedMean,movesUsedP10,movesUsedP50,movesUsedP90,"
              "stars1,stars2,stars3,scoreMean,gameSecondsMean,targetsLeft,unfinished,unfinishedGames,seed,"
              "wonScoreP10,wonScoreP50,wonScoreP90,stock");

    // Without a win there are no moves to speak of.
    LabSummary none = Summarise(0, "my level.json", "random", 1, {games[6], games[7]}, {0});
    nlohmann::json empty = nlohmann::json::parse(none.Json());
    EXPECT_TRUE(empty["movesUsedMean"].is_null());
    EXPECT_TRUE(empty["movesUsedP90"].is_null());
    EXPECT_TRUE(empty["level"].is_null());
    EXPECT_EQ(empty["file"], "my level.json");
    // Moves are null without a win, but the score percentiles are 0, so a reader has to look at
    // wins to tell the two apart.
    for (const char* key : {"wonScoreP10", "wonScoreP50", "wonScoreP90"}) EXPECT_EQ(empty[key], 0) << key;
    // The 14 characters at the end are the seed 1, three zero percentiles and the default stock.
    EXPECT_EQ(none.CsvRow().substr(none.CsvRow().size() - 14), ",1,0,0,0,fresh") << none.CsvRow();
}

TEST(LevelLab, WorkersPlayEveryTaskAndAGameThatKillsItsWorkerIsReported) {
    std::map<int, LabGame> arrived;
    LabPool pool;
    pool.tasks = 24;
    pool.jobs = 3;
    // Runs inside a worker process, so getpid names the worker and the kill spares the test.
    // SIGKILL cannot be caught: the worker has no chance to report the game, and the pool must
    // notice the death itself.
    pool.play = [](int task) {
        if (task == 7) ::kill(::getpid(), SIGKILL);  // the worker dies in the middle of this game
        // Moves and score follow from the task number, so a result filed under the wrong task
        // shows up below.
        return Game(LabGame::WON, task, task * 10, 1);
    };
    // Runs in the test's own process, which is why it can fill arrived; anything play wrote to a
    // captured variable would stay in the worker.
    pool.done = [&](int task, const LabGame& game) {
        EXPECT_FALSE(arrived.count(task)) << "task " << task << " arrived twice";
        arrived[task] = game;
    };
    std::string error;
    ASSERT_TRUE(RunLabPool(pool, error)) << error;
    // All 24, the killed game included: losing a worker may cost neither its own game's entry nor
    // the tasks that were still waiting.
    ASSERT_EQ(arrived.size(), 24u);
    for (const auto& [task, game] : arrived) {
        SCOPED_TRACE(task);
        if (task == 7) {
            EXPECT_EQ(game.outcome, LabGame::UNFINISHED);
            // rfind from position 0 tests for a beginning only, so whatever follows "crashed" is
            // free to change.
            EXPECT_EQ(std::string(game.reason).rfind("crashed", 0), 0u) << game.reason;
        } else {
            EXPECT_EQ(game.outcome, LabGame::WON);
            EXPECT_EQ(game.score, task * 10);
        }
    }
}

TEST(LevelLab, MeasuresALevelFileTheSameWithOneWorkerOrSeveral) {
    // The process number in the name keeps test runs going on at the same time from writing to one
    // file.
    const auto sheet = std::filesystem::temp_directory_path() / ("bakeshop-lab-" + std::to_string(::getpid()) + ".csv");
    const std::string args = "--evaluate --level-file " + kSmall + " --games 16 --seed 3";
    Ran one = Bakeshop(args + " --jobs 1");
    Ran several = Bakeshop(args + " --jobs 3 --report " + sheet.string());
    ASSERT_EQ(one.rc, 0) << one.err;
    ASSERT_EQ(several.rc, 0) << several.err;
    // Compares the text as a whole. Several workers finish games in varying order, so this holds
    // only if neither the sums nor the lines depend on it; it also shows that --report adds
    // nothing to the output.
    EXPECT_EQ(one.out, several.out);

    std::vector<nlohmann::json> lines = Lines(one.out);
    // No policy is asked for, so each bot gets a line, random first.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["policy"], "random");
    EXPECT_EQ(lines[1]["policy"], "greedy");
    for (const nlohmann::json& l : lines) {
        SCOPED_TRACE(l.dump());
        EXPECT_EQ(l["games"], 16);
        EXPECT_EQ(l["unfinished"], 0);
        // Sixteenths need up to four decimals, such as 5 / 16 = 0.3125, so the pass rate must not
        // be rounded to two the way the moves are.
        EXPECT_DOUBLE_EQ(l["passRate"].get<double>(), l["wins"].get<double>() / 16);
        const double stars = l["stars1"].get<double>() + l["stars2"].get<double>() + l["stars3"].get<double>();
        EXPECT_LE(stars, l["passRate"].get<double>() + 1e-9) << "only games won earn stars";
        // Without a win the moves are null and there is nothing to put in order.
        if (l["wins"] > 0) {
            EXPECT_LE(l["movesUsedP10"], l["movesUsedP50"]);
            EXPECT_LE(l["movesUsedP50"], l["movesUsedP90"]);
            EXPECT_LE(l["movesUsedP90"], 12) << "the level gives 12 moves";
            EXPECT_GT(l["wonScoreP10"], 0);
            EXPECT_LE(l["wonScoreP10"], l["wonScoreP50"]);
            EXPECT_LE(l["wonScoreP50"], l["wonScoreP90"]);
        } else {
            for (const char* key : {"wonScoreP10", "wonScoreP50", "wonScoreP90"}) EXPECT_EQ(l[key], 0) << key;
        }
        ASSERT_EQ(l["targetsLeft"].size(), 1u);
    }
    // The fixture is hard enough that the bots do not always win, and the greedy bot wins more.
    EXPECT_LT(lines[0]["wins"], 16);
    EXPECT_GT(lines[1]["wins"], lines[0]["wins"]);

    // The sheet holds the same numbers, one row per line.
    std::istringstream csv(ReadAll(sheet));
    // The sheet is in memory by now, so the file can go before an ASSERT below leaves the test.
    std::filesystem::remove(sheet);
    std::string header, row;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("level,file,policy,games,wins,passRate,", 0), 0u) << header;
    for (const nlohmann::json& l : lines) {
        ASSERT_TRUE(std::getline(csv, row));
        // Begins with a comma because the level column is empty when only a file is named. The
        // numbers are taken from the JSON as text, so both outputs have to write them alike.
        const std::string expected = "," + kSmall + "," + l["policy"].get<std::string>() + ",16," +
                                     l["wins"].dump() + "," + l["passRate"].dump() + ",";
        EXPECT_EQ(row.rfind(expected, 0), 0u) << row;
        const std::string ending = "," + l["seed"].dump() + "," + l["wonScoreP10"].dump() + "," +
                                   l["wonScoreP50"].dump() + "," + l["wonScoreP90"].dump() + ",fresh";
        // The min keeps the start at 0 when a row is shorter than the ending. Without it the
        // unsigned subtraction would wrap around and substr would throw instead of showing the
        // row.
        EXPECT_EQ(row.substr(row.size() - std::min(row.size(), ending.size())), ending) << row;
    }
}

TEST(LevelLab, AGamesSeedReplaysItAlone) {
    // A number past the tutorial's levels, so no lesson steers the bot.
    Ran lab = Bakeshop("--evaluate --level-file " + kSmall + " --level 90 --games 1 --autoplay greedy --seed 11");
    ASSERT_EQ(lab.rc, 0) << lab.err;
    // The whole output parses as one value because --autoplay leaves a single policy and so a
    // single line.
    nlohmann::json summary = nlohmann::json::parse(lab.out);
    // The lab does not play with 11 itself: each game gets a seed made from it, and this works out
    // the one for game 0.
    const uint64_t seed = LabGameSeed(11, 90, "greedy", 0);
    Ran alone = Bakeshop("--level-file " + kSmall + " --level 90 --autoplay greedy --seed " + std::to_string(seed));
    ASSERT_EQ(alone.rc, 0) << alone.err;
    nlohmann::json game = nlohmann::json::parse(alone.out);
    EXPECT_EQ(summary["level"], 90);
    // With one game, wins can only be 0 or 1 and the mean score is that game's score, so the
    // summary can be held against the game directly.
    EXPECT_EQ(summary["wins"], game["result"] == "won" ? 1 : 0);
    EXPECT_EQ(summary["scoreMean"].get<double>(), game["score"].get<double>());
}

TEST(LevelLab, EveryLineSaysTheStockItPlayedWithAndASeedReplaysWithIt) {
    // A number past the tutorial's levels, where the bar shows every booster.
    const std::string level = "--level-file " + kSmall + " --level 90 --autoplay greedy --seed 5";
    const struct {
        const char* option;
        const char* says;
    } stocks[] = {{"", "fresh"}, {"--stock fresh", "fresh"}, {"--stock none", "none"}, {"--stock 3", "3"}};
    // Keyed by the stock the line names. The first two runs both write "fresh", and the second
    // replaces the first.
    std::map<std::string, double> scores;
    for (const auto& s : stocks) {
        SCOPED_TRACE(s.option);
        Ran lab = Bakeshop("--evaluate " + level + " --games 1 " + s.option);
        ASSERT_EQ(lab.rc, 0) << lab.err;
        nlohmann::json line = nlohmann::json::parse(lab.out);
        EXPECT_EQ(line["stock"], s.says);
        scores[s.says] = line["scoreMean"].get<double>();
        const uint64_t seed = LabGameSeed(5, 90, "greedy", 0);
        // Cuts the base seed off and puts the game's own in its place, which works because --seed
        // is the last option in level. The stock has to be given again, as the seed does not carry
        // it.
        Ran alone = Bakeshop(level.substr(0, level.find(" --seed")) + " --seed " + std::to_string(seed) + " " + s.option);
        ASSERT_EQ(alone.rc, 0) << alone.err;
        EXPECT_EQ(nlohmann::json::parse(alone.out)["score"].get<double>(), scores[s.says]);
    }
    // A new save holds no boosters; three of each change the game.
    EXPECT_EQ(scores["fresh"], scores["none"]);
    EXPECT_NE(scores["3"], scores["none"]);
}

TEST(LevelLab, RefusesWhatItCannotMeasure) {
    const std::string broken = std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/more_targets.json";
    const struct {
        const char* what;
        std::string args;
        // The exit code tells two kinds of refusal apart: 2 when the command line asks for
        // something impossible, 1 when the level file cannot be loaded or fails the check.
        int rc;
        const char* says;
    } cases[] = {
        {"a range that runs backwards", "--evaluate 5-3 --games 5", 2, "runs backwards"},
        {"a level that does not exist", "--evaluate 4242 --games 5", 2, "there is no level 4242"},
        {"no games", "--evaluate 999 --games 0", 2, "--games needs a whole number from 1"},
        {"no workers", "--evaluate 999 --jobs 0", 2, "--jobs needs a whole number from 1"},
        {"a stock that is no stock", "--evaluate 999 --stock lots", 2, "--stock needs none, fresh or a number"},
        {"a stock below none", "--evaluate 999 --stock -1", 2, "--stock needs none, fresh or a number"},
        {"nothing to measure", "--evaluate --games 5", 2, "--evaluate needs levels"},
        {"a range and a level file", "--evaluate 999 --level-file " + kSmall, 2, "not both"},
        {"a report into a missing folder", "--evaluate 999 --games 1 --report /nonexistent/x.csv", 2,
         "does not exist"},
        {"one game's options", "--evaluate 999 --record x.rec", 2, "for one game"},
        {"a level file that cannot be read", "--evaluate --level-file /nonexistent/level.json", 1,
         "cannot be loaded: the level file /nonexistent/level.json cannot be opened"},
        {"a level file that is not JSON", "--evaluate --level-file " + std::string(BAKESHOP_TEST_DIR) +
                                               "/fixtures/engine/red_square.svg",
         1, "cannot be loaded"},
        {"a level file that fails the check", "--evaluate --level-file " + broken, 1,
         "  - target 4 needs 3 rock candies, but the board has 0"},
        {"a level of one colour", "--evaluate --level-file " + std::string(BAKESHOP_TEST_DIR) +
                                      "/fixtures/levels/check/one_colour.json",
         1, "  - only one cookie colour has a positive weight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ran r = Bakeshop(c.args);
        EXPECT_EQ(r.rc, c.rc) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A refusal speaks on standard error only, so a script that reads result lines finds none
        // rather than half a result.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}
