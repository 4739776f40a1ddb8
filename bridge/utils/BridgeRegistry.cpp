/*
 * Ties four component classes to the names they are registered under, and connects the game's
 * short messages to the platform toast.
 */
#include "bridge/utils/BridgeRegistry.h"

#include "bridge/utils/AdsController.h"
#include "bridge/utils/AndroidBackButtonHandler.h"
#include "bridge/utils/GameConfig.h"
#include "bridge/utils/SdkProxyController.h"
#include "bridge/utils/Toast.h"
#include "bridge/utils/ToastCallPoint.h"

void RegisterBridgeComponents() {
    using namespace Korvane::Utils;
    engine::ComponentRegistry::Register<SdkProxyController>("Korvane.Utils.SdkProxyController");
    engine::ComponentRegistry::Register<GameConfig>("Korvane.Utils.GameConfig");
    engine::ComponentRegistry::Register<AdsController>("Korvane.Utils.AdsController");
    engine::ComponentRegistry::Register<AndroidBackButtonHandler>("Korvane.Utils.AndroidBackButtonHandler");
    // From here on ToastCallPoint::Show calls Toast::ShowMessage instead of writing its own log
    // line.
    ToastCallPoint::Install(&Toast::ShowMessage);
}
