#include "app/GameRegistry.h"

#include "engine/Resources.h"
#include "match3/ModelRegistry.h"

void RegisterGameComponents() {
    // Game components register here as they arrive, e.g.
    // engine::ComponentRegistry::Register<Board>("Board");
    RegisterModelComponents();
}
