/*
 * Enters the UI component classes in the engine's registry, each under a text name, so that they
 * can be found by that name; this has to run before the first such lookup.
 */
#include "meta/ui/UiRegistry.h"

#include "meta/ui/AnimatedButton.h"
#include "meta/ui/AudioManager.h"
#include "meta/ui/LanguageButton.h"
#include "meta/ui/Layout.h"
#include "meta/ui/Music.h"
#include "meta/ui/PointerTrigger.h"
#include "meta/ui/Popup.h"
#include "meta/ui/Settings.h"
#include "meta/ui/Transition.h"


// The text is separate from the class name: renaming a class does not change it, so the two must
// be kept in step by hand. A new component needs its header above and a line here.
void RegisterUiComponents() {
    using engine::ComponentRegistry::Register;
    Register<AudioManager>("AudioManager");
    Register<Popup>("Popup");
    Register<PopupOpener>("PopupOpener");
    Register<SceneTransition>("SceneTransition");
    Register<BackgroundMusic>("BackgroundMusic");
    Register<SpriteSwapper>("SpriteSwapper");
    Register<MusicButton>("MusicButton");
    Register<SoundButton>("SoundButton");
    Register<LanguageButton>("LanguageButton");
    Register<AnimatedButton>("AnimatedButton");
    Register<ScaleToScreenSize>("ScaleToScreenSize");
    Register<UIScrollContent>("UIScrollContent");
    Register<ScreenAnchor>("ScreenAnchor");
    Register<UIScrollViewport>("UIScrollViewport");
    Register<ResourceManager>("ResourceManager");
    Register<UISettings>("UISettings");
    Register<UISettingsPopup>("UISettingsPopup");
    Register<PointerTrigger>("PointerTrigger");
}
