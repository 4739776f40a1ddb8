// The designer's level check from the command line: every file named gets its verdict, every fault
// is named, and the exit status says whether all of them can be played.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunProgram.h"

namespace {

// Each test hands one argument string to RunBakeshop and judges the run by its exit status and
// printed text. Verdicts on levels are looked for in the standard output, the refusal of a bad
// combination in the error output. The level files come from the fixture folder, apart from one
// path chosen to be absent.
Ran Bakeshop(const std::string& args) { return RunBakeshop(args); }

const std::string kFixtures = std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/";

}  // namespace

TEST(CheckLevelCommand, NamesEveryFaultOfEveryFile) {
    const struct {
        const char* what;
        std::string files;
        int rc;
        // Fragments that must each turn up somewhere in the output; their order and any further
        // lines are not checked.
        std::vector<std::string> says;
    } cases[] = {
        {"a level that can be played", kFixtures + "lab/small.json", 0, {"lab/small.json: ok"}},
        {"one colour only", kFixtures + "check/one_colour.json", 1,
         {"check/one_colour.json: cannot be played:", "  - only one cookie colour has a positive weight"}},
        {"a map saved as TMX", kFixtures + "check/saved_as.tmx", 1,
         {"check/saved_as.tmx: cannot be loaded:", "save it as JSON (File › Export As)"}},
        {"warnings do not fail a level", kFixtures + "check/waffle_text.json", 0,
         {"check/waffle_text.json: ok", "  warning: target_text says \"消除所有华夫饼\" (all), but the targets ask for 14 of the board's 25",
          "  warning: target_text says \"收集 5 块红色饼干\", but no target asks for red cookies"}},
        {"several files, every fault of each",
         kFixtures + "more_targets.json " + kFixtures + "lab/small.json " + kFixtures + "check/one_colour.json", 1,
         {"more_targets.json: cannot be played:", "target 1 needs 1 rainbow", "target 4 needs 3 rock candies",
          "lab/small.json: ok", "check/one_colour.json: cannot be played:"}},
        {"a file that is not there", "/nonexistent/level.json", 1, {"/nonexistent/level.json: cannot be loaded: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One option takes the whole list, so a case with several files only joins their paths
        // with blanks.
        Ran r = Bakeshop("--check-level " + c.files);
        EXPECT_EQ(r.rc, c.rc) << r.out << r.err;
        // A fragment such as "lab/small.json: ok" matches the end of the full path, so the place
        // of the source tree does not matter.
        for (const std::string& text : c.says) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
}

TEST(CheckLevelCommand, RefusesToPlayWhileChecking) {
    Ran r = Bakeshop("--check-level " + kFixtures + "lab/small.json --evaluate 1");
    // Status 2 sets a refused command line apart from the 1 of a faulty level; small.json alone
    // passes with 0 above, so the refusal comes from the added --evaluate.
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("--check-level checks level files and plays nothing"), std::string::npos) << r.err;
}
