#include "app/GameRegistry.h"

#include "match3/ModelRegistry.h"
#include "meta/ui/UiRegistry.h"

void RegisterGameComponents() {
    RegisterModelComponents();
    RegisterUiComponents();
}
