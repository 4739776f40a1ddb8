#pragma once
// Boards for scenario tests: a real LevelLoader, Configure and Board built from a tiny level,
// written either as a level file under fixtures/levels/board/ or as a picture of tokens:
//
//   B G R     plain cookies blue, green, orange (O), purple (P), red (R), yellow (Y)
//   B| B- B* Bx   column, row, bomb and X breaker of that colour;  @ rainbow
//   ?         a piece left to chance;  .  an empty playable cell
//   M marshmallow, C1..C6 chocolate, K1..K6 rock candy, g1..g6 gingerbread, L1..L20 collectible
//
// The tile picture uses L (light), D (dark), _ (no cell) and ~ (pass-through); a missing tile
// picture makes every cell light. Waffle and cage pictures use 0..3 and 0..1.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Engine.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/Tile.h"
#include "progress/Configure.h"

struct LevelPicture {
    std::vector<std::string> items;
    std::vector<std::string> tiles;
    std::vector<std::string> waffles;
    std::vector<std::string> cages;
    std::string cookies = "1,1,1,1,1,1";
    std::string weights = "1,1,1,1,1,1";
    std::string target1 = "2,10,1";
    std::string target2, target3, target4;
    std::string moves = "20";
    std::string stars[3] = {"100", "200", "300"};
    std::map<std::string, std::string> more;  // further properties (markers, gingerbread ...)
};

