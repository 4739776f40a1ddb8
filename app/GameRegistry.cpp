/*
 * Registers the game's components by calling the registration function of each group in turn; it
 * keeps no state of its own.
 */
#include "app/GameRegistry.h"

#include "app/DialogPreview.h"
#include "bridge/utils/BridgeRegistry.h"
#include "match3/ModelRegistry.h"
#include "match3/PlayRegistry.h"
#include "meta/MetaRegistry.h"
#include "meta/results/ResultsRegistry.h"
#include "ui/UiRegistry.h"

void RegisterGameComponents() {
    RegisterModelComponents();
    RegisterUiComponents();
    RegisterPlayComponents();
    RegisterMetaComponents();
    RegisterResultsComponents();
    RegisterDialogPreview();
    RegisterBridgeComponents();
}
