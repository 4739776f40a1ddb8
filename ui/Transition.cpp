/*
 * Fades the screen to a loading picture, loads the next scene behind it and fades back. LoadLevel
 * creates a Transition object whose Awake builds the overlay root, then starts the fade and moves
 * the object under that root. The root is kept across scenes, so the coroutine can go on while the
 * old scene is replaced. SceneTransition supplies the scene name, duration and colour from scene
 * data.
 */
#include "ui/Transition.h"

#include <algorithm>

#include "progress/Configure.h"

using namespace engine;

Handle<Entity> Transition::m_canvas;

void Transition::Awake() {
    // Adding the component builds the shared overlay root above every scene.
    Entity* root = CreateObject("TransitionCanvas");
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    KeepAcrossScenes(root);
    m_canvas = root;
}

void Transition::LoadLevel(const std::string& level, float duration, Color color) {
    Entity* o = CreateObject("Transition");
    auto* t = o->AddComponent<Transition>();
    // Read after AddComponent, because Awake is what sets m_canvas.
    Entity* root = m_canvas.get();
    t->StartFade(level, duration, color);
    if (root) {
        o->SetParent(root, false);
        o->SetAsLastSibling();
    }
}

void Transition::StartFade(const std::string& level, float duration, Color fadeColor) {
    StartRoutine(Fade(level, duration, fadeColor), "Fade");
}

// The level name is taken by value: a reference could outlive the caller's string while the
// coroutine waits.
Routine Transition::Fade(std::string level, float duration, Color fadeColor) {
    // A copy of the handle, so the final Destroy hits this fade's root even if another transition
    // has replaced m_canvas meanwhile.
    Handle<Entity> root = m_canvas;
    Entity* layer = CreateObject("Background Layer");
    auto* overlayImage = layer->AddComponent<UIImage>();
    overlayImage->color = fadeColor;
    // The given colour's alpha is not used; the fade itself runs it from 0 to 1 and back.
    overlayImage->color.a = 0;
    layer->AddComponent<UIRect>()->size = {900, 1400, 0};
    layer->localScale = {1, 1, 1};
    if (Entity* r = root.get()) {
        layer->SetParent(r, false);
        // At index 0 the plain layer stays behind the loading picture spawned next.
        layer->SetSiblingIndex(0);
    }
    m_overlay = layer;
    Handle<UIImage> overlay(overlayImage);
    Handle<UIImage> picture;
    if (Entity* loading = Spawn(Configure::LoadingImage(), root.get())) {
        picture = loading->GetComponentInChildren<UIImage>();
        if (UIImage* p = picture.get()) p->color.a = 0;
    }
    // Capturing by reference works here because the handles live in the coroutine's frame and
    // outlast its waits.
    auto setAlpha = [&](float a) {
        if (UIImage* o = overlay.get()) o->color.a = a;
        if (UIImage* p = picture.get()) p->color.a = a;
    };

    const float half = duration * 0.5f;
    float t = 0;
    // For a duration of 1 with frames of 0.2 seconds the alpha goes 0.4, 0.8, then 1.2 clamped to
    // 1. A duration of 0 skips the loop, and with it the division by zero.
    while (t < half) {
        t += Time::frameSeconds();
        setAlpha(std::clamp(t / half, 0.0f, 1.0f));
        co_await EndOfFrame();
    }
    if (UIImage* o = overlay.get()) o->color.a = 1;
    // Lets one fully covered frame finish before the load starts.
    co_await EndOfFrame();

    // The next scene loads behind the loading picture; the fade clears once it is there.
    Scenes::LoadSceneAsync(level);
    while (Scenes::LoadPending()) co_await NextFrame();
    t = 0;
    while (t < half) {
        t += Time::frameSeconds();
        setAlpha(1 - std::clamp(t / half, 0.0f, 1.0f));
        co_await EndOfFrame();
    }
    if (UIImage* o = overlay.get()) o->color.a = 0;
    co_await EndOfFrame();
    // The layer, the picture and this Transition object hang under the root, so destroying it
    // clears the whole overlay. It comes last because it takes the running component too.
    Destroy(root.get());
}

void SceneTransition::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    // Fields missing from the scene data keep the values they already have.
    scene = f.value("scene", scene);
    duration = f.value("duration", duration);
    if (f.contains("color")) color = ReadColor(f["color"], color);
}

void SceneTransition::PerformTransition() { Transition::LoadLevel(scene, duration, color); }

bool SceneTransition::InvokeAction(const std::string& action) {
    if (action != "PerformTransition") return false;
    PerformTransition();
    return true;
}
