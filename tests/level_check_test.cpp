// The level check: tiny levels drawn as pictures, each breaking one rule, and the ones that bend
// the rules on purpose (columns that start lower, gaps) passing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "LevelFixtures.h"
#include "app/LevelCheck.h"
#include "match3/LevelLoader.h"

namespace {

// Turns level text into the list of problems CheckLevel finds. A text that does not parse is
// recorded with EXPECT_TRUE, because ASSERT needs a function that returns void; CheckLevel then
// still runs on whatever ParseLevel left in level, so read the parse error first when both show
// up.
std::vector<std::string> Check(const std::string& text) {
    LevelDescription level;
    std::string error;
    EXPECT_TRUE(LevelLoader::ParseLevel(text, level, error)) << error;
    return CheckLevel(level);
}

// Puts a line break before each problem, so a failure message lists them one below the other; no
// problems give an empty string.
std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += "\n  " + p;
    return out;
}

// A 5×5 board of random cookies that wants 10 blue ones: nothing wrong with it.
LevelPicture Plain() {
    // What is not set here keeps the defaults of LevelPicture, and the cases lean on them: the
    // star score case changes the first and third score and expects to read the second as 200.
    LevelPicture p;
    p.items.assign(5, "? ? ? ? ?");
    return p;
}

// One row of the table below. The two texts are bare pointers, which is fine for string literals;
// a pointer into a temporary string would dangle by the time the loop reads it.
struct Case {
    const char* what;
    LevelPicture level;
    const char* problem;  // the one problem the check must name; nullptr: none
};

// Works on its own copy of the picture and returns it, so a row of the table can be written as a
// single expression. The change is a plain function pointer, so the lambdas passed in must not
// capture anything.
LevelPicture With(LevelPicture p, void (*change)(LevelPicture&)) {
    change(p);
    return p;
}

}  // namespace

