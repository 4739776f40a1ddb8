#include "app/GameRegistry.h"

#include "bridge/utils/BridgeRegistry.h"
#include "match3/ModelRegistry.h"
#include "match3/PlayRegistry.h"
#include "meta/MetaRegistry.h"
#include "meta/ui/UiRegistry.h"

void RegisterGameComponents() {
    RegisterModelComponents();
    RegisterUiComponents();
    RegisterPlayComponents();
    RegisterMetaComponents();
    RegisterBridgeComponents();
}
