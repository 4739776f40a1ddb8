/*
 * Binds five component classes to the names that stand for them in data; each string has to stay
 * as the data spells it.
 */
#include "match3/PlayRegistry.h"

#include "engine/Resources.h"
#include "match3/UILevelText.h"
#include "match3/UISettings.h"
#include "match3/UITarget.h"
#include "match3/UITop.h"

void RegisterPlayComponents() {
    using engine::ComponentRegistry::Register;
    Register<UITop>("UITop");
    Register<UITarget>("UITarget");
    Register<UILevelText>("UILevelText");
    Register<UISettings>("UISettings");
    Register<UISettingsPopup>("UISettingsPopup");
}
