/*
 * Turns a UIButton's pointer-down into a press, which triggers the animation and starts a routine
 * that runs the click handlers after a short wait.
 */
#include "ui/AnimatedButton.h"

using namespace engine;

void AnimatedButton::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    interactable = f.value("interactable", interactable);
    if (f.contains("onClick")) ReadBindings(f["onClick"], bindings);
}

void AnimatedButton::Awake() {
    m_animator = entity()->GetComponent<Animator>();
    // The UI element gives the hit area; touch-down is what counts.
    UIButton* button = entity()->GetComponent<UIButton>();
    if (!button) button = entity()->AddComponent<UIButton>();
    // The callback holds a handle instead of this, so it does nothing once the handle yields null.
    Handle<AnimatedButton> self(this);
    button->onPointerDown.push_back([self] {
        if (AnimatedButton* b = self.get()) b->OnPointerDown(0);
    });
}

void AnimatedButton::OnPointerDown(int pointerButton) {
    if (pointerButton != 0 || !interactable) return;
    Press();
}

void AnimatedButton::Press() {
    // An inactive or disabled button drops the press here; interactable is tested only in
    // OnPointerDown, so direct calls bypass it.
    if (!IsActiveAndEnabled()) return;
    if (Animator* a = m_animator.get()) a->SetTrigger("Pressed");
    StartRoutine(InvokeLater(), "InvokeOnClickAction");
}

Routine AnimatedButton::InvokeLater() {
    co_await Wait(0.1f);
    InvokeOnClickAction();
}

void AnimatedButton::InvokeOnClickAction() { InvokeClickHandlers(entity(), onClick, bindings); }
