// Names the scene files use for the board model, the level loader and the progress managers.
#include "engine/Resources.h"
#include "match3/ModelRegistry.h"
#include "match3/Board.h"
#include "match3/Booster.h"
#include "match3/Cage.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/Tile.h"
#include "match3/UIBoosterPopup.h"
#include "match3/Waffle.h"
#include "progress/Configure.h"
#include "progress/GameData.h"
#include "progress/InitialPreferences.h"

// The quoted string, not the C++ class name, is the key a scene file uses, so a class can be
// renamed freely while its string has to stay as the scene files spell it. A further component
// that scenes name needs its own line here and its header included above.
void RegisterModelComponents() {
    using engine::ComponentRegistry::Register;
    Register<Board>("Board");
    Register<Node>("Node");
    Register<Tile>("Tile");
    Register<Waffle>("Waffle");
    Register<Cage>("Cage");
    Register<Item>("Item");
    Register<LevelLoader>("LevelLoader");
    Register<Booster>("Booster");
    Register<UIBoosterPopup>("UIBoosterPopup");
    Register<Configure>("Configure");
    Register<GameData>("GameData");
    Register<InitialPreferences>("InitialPreferences");
}