TEST(LevelCheck, NamesTheOneThingEachLevelGetsWrong) {
    // A row with a problem may break one rule only, because the loop wants exactly one report.
    // That is why many rows set more than the field they are about: the extra settings keep other
    // rules satisfied.
    const Case cases[] = {
        {"a plain level", Plain(), nullptr},
        {"a column that starts lower fills from the side",
         With(Plain(),
              [](LevelPicture& p) {
                  // A hole is drawn twice, as a dot in items and as an underscore in tiles at the
                  // same place. Column 0 now starts in row 1, and its cells can still be fed from
                  // column 1.
                  p.items[0] = ". ? ? ? ?";
                  p.tiles = {"_ L L L L", "L L L L L", "L L L L L", "L L L L L", "L L L L L"};
              }),
         nullptr},
        {"pieces fall through a gap",
         With(Plain(),
              [](LevelPicture& p) {
                  // The same dot in items, but a tilde in tiles: pieces drop through this cell, so
                  // the two cells below it in column 2 still get filled. An underscore here would
                  // be a hole that stops them.
                  p.items[2] = "? ? . ? ?";
                  p.tiles = {"L L L L L", "L L L L L", "L L ~ L L", "L L L L L", "L L L L L"};
              }),
         nullptr},
        {"collectibles that reach an exit",
         With(Plain(),
              [](LevelPicture& p) {
                  // A target reads kind, amount, detail: 5 is collectibles, 2 is how many, 1 is
                  // which one. The marker on the next line opens an exit in column 2.
                  p.target2 = "5,2,1";
                  p.more = {{"collectible_collect_marker", "2"}, {"collectible_max_on_board", "2"}};
              }),
         nullptr},
        {"cells under a blocked top with no open cell beside them",
         With(Plain(),
              [](LevelPicture& p) {
                  // Cells count row by row, so on five columns cell 10 is row 2, column 0. Cell 7
                  // can be fed diagonally from the open top of column 3, and cell 11 from cell 7,
                  // but cells 5, 6 and 10 have only holes or unreachable cells above and
                  // diagonally above them.
                  p.items[0] = ". . . ? ?";
                  p.tiles = {"_ _ _ L L", "L L L L L", "L L L L L", "L L L L L", "L L L L L"};
              }),
         "no new piece can ever reach cell 5 (row 1, column 0), cell 6 (row 1, column 1), cell 10 (row 2, "
         "column 0):"},
        {"a collectible target without an exit",
         With(Plain(),
              [](LevelPicture& p) {
                  p.target2 = "5,2,1";
                  p.more = {{"collectible_max_on_board", "2"}};
              }),
         "target 2 (collectible 1) can never be met: the level has no collectible exit"},
        {"an exit that collectibles coming in on the other side of a wall cannot reach",
         With(Plain(),
              [](LevelPicture& p) {
                  // Column 2 is a hole from top to bottom, which parts the board in two.
                  // Collectibles come in at columns 0 and 1 while the only exit is in column 4, so
                  // an exit exists but none of them can get there.
                  p.items.assign(5, "? ? . ? ?");
                  p.tiles.assign(5, "L L _ L L");
                  p.target2 = "5,2,1";
                  p.more = {{"collectible_collect_marker", "4"},
                            {"collectible_generate_marker", "0,1"},
                            {"collectible_max_on_board", "2"}};
              }),
         "target 2 (collectible 1) can never be met: no exit can be reached"},
        {"collectibles that never come in",
         With(Plain(),
              [](LevelPicture& p) {
                  p.target2 = "5,2,1";
                  // The exit in column 2 is in order, so the limit of 0 is the one thing that
                  // keeps the target from being met.
                  p.more = {{"collectible_collect_marker", "2"}, {"collectible_max_on_board", "0"}};
              }),
         "target 2 needs 2 collectible 1s, but the board starts with 0 and no new one can come in "
         "(collectible_max_on_board is 0)"},
        {"a collectible on a board without exits",
         With(Plain(), [](LevelPicture& p) { p.items[1] = "? L3 ? ? ?"; }),
         "collectible 3 at cell 6 (row 1, column 1) has no exit to leave by"},
        {"an exit column with a hole at the bottom",
         With(Plain(),
              [](LevelPicture& p) {
                  // Column 4 is still a good exit and the target of 1 could be met there; the
                  // check must complain about column 0 all the same.
                  p.items[4] = ". ? ? ? ?";
                  p.tiles = {"L L L L L", "L L L L L", "L L L L L", "L L L L L", "_ L L L L"};
                  p.target2 = "5,1,1";
                  p.more = {{"collectible_collect_marker", "0,4"}, {"collectible_max_on_board", "1"}};
              }),
         "collectible_collect_marker column 0 has no cell that holds pieces in the bottom row"},
        {"cookies of a colour the level does not drop",
         With(Plain(),
              [](LevelPicture& p) {
                  // Only the first three of the six colours drop. The target asks for colour 5,
                  // red, and the random cells do not count as red cookies at the start.
                  p.cookies = "1,1,1,0,0,0";
                  p.target1 = "2,10,5";
              }),
         "target 1 needs 10 red cookies, but no red cookie ever drops in and the board starts with 0"},
        {"cookies of a colour that does not exist", With(Plain(), [](LevelPicture& p) { p.target1 = "2,10,9"; }),
         "target 1 counts cookies of colour 9, which no cookie has"},
        {"more waffle levels than the board has",
         With(Plain(),
              [](LevelPicture& p) {
                  // Waffles are counted in levels, not cells: two cells of 3 make 6, short of 10.
                  p.target1 = "4,10";
                  p.waffles = {"3 0 0 0 3", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0"};
              }),
         "target 1 needs 10 waffle levels, but the cells that hold pieces have 6"},
        {"two targets sharing too few waffles",
         With(Plain(),
              [](LevelPicture& p) {
                  // Each target alone would fit into the 6 levels on the board. Only their sum, 4
                  // + 4 = 8, is too much, so targets of one kind have to be added up before
                  // comparing.
                  p.target1 = "4,4";
                  p.target2 = "4,4";
                  p.waffles = {"3 0 0 0 3", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0"};
              }),
         "targets 1 and 2 need 8 waffle levels, but the cells that hold pieces have 6"},
        {"more cages than the board has",
         With(Plain(),
              [](LevelPicture& p) {
                  p.target1 = "9,3";
                  p.cages = {"1 0 0 0 1", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0"};
              }),
         "target 1 needs 3 cages, but the cells that hold pieces have 2"},
        {"more chocolate layers than the board has",
         With(Plain(),
              [](LevelPicture& p) {
                  p.target1 = "12,5";
                  // The digit is the number of layers, so these two pieces hold 2 + 1 = 3 of the 5
                  // wanted.
                  p.items[4] = "C2 ? ? ? C1";
              }),
         "target 1 needs 5 chocolate layers, but the board has 3"},
        {"more rock candy than the board has",
         With(Plain(),
              [](LevelPicture& p) {
                  p.target1 = "13,2";
                  p.items[4] = "K1 ? ? ? ?";
              }),
         "target 1 needs 2 rock candies, but the board has 1"},
        {"a rainbow on a board without five cells in a line",
         With(Plain(),
              [](LevelPicture& p) {
                  // Assigning four rows of four also shrinks the board, and the longest possible
                  // line is then four cells.
                  p.items.assign(4, "? ? ? ?");
                  p.target1 = "10,1";
              }),
         "target 1 needs 1 rainbow, but no row or column has five cells in a line"},
        {"a bomb breaker on a board too flat for a crossing",
         With(Plain(),
              [](LevelPicture& p) {
                  // Rows of five leave room for three across, but with two rows nothing can run
                  // three down.
                  p.items.assign(2, "? ? ? ? ?");
                  p.target1 = "7,1";
              }),
         "target 1 needs 1 bomb breaker, but no run of three across can cross one of three down"},
        {"gingerbread men with no column to appear in",
         With(Plain(),
              [](LevelPicture& p) {
                  p.target1 = "11,2";
                  // Weight and limit both allow gingerbread men here, which leaves the lack of a
                  // marker column as the only reason none can appear.
                  p.more = {{"gingerbread", "1,0,0,0,0,0"},
                            {"gingerbread_weight", "1,0,0,0,0,0"},
                            {"gingerbread_max_on_board", "2"}};
              }),
         "target 1 needs 2 gingerbread men, but the board starts with 0 and no new one can appear: no "
         "gingerbread_generate_marker column has a cell in the bottom row"},
        {"a gingerbread marker beyond the board",
         With(Plain(),
              [](LevelPicture& p) {
                  p.target1 = "11,2";
                  // The two men already on the board cover the target of 2, so the marker outside
                  // the board is the single problem left.
                  p.items[4] = "g1 ? ? ? g2";
                  p.more = {{"gingerbread_generate_marker", "7"}};
              }),
         "gingerbread_generate_marker names column 7, outside the board (columns 0 to 4)"},
        {"star scores out of order",
         With(Plain(),
              [](LevelPicture& p) {
                  // The middle score stays at the fixture's 200, which makes the order 300, 200,
                  // 100.
                  p.stars[0] = "300";
                  p.stars[2] = "100";
              }),
         "star scores are out of order: 1 star at 300, 2 stars at 200, 3 stars at 100"},
        {"no star scores at all",
         With(Plain(), [](LevelPicture& p) { p.stars[0] = p.stars[1] = p.stars[2] = "0"; }),
         "star scores are out of order"},
        {"no target", With(Plain(), [](LevelPicture& p) { p.target1 = ""; }), "the level has no target"},
        {"a target of nothing", With(Plain(), [](LevelPicture& p) { p.target1 = "2,0,1"; }),
         "target 1 asks for 0"},
        {"no colour that can drop",
         With(Plain(),
              [](LevelPicture& p) {
                  // Fixed colours instead of random ones, and a score target instead of one for
                  // cookies: a cookie target would add a second problem, since no colour drops.
                  p.items.assign(5, "R G B R G");
                  p.weights = "0,0,0,0,0,0";
                  p.target1 = "1,1000";
              }),
         "no cookie colour has a positive weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes through level text, so every picture passes the real parser before it is checked.
        std::vector<std::string> problems = Check(boardtest::LevelText(c.level));
        // Has to come before the search below, since find must not be given a null pointer.
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << Joined(problems);
            continue;
        }
        // ASSERT guards problems[0] below. It also leaves the test, so the rows after a failing
        // one are not tried until it is mended.
        ASSERT_EQ(problems.size(), 1u) << Joined(problems);
        // Looks for a part of the message, so a row may quote just its telling beginning or
        // middle.
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

TEST(LevelCheck, PassesTheTestLevelAndTheTutorialFixture) {
    for (const std::string& path : {std::string(BAKESHOP_ASSETS_DIR) + "/Levels/999.json", FixturePath("tutorial/first_swap")}) {
        SCOPED_TRACE(path);
        // The second read and check run only on failure, because the streamed message is not
        // evaluated otherwise.
        EXPECT_TRUE(Check(ReadText(path)).empty()) << Joined(Check(ReadText(path)));
    }
}

TEST(LevelCheck, ReadsTheTargetTextAgainstTheTargets) {
    // A 5×5 board whose top row holds ten waffle levels.
    auto level = [](const char* target1, const char* target2, const char* text) {
        LevelPicture p = Plain();
        p.waffles = {"2 2 2 2 2", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0"};
        // An empty text leaves that target slot unused, which is how rows with one target are
        // written.
        p.target1 = target1;
        p.target2 = target2;
        p.more["target_text"] = text;
        return p;
    };
    // Clauses are parted by a comma, a full-width comma or a semicolon, and an amount is a number
    // or a word for all. All means everything on the board: it fits a target of 10 waffle levels
    // but earns a warning when the target is 6 of the 10.
    const struct {
        const char* what;
        LevelPicture level;
        std::vector<const char*> warnings;  // what each warning names, in clause order
    } cases[] = {
        {"the text says what the targets ask", level("2,10,1", "4,10", "收集 10 块蓝色饼干, 消除 10 层华夫饼"), {}},
        {"all of the board's waffles", level("4,10", "", "消除所有华夫饼"), {}},
        {"words the check does not read", level("2,10,1", "", "fixture"), {}},
        {"two collectible targets, one clause each", level("5,2,1", "5,3,2", "把 2 个点心送到篮子里, 把 3 个点心送到篮子里"), {}},
        {"an amount the target does not ask", level("2,10,1", "", "收集 12 块蓝色饼干"), {"(12), but the targets ask for 10 blue cookies"}},
        {"a colour no target asks for", level("2,10,1", "", "收集 10 块红色饼干"), {"no target asks for red cookies"}},
        {"a kind no target asks for", level("2,10,1", "", "收集 10 块蓝色饼干，消除 3 个笼子"), {"no target asks for cages"}},
        {"all, for part of the waffles", level("4,6", "", "消除全部华夫饼"), {"(all), but the targets ask for 6 of the board's 10 waffle levels"}},
        {"every clause is read", level("1,500", "", "得到 600 分; 消除 2 块冰糖"),
         {"(600), but the targets ask for 500 a score", "no target asks for rock candies"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDescription d;
        std::string error;
        ASSERT_TRUE(LevelLoader::ParseLevel(boardtest::LevelText(c.level), d, error)) << error;
        const std::vector<std::string> warnings = TargetTextWarnings(d);
        // The sizes must match before the loop uses one index for both lists; an extra warning
        // fails here just like a missing one.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << Joined(warnings);
        for (size_t k = 0; k < warnings.size(); ++k) EXPECT_NE(warnings[k].find(c.warnings[k]), std::string::npos) << warnings[k];
    }
}
