// The program opens a level straight from the command line, and refuses one it cannot play.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {
struct Outcome {
    int rc;
    std::string err;
};
Outcome Launch(const std::string& args) {
    // Tests run in parallel processes: each gets its own files.
    const std::string tag = std::to_string(::getpid());
    auto err = std::filesystem::temp_directory_path() / ("bakeshop-launch-" + tag + ".err");
    auto data = std::filesystem::temp_directory_path() / ("bakeshop-launch-data-" + tag);
    std::string cmd = std::string(BAKESHOP_BINARY) + " --headless --data-dir " + data.string() + " " + args +
                      " >/dev/null 2>" + err.string();
    int rc = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    // Nothing of a launch is left in the temporary directory.
    std::error_code ec;
    std::filesystem::remove(err, ec);
    std::filesystem::remove_all(data, ec);
    return {rc, text.str()};
}
const std::string kBoard = std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/board/";
}  // namespace

TEST(BoardLaunch, OpensTheLevelItIsGiven) {
    struct Case {
        const char* what;
        std::string args;
    } cases[] = {
        {"the test level by number", "--level 999 --seconds 0.5"},
        {"a level file from anywhere, watching the debug destruction", "--level-file " + kBoard +
                                                                             "obstacles.json --scene PlayDebug --seconds 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome r = Launch(c.args);
        EXPECT_EQ(r.rc, 0) << r.err;
    }
    // The board the program plays is the level's: on one seed, the test level opened by number
    // and from its file start on the same board, and another level on another.
    const std::string recording = (std::filesystem::temp_directory_path() /
                                   ("bakeshop-launch-" + std::to_string(::getpid()) + ".jsonl")).string();
    auto firstBoard = [&](const std::string& level) {
        Outcome r = Launch(level + " --seed 5 --seconds 3 --record " + recording);
        EXPECT_EQ(r.rc, 0) << r.err;
        std::ifstream in(recording);
        std::string header, turn;
        std::getline(in, header);
        std::getline(in, turn);  // the board's first wait for a touch: {"frame":..,"hash":..,"turn":1}
        EXPECT_NE(turn.find("\"turn\":1"), std::string::npos) << level << ": " << turn;
        return turn;
    };
    const std::string byNumber = firstBoard("--level 999");
    EXPECT_EQ(firstBoard("--level-file " + std::string(BAKESHOP_ASSETS_DIR) + "/Levels/999.json"), byNumber);
    EXPECT_NE(firstBoard("--level 1"), byNumber);
    std::filesystem::remove(recording);
}

TEST(BoardLaunch, RefusesLevelsItCannotPlay) {
    struct Case {
        const char* what;
        std::string args;
        const char* says;
    } cases[] = {
        {"no such level", "--level 4242 --seconds 0.5", "cannot be loaded"},
        {"random pieces without a weighted colour", "--level-file " + kBoard + "no_weights.json --seconds 0.5",
         "no cookie colour has a positive weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome r = Launch(c.args);
        EXPECT_NE(r.rc, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}
