/*
 * Ties each component class to the string that scene data uses for it, so it has to run before
 * data naming one of them is loaded.
 */
#include "meta/MetaRegistry.h"

#include "engine/Resources.h"
#include "meta/Help.h"
#include "meta/HelpPopup.h"
#include "meta/map/LifePopup.h"
#include "meta/map/MapPath.h"
#include "meta/map/MapScene.h"
#include "meta/map/MapScroll.h"
#include "meta/map/SplashScene.h"
#include "meta/map/UILevel.h"
#include "meta/map/UILevelPopup.h"
#include "meta/map/UIPopUpSetting.h"
#include "progress/Life.h"

void RegisterMetaComponents() {
    using engine::ComponentRegistry::Register;
    // The string is the name data refers to, as in "type": "HelpPopup"; changing it breaks the
    // templates that use it.
    Register<Help>("Help");
    Register<HelpPopup>("HelpPopup");
    Register<MapScene>("MapScene");
    Register<MapPath>("MapPath");
    Register<MapScroll>("MapScroll");
    Register<UILevel>("UILevel");
    Register<UILevelPopup>("UILevelPopup");
    Register<LifePopup>("LifePopup");
    Register<UIPopUpSetting>("UIPopUpSetting");
    Register<SplashScene>("SplashScene");
    Register<Life>("Life");
}
