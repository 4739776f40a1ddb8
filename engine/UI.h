#pragma once
// Canvas UI in 720 x 1280 reference units, scaled to the window. A UI object's local position is in
// reference units, relative to its parent; the canvas origin is the centre of the screen, y up.
// The whole 720 x 1280 area always fits the screen: a taller screen shows more units above and
// below it, a wider one more at the sides.
// Elements are drawn depth-first in hierarchy order, later siblings on top, above the scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/Tween.h"

namespace engine {

constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;

class Canvas final : public Component, public Drawable {
public:
    int sortingOrder = 0;
    static float Scale();                       // window pixels per reference unit
    static Vector3 ScreenToCanvas(Vector3 screen);  // screen pixels (y up) to reference units
    // The whole screen in reference units.
    static Vector3 VisibleSize();
    // The portrait area the game is laid out in, centred on the screen: the whole screen from 3:4
    // to 9:21, the middle of a wider (landscape) screen or of an even taller one.
    static Vector3 FrameSize();
    void CollectDraws(std::vector<std::pair<std::pair<int, int>, DrawCommand>>& out) override;
    void Deserialize(const Json& fields) override;
    void Awake() override;
};

// Size and group alpha of a UI element (alpha multiplies into every descendant).
class UIRect final : public Component {
public:
    Vector3 size{100, 100, 0};
    float alpha = 1;
    void Deserialize(const Json& fields) override;
};

class UIImage final : public Component {
public:
    SpriteRef sprite;
    Color color{};
    float fillAmount = 1;
    bool raycastTarget = true;
    // The renderer's own alpha, multiplied with the colour's: what CrossFadeAlpha animates.
    float rendererAlpha = 1;
    void SetSprite(const std::string& path);
    // Fades the renderer alpha to `target` over `duration` seconds (the colour is left alone).
    void CrossFadeAlpha(float target, float duration);
    void Deserialize(const Json& fields) override;
};

class UIText final : public Component {
public:
    UIText() = default;
    // A copy of a template's text is made now: its text is translated into the language of the
    // moment it is made, as reading the template anew would. It copies each field below by name:
    // a field added here is added there too.
    UIText(const UIText& model);
    std::string text;  // what is shown; a template's text arrives translated (Localization)
    float fontSize = 36;
    Color color{0.2f, 0.12f, 0.08f, 1};
    Color outlineColor{0, 0, 0, 0};
    int align = 0;
    // A long text (a goal with four targets) breaks into lines inside its box before it shrinks.
    bool wrap = false;
    void Deserialize(const Json& fields) override;
    // After a change of language: a label still showing its template's text shows it anew.
    void Retranslate();

private:
    std::string source_, shown_;  // the template's text as written, and its translation shown
};

// A clickable UI element. Handlers come from code (AddListener) or from data:
//   "button": { "onClick": [ { "call": "Close" }, { "target": "Board", "call": "Replay" } ] }
// A binding without a target goes to the first component of the button's own object or of one of
// its ancestors that handles the action; with a target, to the object of that name.
class UIButton final : public Component {
public:
    struct Binding {
        std::string target, action;
    };
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPointerDown;  // touch-down on the button
    std::vector<Binding> bindings;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void Click();
    void Deserialize(const Json& fields) override;
};

// Calls `action` on the first component that handles it: on `target` (by name) or, when the target
// is empty, on `from` and then its ancestors. True when one did.
bool InvokeBoundAction(Entity* from, const std::string& target, const std::string& action);
// Reads data bindings ([{ "target", "call" }]) into `out`.
void ReadBindings(const Json& list, std::vector<UIButton::Binding>& out);
// Runs code listeners, then bindings, for a click on `from`; works on copies, since a handler may
// destroy the clicked object or add handlers.
void InvokeClickHandlers(Entity* from, const std::vector<std::function<void()>>& listeners,
                         const std::vector<UIButton::Binding>& bindings);

// Named animation states with triggers: each state animates the object's scale and group alpha.
class Animator final : public Component {
public:
    static constexpr bool kUpdatesOnRequest = true;  // updated only while a state plays
    struct State {
        float duration = 0.3f;
        bool animScale = false, animAlpha = false;
        float scaleFrom = 1, scaleTo = 1, alphaFrom = 1, alphaTo = 1;
        Ease ease = Ease::Linear;
    };
    std::vector<std::pair<std::string, State>> states;
    std::vector<std::pair<std::string, std::string>> triggers;  // trigger -> state
    std::string defaultState;

    void Play(const std::string& state);
    void SetTrigger(const std::string& trigger);
    const std::string& currentState() const { return current_; }
    bool IsPlaying() const { return playing_; }
    void Awake() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    bool PassesFrame(float dt) const override;
    void PassFrame(float dt) override;
    void ShowPassed() override;
    void Deserialize(const Json& fields) override;

private:
    std::string current_;
    float elapsed_ = 0;
    float shownAt_ = 0;  // the elapsed time the last frame passed over showed
    bool playing_ = false;
    const State* Current() const;
    // Puts the state's look at `elapsed`; how far through it that is (1 at its end).
    float Show(const State& state, float elapsed);
};

namespace UI {
// Pointer handling for buttons; called by the main loop after input.
void ProcessPointer();
// Lets go of the button held down without clicking it (a drag that began on it scrolls instead).
void CancelPress();
// True when a raycast target of an open canvas lies under the pointer.
bool IsPointerOverUI();
Entity* Raycast(Vector3 screen);

// Where a canvas element is drawn: its box in screen pixels, y measured down from the top edge.
struct ScreenBox {
    float x = 0, y = 0, w = 0, h = 0;
};
// False when `element` is not under a canvas.
bool ScreenBoxOf(const Entity* element, ScreenBox& out);
// Visits every element of every open canvas that is shown, in drawing order, with its canvas.
void VisitShown(const std::function<void(Entity* element, Entity* canvas)>& visit);
}  // namespace UI

}  // namespace engine
