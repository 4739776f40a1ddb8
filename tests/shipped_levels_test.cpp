// The hundred levels the game ships: each loads, fits the screen's board, passes the level check
// and is won by the greedy bot in one of ten games; together they use every kind of target; and
// the lesson boards hold the fixed pieces that make each lesson's first swap do what it teaches.
#include <array>
#include <cstdio>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "app/LevelCheck.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"

namespace {

constexpr int kLevels = 100;

std::string LevelFile(int n) { return std::string(BAKESHOP_ASSETS_DIR) + "/Levels/" + std::to_string(n) + ".json"; }

class ShippedLevels : public EngineTest {
protected:
    LevelLoader* Load(int n) {
        if (!loader) loader = engine::CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        if (!loader->LoadLevelFromFile(LevelFile(n))) return nullptr;
        loader->level = n;
        return loader;
    }
    LevelLoader* loader = nullptr;
};

TEST_F(ShippedLevels, EachLoadsFitsTheBoardAndPassesTheLevelCheck) {
    std::set<int> targetTypes;
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        LevelLoader* level = Load(n);
        ASSERT_NE(level, nullptr);
        EXPECT_LE(level->column, 9);
        EXPECT_LE(level->row, 10);
        for (const std::string& problem : CheckLevel(*level)) ADD_FAILURE() << problem;
        for (TARGET_TYPE t : {level->target1Type, level->target2Type, level->target3Type, level->target4Type})
            if (t != TARGET_TYPE::NONE) targetTypes.insert(static_cast<int>(t));
    }
    for (int t = 1; t <= 13; ++t) EXPECT_EQ(targetTypes.count(t), 1u) << "no level has a target of type " << t;
}

// A lesson's first swap on the pieces the level file fixes, before anything random is drawn: what
// the two exchanged pieces line up with.
struct Lines {
    int longest = 0;      // the longest straight run through either cell
    bool crossing = false;  // a row run and a column run of three meet at one of the cells
    bool twoBreakers = false;
};

int FixedColour(ITEM_TYPE t) {
    const int v = static_cast<int>(t);
    return v >= 3 && v <= 26 ? (v - 3) / 4 + 1 : 0;  // a cookie or a striped or bomb cookie
}

Lines AfterSwap(const LevelLoader& level, int a, int b) {
    std::vector<ITEM_TYPE> items = level.itemLayerData;
    std::swap(items[static_cast<size_t>(a)], items[static_cast<size_t>(b)]);
    const int columns = level.column, rows = level.row;
    auto colour = [&](int i, int j) {
        return i < 0 || j < 0 || i >= rows || j >= columns ? 0 : FixedColour(items[static_cast<size_t>(i * columns + j)]);
    };
    Lines lines;
    lines.twoBreakers = Item::IsBreaker(items[static_cast<size_t>(a)]) && Item::IsBreaker(items[static_cast<size_t>(b)]);
    for (int cell : {a, b}) {
        const int i = cell / columns, j = cell % columns, c = colour(i, j);
        if (!c) continue;
        int left = 0, right = 0, up = 0, down = 0;
        while (colour(i, j - left - 1) == c) ++left;
        while (colour(i, j + right + 1) == c) ++right;
        while (colour(i - up - 1, j) == c) ++up;
        while (colour(i + down + 1, j) == c) ++down;
        const int across = left + right + 1, along = up + down + 1;
        lines.longest = std::max({lines.longest, across, along});
        lines.crossing = lines.crossing || (across >= 3 && along >= 3);
    }
    return lines;
}

TEST_F(ShippedLevels, EachLessonsFirstSwapMakesWhatItTeaches) {
    struct Case {
        int level, columns, from, to;
        int longest;  // 3: a match, 4: a striped cookie, 5: a rainbow
        bool crossing, twoBreakers;
    };
    const Case cases[] = {
        {1, 9, 5, 14, 3, false, false},   // a first match
        {2, 7, 10, 17, 4, false, false},  // four in a row
        {3, 8, 14, 22, 3, true, false},   // an L: a bomb
        {4, 8, 36, 37, 5, false, false},  // five in a row
        {5, 9, 42, 43, 3, false, false},  // a match over waffles
        {6, 9, 45, 46, 1, false, true},   // two breakers together, no match needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelLoader* level = Load(c.level);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->column, c.columns);
        const bool down = c.to == c.from + c.columns;
        EXPECT_TRUE(Item::HelpSwapAccepted(c.level, 1 + (c.level == 1), down ? SWAP_DIRECTION::BOTTOM : SWAP_DIRECTION::RIGHT, c.from));
        EXPECT_TRUE(down || c.to == c.from + 1) << "the two cells are neighbours on this board";
        const Lines before = AfterSwap(*level, c.from, c.from);
        EXPECT_LT(before.longest, 3) << "the board starts without a match at the lesson's cells";
        const Lines after = AfterSwap(*level, c.from, c.to);
        EXPECT_EQ(after.longest, c.longest);
        EXPECT_EQ(after.crossing, c.crossing);
        EXPECT_EQ(after.twoBreakers, c.twoBreakers);
    }
}

// The lab plays every level through the real play scene, ten games each from the lab's fixed seeds;
// a level the bot never wins there, or a game that does not end, is a level to fix before it ships.
// The levels are tuned for a new save's stock (the lab's default), so that is the stock played here.
TEST(ShippedLevelsPlayed, TheGreedyBotWinsEachInOneOfAFewGames) {
    const std::string command = std::string("'") + BAKESHOP_BINARY +
                                "' --headless --evaluate 1-100 --games 10 --autoplay greedy --stock fresh --jobs 4 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), out)) text.append(buffer.data(), n);
    const int status = ::pclose(out);
    EXPECT_EQ(status, 0) << text;
    std::set<int> seen;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] != '{') continue;
        const auto r = nlohmann::json::parse(line);
        const int level = r.at("level").get<int>();
        seen.insert(level);
        EXPECT_GE(r.at("wins").get<int>(), 1) << "level " << level << ": " << line;
        EXPECT_EQ(r.at("unfinished").get<int>(), 0) << "level " << level << ": " << line;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kLevels));
}

}  // namespace
