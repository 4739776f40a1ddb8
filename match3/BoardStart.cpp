// Bringing the board up when the play scene starts: the level's counts, the generated grid and
// the screen scale. The turn flow (target dialog, touches, cascades) builds on this.
#include "match3/Board.h"
#include "match3/LevelLoader.h"

void Board::Awake() {
    // A play scene started on its own plays the test level; a level file opened from the command
    // line is already loaded, though it has no number.
    if (LevelLoader* loader = LevelLoader::instance.get(); loader && loader->level == 0 && loader->row == 0)
        loader->LoadLevel(true);
}

void Board::Start() {
    state = GAME_STATE::PREPARING_LEVEL;
    localScale = engine::Vector3::One();
    if (const LevelLoader* level = LevelLoader::instance.get()) {
        moveLeft = level->moves;
        target1Left = level->target1Amount;
        target2Left = level->target2Amount;
        target3Left = level->target3Amount;
        target4Left = level->target4Amount;
    }
    ResolveSceneLinks();
    if (!GenerateBoard()) return;
    BeginBooster();  // the pre-level boosters, before ready-made runs are broken up
    GenerateNoMatches();
    TargetPopup();
    BannerShow();
    ScaleToScreen();
    if (debugAutoDestroy > 0) StartRoutine(DebugAutoDestroy(), "DebugAutoDestroy");
}

void Board::Deserialize(const engine::Json& fields) {
    if (!fields.is_object()) return;
    DeserializeTurn(fields);
    if (auto it = fields.find("debugAutoDestroy"); it != fields.end() && it->is_number())
        debugAutoDestroy = it->get<float>();
}
