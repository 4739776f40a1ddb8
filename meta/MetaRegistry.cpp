#include "meta/MetaRegistry.h"

#include "engine/Resources.h"
#include "meta/Help.h"
#include "meta/HelpPopup.h"

void RegisterMetaComponents() {
    using engine::ComponentRegistry::Register;
    Register<Help>("Help");
    Register<HelpPopup>("HelpPopup");
}
