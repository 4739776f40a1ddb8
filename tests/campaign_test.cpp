// The campaign bot plays the program from its first screen, through the map and the dialogs,
// over a few small levels: every level gets its line, a recording replays the whole campaign, and
// a level out of reach ends the run once the lives are gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Engine.h"
#include "progress/GameData.h"

using namespace engine;

namespace {

// 8 and 9 are easy wins, 10 asks for a score no three moves can reach. The save starts on level
// 8, past the lessons of the first levels.
const std::string kLevels = std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/campaign";

struct ProgramRun {
    int rc = -1;
    std::string out;  // standard output as printed
    std::vector<Json> lines;
    std::string err;
};

class CampaignTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("bakeshop-campaign-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        EngineTest::TearDown();
    }
    // A save folder whose player stands on `level`.
    std::string SaveOn(const std::string& name, int level) {
        const std::filesystem::path data = dir_ / name;
        std::string error;
        EXPECT_TRUE(Application::SetPersistentDataPath(data, error)) << error;
        CreateObject("GameData")->AddComponent<GameData>()->SaveOpendedLevel(level);
        Engine::ResetForTest();
        Application::LeaveDataFolder();  // the game about to play from it takes the folder
        return data.string();
    }
    ProgramRun Bakeshop(const std::string& args) {
        const auto out = dir_ / "out.txt", err = dir_ / "err.txt";
        const std::string cmd = std::string(BAKESHOP_BINARY) + " --headless --levels " + kLevels + " " + args + " >" +
                                out.string() + " 2>" + err.string();
        ProgramRun r;
        const int status = std::system(cmd.c_str());
        r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream printed(out, std::ios::binary);
        r.out.assign(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>());
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object()) r.lines.push_back(j);
        }
        std::ifstream e(err);
        std::stringstream text;
        text << e.rdbuf();
        r.err = text.str();
        return r;
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(CampaignTest, PlaysLevelAfterLevelThroughTheMapAndReplaysTheWholeCampaign) {
    const std::string recording = (dir_ / "campaign.rec").string();
    ProgramRun played = Bakeshop("--data-dir " + SaveOn("play", 8) + " --autoplay greedy --seed 5 --campaign 2 --record " +
                          recording);
    ASSERT_EQ(played.rc, 0) << played.err;
    ASSERT_EQ(played.lines.size(), 2u) << played.err;
    int level = 8;
    for (const Json& line : played.lines) {
        EXPECT_EQ(line.value("level", 0), level++) << line.dump();
        EXPECT_EQ(line.value("result", ""), "won") << line.dump();
        EXPECT_GT(line.value("score", 0), 0) << line.dump();
        EXPECT_GE(line.value("stars", -1), 1) << line.dump();
        EXPECT_GT(line.value("movesUsed", 0), 0) << line.dump();
        EXPECT_EQ(line.value("lives", 0), 5) << line.dump() << ": the life a level takes comes back with the win";
        EXPECT_TRUE(line.contains("coins")) << line.dump();
    }
    EXPECT_GT(played.lines[1].value("coins", 0), played.lines[0].value("coins", 0)) << "each win pays its star bonus";

    ProgramRun replayed = Bakeshop("--data-dir " + SaveOn("replay", 8) + " --replay " + recording);
    ASSERT_EQ(replayed.rc, 0) << replayed.err;
    ASSERT_EQ(replayed.lines.size(), 3u) << replayed.err;
    for (size_t k = 0; k < 2; ++k) EXPECT_EQ(replayed.lines[k], played.lines[k]) << "level line " << k + 1;
    EXPECT_EQ(replayed.lines[2].value("replay", ""), "ok");

    // A replay on another save is another game: it must say so rather than pass.
    ProgramRun elsewhere = Bakeshop("--data-dir " + SaveOn("elsewhere", 9) + " --replay " + recording);
    EXPECT_EQ(elsewhere.rc, 4) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("diverges"), std::string::npos) << elsewhere.err;
}

TEST_F(CampaignTest, RetriesALostLevelWhileLivesLastThenStopsWithItsReason) {
    ProgramRun r = Bakeshop("--data-dir " + SaveOn("play", 9) + " --autoplay greedy --seed 2 --campaign 3");
    EXPECT_EQ(r.rc, 6) << r.err;
    ASSERT_GE(r.lines.size(), 3u) << r.err;
    EXPECT_EQ(r.lines[0].value("level", 0), 9);
    EXPECT_EQ(r.lines[0].value("result", ""), "won");
    // Five lives, one per try at level 10, none given back.
    int lives = 5;
    size_t k = 1;
    for (; k < r.lines.size() && r.lines[k].contains("result"); ++k) {
        EXPECT_EQ(r.lines[k].value("level", 0), 10) << r.lines[k].dump();
        EXPECT_EQ(r.lines[k].value("result", ""), "lost") << r.lines[k].dump();
        EXPECT_EQ(r.lines[k].value("lives", -1), --lives) << r.lines[k].dump();
    }
    EXPECT_EQ(lives, 0);
    ASSERT_LT(k, r.lines.size());
    EXPECT_EQ(r.lines[k].value("reason", ""), "no lives left") << r.lines[k].dump();
    EXPECT_EQ(r.lines[k].value("levelsFinished", -1), 1);
}

// Work on speed must leave the games alone: a campaign's level lines and a lab sheet come out to
// the byte as they were pinned. When a change means to play differently, pin anew:
// BAKESHOP_REPIN=1 build/tests/bakeshop_tests --gtest_filter='*ComeOutAsPinned', and commit the files.
TEST_F(CampaignTest, ACampaignAndALabSheetComeOutAsPinned) {
    const std::string pinned = std::string(BAKESHOP_TEST_DIR) + "/fixtures/pinned/";
    struct Case {
        const char* file;
        std::string args;
    } cases[] = {
        {"campaign.jsonl", "--data-dir " + SaveOn("campaign", 8) + " --autoplay greedy --seed 5 --campaign 2"},
        {"lab.jsonl", "--evaluate 8-10 --games 6 --jobs 1"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Bakeshop(c.args);
        ASSERT_EQ(run.rc, 0) << c.file << ": " << run.err;
        if (std::getenv("BAKESHOP_REPIN")) {
            std::ofstream(pinned + c.file, std::ios::binary) << run.out;
            continue;
        }
        const auto want = ReadWholeFile(pinned + c.file);
        ASSERT_TRUE(want) << pinned + c.file;
        EXPECT_TRUE(run.out == *want) << c.file << " differs from what was pinned; played now:\n" << run.out;
    }
}
