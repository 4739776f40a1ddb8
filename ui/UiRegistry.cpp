/*
 * Ties component names to their C++ classes and hands the back key to the popup on top.
 */
#include "ui/UiRegistry.h"

#include "bridge/utils/AndroidBackButtonHandler.h"
#include "ui/AnimatedButton.h"
#include "ui/AudioManager.h"
#include "ui/LanguageButton.h"
#include "ui/Layout.h"
#include "ui/Music.h"
#include "ui/PointerTrigger.h"
#include "ui/Popup.h"
#include "ui/Transition.h"

void RegisterUiComponents() {
    using engine::ComponentRegistry::Register;
    // The string is a key separate from the class name, so keep it when renaming a class.
    Register<AudioManager>("AudioManager");
    Register<Popup>("Popup");
    Register<PopupOpener>("PopupOpener");
    // Transition itself is not registered here; code reaches it through the static LoadLevel.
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
    Register<PointerTrigger>("PointerTrigger");
    // Popup::Top() is asked on each call, not once at registration.
    Korvane::Utils::AndroidBackButtonHandler::dialogTakesBackKey = [] {
        Popup* top = Popup::Top();
        if (top) top->Back();
        // Reports the popup found before Back() ran, so a press that closes the last one still
        // counts as taken.
        return top != nullptr;
    };
}
