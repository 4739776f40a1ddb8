/*
 * Settles an unfinished prize as soon as the first screen starts, then waits for the start control
 * to fade to the next scene or the back key to ask for an exit.
 */
#include "meta/map/SplashScene.h"

#include "bridge/utils/SdkCallPoints.h"
#include "meta/PrizeJournal.h"
#include "ui/AudioManager.h"
#include "ui/Transition.h"

using namespace engine;

void SplashScene::Start() {
    PrizeJournal::Settle();
    Korvane::Utils::SdkCallPoints::Sink().SplashSceneShown();
}

void SplashScene::TouchStartClick() {
    if (started_) return;
    started_ = true;
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
    if (auto* t = entity()->GetComponent<SceneTransition>()) Transition::LoadLevel(t->scene, t->duration, t->color);
}

void SplashScene::Update() {
    // The callback handed to Exit does not quit by itself; it queues a Quit event for the input
    // handling.
    if (Input::GetBackKeyDown())
        Korvane::Utils::SdkCallPoints::Sink().Exit([] { Input::Queue({InputEvent::Type::Quit, 0, 0}); }, nullptr);
}

bool SplashScene::InvokeAction(const std::string& action) {
    if (action != "TouchStartClick") return false;
    TouchStartClick();
    return true;
}
