/*
 * Finds a level fixture by its bare name, reads it as raw text or parsed JSON, and flattens a
 * loaded LevelDescription into JSON. FixtureJson chains the other two helpers: name to path, path
 * to text, text to JSON. Describe works from the description alone, so a test can set two of them
 * side by side with one equality check. A field left out of Describe is invisible to such a
 * comparison.
 */
#pragma once
// Level fixtures for the loader tests: reading them, and a comparable picture of a description.
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "match3/LevelLoader.h"

inline std::string FixturePath(const std::string& name) {
    return std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/" + name + ".json";
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A file that cannot be opened reads as empty text, which the parser rejects by throwing.
inline nlohmann::json FixtureJson(const std::string& name) { return nlohmann::json::parse(ReadText(FixturePath(name))); }

// Every field of a description as JSON, so two descriptions compare with a readable difference.
inline nlohmann::json Describe(const LevelDescription& d) {
    // The cast lets one lambda serve enum and number lists alike; an empty list gives [] and not
    // null.
    auto ints = [](const auto& list) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& v : list) a.push_back(static_cast<int>(v));
        return a;
    };
    nlohmann::json names = nlohmann::json::object();
    for (const auto& [k, v] : d.names) names[k] = v;
    // A row starting with a string becomes a key and its value; the target rows start with an int,
    // so they stay arrays.
    return {
        {"column", d.column}, {"row", d.row}, {"moves", d.moves},
        {"tileLayerData", ints(d.tileLayerData)}, {"waffleLayerData", ints(d.waffleLayerData)},
        {"itemLayerData", ints(d.itemLayerData)}, {"cageLayerData", ints(d.cageLayerData)},
        {"names", names}, {"usingCookies", ints(d.usingCookies)}, {"usingColors", ints(d.usingColors)},
        {"cookieWeight", ints(d.cookieWeight)}, {"usingGingerbreads", ints(d.usingGingerbreads)},
        {"gingerbreadWeight", ints(d.gingerbreadWeight)}, {"gingerbreadMarkers", ints(d.gingerbreadMarkers)},
        {"maxGingerbread", d.maxGingerbread},
        {"targets", {{int(d.target1Type), d.target1Amount, d.target1Color},
                     {int(d.target2Type), d.target2Amount, d.target2Color},
                     {int(d.target3Type), d.target3Amount, d.target3Color},
                     {int(d.target4Type), d.target4Amount, d.target4Color}}},
        {"stars", {d.score1Star, d.score2Star, d.score3Star}}, {"targetText", d.targetText},
        {"collectibleCollectColumnMarkers", ints(d.collectibleCollectColumnMarkers)},
        {"collectibleCollectNodeMarkers", ints(d.collectibleCollectNodeMarkers)},
        {"collectibleGenerateMarkers", ints(d.collectibleGenerateMarkers)},
        {"collectibleMaxOnBoard", d.collectibleMaxOnBoard},
        {"marshmallowMoreThanTarget", d.marshmallowMoreThanTarget}, {"cake", d.cake},
    };
}
