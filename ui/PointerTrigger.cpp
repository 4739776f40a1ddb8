#include "ui/PointerTrigger.h"

using namespace engine;

void PointerTrigger::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    if (auto it = f.find("onPointerDown"); it != f.end()) ReadBindings(*it, onPointerDown);
    if (auto it = f.find("onPointerUp"); it != f.end()) ReadBindings(*it, onPointerUp);
    still = f.value("still", still);
}

void PointerTrigger::Awake() {
    // The button gives the touch area and reports the press while the pointer is handled, before
    // any component's Update looks at the same touch.
    UIButton* button = entity()->GetComponent<UIButton>();
    if (!button) button = entity()->AddComponent<UIButton>();
    Handle<PointerTrigger> self(this);
    button->onPointerDown.push_back([self] {
        if (PointerTrigger* t = self.get()) t->PointerDown();
    });
}

void PointerTrigger::PointerDown() {
    if (!IsActiveAndEnabled()) return;
    pressed_ = true;
    scaleAtPress_ = entity()->localScale;
    InvokeClickHandlers(entity(), {}, onPointerDown);
}

void PointerTrigger::Update() {
    if (!pressed_) return;
    // The button shrinks what it presses as the touch lands; put it back before it is drawn.
    if (still) entity()->localScale = scaleAtPress_;
    if (!Input::GetMouseButtonUp()) return;
    pressed_ = false;
    InvokeClickHandlers(entity(), {}, onPointerUp);
}