namespace boardtest {

inline std::vector<std::string> Tokens(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

inline std::string ItemName(const std::string& t) {
    static const std::map<char, std::string> colours = {{'B', "blue"},   {'G', "green"}, {'O', "orange"},
                                                        {'P', "purple"}, {'R', "red"},   {'Y', "yellow"}};
    static const char* const words[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    if (t == "." ) return "";
    if (t == "?") return "random_item";
    if (t == "@") return "rainbow";
    if (t == "M") return "marshmallow";
    if (auto c = colours.find(t[0]); c != colours.end()) {
        if (t.size() == 1) return c->second;
        switch (t[1]) {
            case '|': return c->second + "_column_breaker";
            case '-': return c->second + "_row_breaker";
            case '*': return c->second + "_bomb_breaker";
            case 'x': return c->second + "_x_breaker";
        }
    }
    int n = t.size() > 1 ? std::stoi(t.substr(1)) : 0;
    if (t[0] == 'C') return "chocolate_" + std::to_string(n);
    if (t[0] == 'K') return std::string(words[n - 1]) + "_rock_candy";
    if (t[0] == 'g') return std::string(words[n - 1]) + "_gingerbread";
    if (t[0] == 'L') return "collectible_" + std::to_string(n);
    ADD_FAILURE() << "unknown token " << t;
    return "";
}

// Tiled JSON text of the picture, numbered like the game's own levels.
inline std::string LevelText(const LevelPicture& p) {
    std::ifstream in(std::string(BAKESHOP_ASSETS_DIR) + "/Levels/999.json");
    engine::Json real = engine::Json::parse(in);
    std::map<std::string, int> ids;
    for (const auto& t : real["tilesets"][0]["tiles"]) {
        std::string image = t["image"];
        std::string name = image.substr(image.rfind('/') + 1);
        ids[name.substr(0, name.find('.'))] = t["id"];
    }
    size_t rows = p.items.size(), cols = Tokens(p.items[0]).size();
    auto gid = [&](const std::string& name) { return name.empty() ? 0 : ids.at(name) + 1; };
    engine::Json tiles = engine::Json::array(), waffles = tiles, items = tiles, cages = tiles;
    for (size_t i = 0; i < rows; ++i) {
        auto it = Tokens(p.items[i]);
        EXPECT_EQ(it.size(), cols) << "row " << i;
        for (size_t j = 0; j < cols; ++j) {
            char tile = p.tiles.empty() ? 'L' : Tokens(p.tiles[i])[j][0];
            tiles.push_back(gid(tile == 'L' ? "light_tile" : tile == 'D' ? "dark_tile" : tile == '~' ? "pass_through_tile" : "none_tile"));
            int w = p.waffles.empty() ? 0 : Tokens(p.waffles[i])[j][0] - '0';
            waffles.push_back(gid(w ? "waffle_" + std::to_string(w) : ""));
            items.push_back(gid(ItemName(it[j])));
            int c = p.cages.empty() ? 0 : Tokens(p.cages[i])[j][0] - '0';
            cages.push_back(gid(c ? "cage_1" : ""));
        }
    }
    engine::Json map = real;
    map["width"] = cols;
    map["height"] = rows;
    map["layers"] = engine::Json::array({{{"name", "tile_layer"}, {"data", tiles}},
                                         {{"name", "waffle_layer"}, {"data", waffles}},
                                         {{"name", "item_layer"}, {"data", items}},
                                         {{"name", "cage_layer"}, {"data", cages}}});
    map["properties"] = {{"cookies", p.cookies},      {"cookies_weight", p.weights}, {"moves", p.moves},
                         {"target_1", p.target1},     {"target_2", p.target2},       {"target_3", p.target3},
                         {"target_4", p.target4},     {"score_1_star", p.stars[0]},  {"score_2_star", p.stars[1]},
                         {"score_3_star", p.stars[2]}, {"cake", "1"},                {"target_text", "test"}};
    for (const auto& [name, value] : p.more) map["properties"][name] = value;
    return map.dump();
}

}  // namespace boardtest

class BoardTest : public EngineTest {
protected:
    static constexpr float kDestroyTime = 0.2f;
    static constexpr float kDropTime = 0.1f;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({std::string(BAKESHOP_ASSETS_DIR), std::string(BAKESHOP_ASSETS_GEN_DIR),
                                     std::string(BAKESHOP_TEST_DIR) + "/fixtures"});
        engine::Random::SeedAll(1234);
        engine::Entity* managers = engine::CreateObject("Managers");
        configure = managers->AddComponent<Configure>();
        configure->destroyTime = kDestroyTime;
        configure->dropTime = kDropTime;
        configure->scoreItem = 10;
        configure->finishedScoreItem = 50;
        loader = managers->AddComponent<LevelLoader>();
        loader->level = 1;  // not 0: the board keeps the level we give it
    }

    // Loads the picture and builds its board as drawn (no recolouring), or, with `viaStart`, the
    // way a play scene does: the board's Start generates and recolours it.
    Board* Build(const LevelPicture& picture, bool viaStart = false) {
        LoadPicture(picture);
        return Start(viaStart);
    }
    // The picture becomes the level in play (every suite that draws its board starts here).
    void LoadPicture(const LevelPicture& picture) {
        EXPECT_TRUE(loader->LoadLevelFromText(boardtest::LevelText(picture), "picture"));
    }
    // A board for the level in play, not started yet.
    Board* NewBoard() {
        board = engine::CreateObject("Board")->AddComponent<Board>();
        return board;
    }
    Board* BuildFile(const std::string& name) {
        EXPECT_TRUE(loader->LoadLevelFromFile(std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/board/" + name));
        return Start(true);
    }
    Board* Start(bool viaStart) {
        NewBoard();
        if (viaStart) {
            Frames(1);
        } else {
            // Build by hand: Start would recolour the runs the picture draws on purpose.
            board->enabled = false;
            EXPECT_TRUE(board->GenerateBoard());
            board->moveLeft = loader->moves;
            board->target1Left = loader->target1Amount;
            board->target2Left = loader->target2Amount;
            board->target3Left = loader->target3Amount;
            board->target4Left = loader->target4Amount;
            board->state = GAME_STATE::WAITING_USER_SWAP;
        }
        return board;
    }

    Node* At(int i, int j) const { return board->GetNode(i, j); }
    Item* PieceAt(int i, int j) const {
        Node* n = At(i, j);
        return n ? n->item.get() : nullptr;
    }
    ITEM_TYPE KindAt(int i, int j) const {
        Item* p = PieceAt(i, j);
        return p ? p->type : ITEM_TYPE::NONE;
    }
    // Runs virtual time until no destruction or fall is under way (bounded).
    void RunUntilStill(int maxFrames = 3000) {
        for (int f = 0; f < maxFrames; ++f) {
            Frames(1);
            if (board->destroyingItems == 0 && board->droppingItems == 0 && engine::Tweens::Count() == 0) return;
        }
        ADD_FAILURE() << "the board never came to rest";
    }
    // One full cascade as the turn loop runs it: destroy, wait, drop, wait, repeat while runs appear.
    void Cascade() {
        for (int step = 0; step < 100; ++step) {
            RunUntilStill();
            board->Drop();
            RunUntilStill();
            auto runs = board->GetMatches(FIND_DIRECTION::NONE, 3);
            if (runs.empty()) return;
            ++board->dropTime;
            board->DestroyMatchSet(runs);
        }
        ADD_FAILURE() << "the cascade never ended";
    }

    Configure* configure = nullptr;
    LevelLoader* loader = nullptr;
    Board* board = nullptr;
};
