/*
 * Loads one level into a freshly reset engine world and sorts what is wrong with it into a load
 * error, problems or warnings. CheckLevelSource spawns the managers, loads through their loader
 * and gathers the verdict before the closing reset. RunLevelChecks repeats that for each file and
 * prints the outcome.
 */
#include "app/LevelFileCheck.h"

#include <cstdio>

#include "app/LevelCheck.h"
#include "engine/Engine.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"

using namespace engine;

LevelFileCheck CheckLevelSource(int number, const std::string& file) {
    LevelFileCheck check;
    Engine::ResetForTest();
    std::string logged;
    // Each line replaces the one before, so after a failed load `logged` holds the last line
    // written. The sink refers to a local variable and has to be taken off before this function
    // returns.
    Log::SetSink([&logged](const std::string& line) { logged = line; });
    Spawn("Prefabs/Managers");
    LevelLoader* loader = LevelLoader::instance.get();
    bool loaded = false;
    if (loader) {
        loader->level = number;
        loaded = file.empty() ? loader->LoadLevel(false) : loader->LoadLevelFromFile(file);
    }
    Log::SetSink(nullptr);
    if (!loader) {
        check.loadError = "the managers template (Prefabs/Managers) brings no level loader";
    } else if (!loaded) {
        // The loader's line reads "LevelLoader: level <name>: <problem>"; keep the problem.
        size_t at = logged.find(": ", logged.find(": ") + 2);
        // For "LevelLoader: level 7: no grid" the second ": " is at 20, so the text from 22 on,
        // "no grid", is kept. A line without a second separator is kept whole.
        check.loadError = at == std::string::npos ? logged : logged.substr(at + 2);
    } else {
        check.problems = CheckLevel(*loader);
        // The board's own refusals (a single colour that would cascade for ever), unless the check
        // already said what is wrong in its words.
        std::string why;
        if (check.problems.empty() && !Board::CanPlayLevel(why)) check.problems.push_back(why);
        check.warnings = TargetTextWarnings(*loader);
        const TARGET_TYPE types[] = {loader->target1Type, loader->target2Type, loader->target3Type,
                                     loader->target4Type};
        for (int k = 0; k < 4; ++k)
            if (types[k] != TARGET_TYPE::NONE) check.slots.push_back(k);
    }
    Engine::ResetForTest();
    return check;
}

int RunLevelChecks(const Options& o) {
    int rc = 0;
    for (const std::string& file : o.checkLevels) {
        const LevelFileCheck check = CheckLevelSource(o.level, file);
        if (!check.loadError.empty()) {
            std::printf("%s: cannot be loaded: %s\n", file.c_str(), check.loadError.c_str());
            // One bad file settles the exit code, but the files after it are still checked.
            rc = 1;
            continue;
        }
        if (!check.problems.empty()) {
            std::printf("%s: cannot be played:\n", file.c_str());
            for (const std::string& p : check.problems) std::printf("  - %s\n", p.c_str());
            rc = 1;
        } else {
            std::printf("%s: ok\n", file.c_str());
        }
        for (const std::string& w : check.warnings) std::printf("  warning: %s\n", w.c_str());
    }
    std::fflush(stdout);
    return rc;
}
