/*
 * Opens dialogs, stacks them and takes them down again. PopupOpener spawns a dialog, puts it last
 * on the canvas, gives it a dim and hides the dialog beneath it. Close reverses this: it shows the
 * dialog beneath at once, fades the dim, and destroys both objects after half a second. The
 * closing_ flag covers that half second, so a dialog on its way out is neither closed twice nor
 * returned by Top.
 */
#include "ui/Popup.h"

using namespace engine;

namespace {
// The canvas object's size in reference units: the whole visible screen.
Vector3 CanvasSize() {
    // Dividing by the scale turns pixels into reference units: 1080 by 1920 pixels at a scale of
    // 1.5 give 720 by 1280.
    float s = Canvas::Scale();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s, 0};
}
}  // namespace

void Popup::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    if (f.contains("backgroundColor")) backgroundColor = ReadColor(f["backgroundColor"], backgroundColor);
    backButton = f.value("backButton", backButton);
}

Popup* Popup::Top() {
    Entity* canvas = Find("Canvas");
    if (!canvas) return nullptr;
    const auto& children = canvas->children();
    // Later siblings lie in front, so the search runs from the back of the list. Dims are canvas
    // children too, but they carry no Popup and are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->destroyed() && (*it)->activeSelf())
            if (auto* popup = (*it)->GetComponent<Popup>(); popup && !popup->Closing()) return popup;
    return nullptr;
}

void Popup::Back() {
    Entity* o = backButton.empty() ? nullptr : entity()->FindChild(backButton);
    auto* button = o && o->activeInHierarchy() ? o->GetComponent<UIButton>() : nullptr;
    // Going through the button keeps its own bindings in charge, and a hidden or disabled button
    // makes the back key do nothing.
    if (button && button->interactable) button->Click();
}

void Popup::AddBackground() {
    Entity* canvas = Find("Canvas");
    Entity* dialog = entity();
    Entity* dim = CreateObject("PopupBackground");
    auto* image = dim->AddComponent<UIImage>();
    image->color = backgroundColor;
    // A dimmed dialog is modal: its dim takes the touches meant for what lies behind. A clear one
    // (the praise after a cascade, the extra moves' banner) only floats over a board that still
    // plays, so the bars' buttons answer through it.
    image->raycastTarget = backgroundColor.a > 0;
    // The fade runs on the renderer's alpha, so the colour's own alpha, 0.6 by default, stays as
    // set.
    image->rendererAlpha = 0;
    image->CrossFadeAlpha(1.0f, 0.4f);
    dim->AddComponent<UIRect>()->size = CanvasSize();
    m_background = dim;
    if (canvas) {
        dim->SetParent(canvas, false);
        dim->localScale = {1, 1, 1};
        // The dim takes the dialog's place and pushes it one further: a dialog at index 3 ends at
        // 4 with the dim at 3. The dialog must therefore be on the canvas before this runs.
        dim->localPosition = {};
        // Directly behind the dialog.
        if (dialog->parent() == canvas) dim->SetSiblingIndex(dialog->GetSiblingIndex());
    }
}

void Popup::RemoveBackground() {
    if (Entity* dim = m_background.get())
        if (auto* image = dim->GetComponent<UIImage>()) image->CrossFadeAlpha(0.0f, 0.2f);
}

void Popup::CoverWith(Popup* front) {
    if (!front || front == this) return;
    // The link is kept on the front dialog, because that is the one whose closing has to bring
    // this one back.
    front->covering_ = this;
    if (auto* rect = entity()->GetComponent<UIRect>()) rect->alpha = 0;
}

void Popup::Uncover() {
    Popup* back = covering_.get();
    // Cleared after the first use, so the call from OnDestroy following one from Close changes
    // nothing. OnDestroy matters for a dialog that goes without Close, which would otherwise leave
    // the one beneath invisible.
    covering_.reset();
    if (!back) return;
    if (auto* rect = back->entity()->GetComponent<UIRect>()) rect->alpha = 1;
}

void Popup::OnDestroy() { Uncover(); }

void Popup::Close() {
    if (closing_) return;
    closing_ = true;
    Uncover();
    // The closing animation is triggered just when the opening one has finished; in either case
    // the dialog is destroyed after the same delay.
    if (auto* animator = entity()->GetComponent<Animator>())
        if (animator->currentState() == "Open" && !animator->IsPlaying()) animator->SetTrigger("Close");
    RemoveBackground();
    StartRoutine(DestroyAfterClose());
}

Routine Popup::DestroyAfterClose() {
    co_await Wait(0.5f);
    Destroy(m_background.get());
    Destroy(entity());
}

bool Popup::InvokeAction(const std::string& action) {
    if (action == "Close") {
        Close();
        return true;
    }
    if (action == "Open" || action == "AddBackground") {
        AddBackground();
        return true;
    }
    return false;
}

// ---- opener -----------------------------------------------------------------------------

void PopupOpener::Deserialize(const Json& f) {
    if (f.is_object()) popupPrefab = f.value("popup", popupPrefab);
}

void PopupOpener::Start() { m_canvas = Find("Canvas"); }

Entity* PopupOpener::OpenPopup() {
    // Looked up before the new dialog joins the canvas, since afterwards Top would return the new
    // dialog itself.
    Popup* below = Popup::Top();
    Entity* dialog = Spawn(popupPrefab);
    if (!dialog) return nullptr;
    dialog->SetActive(true);
    dialog->localScale = {0, 0, 0};  // the "Open" animation grows it
    // Covers a call that comes before Start or after the remembered canvas has gone.
    if (!m_canvas) m_canvas = Find("Canvas");
    if (Entity* canvas = m_canvas.get()) {
        dialog->SetParent(canvas, false);
        dialog->SetAsLastSibling();
    }
    if (auto* popup = dialog->GetComponent<Popup>()) {
        popup->AddBackground();
        // Runs after the new dialog is parented, as both must share a parent for one to hide the
        // other.
        if (below && dialog->parent() == below->entity()->parent()) below->CoverWith(popup);
    }
    return dialog;
}

bool PopupOpener::InvokeAction(const std::string& action) {
    if (action != "OpenPopup") return false;
    OpenPopup();
    return true;
}
