/*
 * Puts the level the options name into the shared LevelLoader, asks Board whether it can be
 * played, and only then names the scene to open. An empty result with `error` untouched means that
 * no level was asked for.
 */
#include "app/LevelLaunch.h"

#include "engine/Resources.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"

std::string PrepareLevelLaunch(const Options& options, std::string& error) {
    if (options.level == 0 && options.levelFile.empty()) return {};
    // The managers made here are the shared ones; the play scene's own copy steps aside.
    if (!LevelLoader::instance) engine::Spawn("Prefabs/Managers");
    LevelLoader* loader = LevelLoader::instance.get();
    if (!loader) {
        error = "the managers template (Prefabs/Managers) brings no LevelLoader";
        return {};
    }
    bool loaded;
    std::string label;
    // A file wins over a number; the number still goes to the loader, as 0 without --level.
    if (!options.levelFile.empty()) {
        loader->level = options.level;
        loaded = loader->LoadLevelFromFile(options.levelFile);
        label = options.levelFile;
    } else {
        loader->level = options.level;
        loaded = loader->LoadLevel(false);
        label = "level " + std::to_string(options.level);
    }
    if (!loaded) {
        error = label + " cannot be loaded: " + loader->lastError;
        return {};
    }
    std::string why;
    // Takes no level as an argument, so it has to come after the loading.
    if (!Board::CanPlayLevel(why)) {
        error = label + " cannot be played: " + why;
        return {};
    }
    return "Play";
}
