/*
 * Builds the yes/no exit dialog on the overlay and runs the callback of the pressed button. The
 * dialog is not remembered anywhere: every query looks for a live object by name, so its existence
 * is the open state. Both buttons carry an Answer holding the same dialog, which the first press
 * destroys.
 */
#include "bridge/desktop/ExitDialog.h"

#include "bridge/desktop/Overlay.h"
#include "engine/Localization.h"

using namespace engine;

namespace Korvane::Desktop::ExitDialog {
namespace {
Entity* OpenDialog() {
    for (Entity* o : AllObjects())
        if (o->name == "ExitDialog" && !o->destroyed()) return o;
    return nullptr;
}

// Runs the answer once and takes the dialog away.
struct Answer {
    std::function<void()> action;
    Handle<Entity> dialog;
    void operator()() {
        // A second press, on either button, finds the dialog gone or marked destroyed and stops,
        // so at most one answer runs.
        Entity* d = dialog.get();
        if (!d || d->destroyed()) return;
        Destroy(d);
        if (action) action();
    }
};
}  // namespace

void Open(std::function<void()> onYes, std::function<void()> onNo) {
    if (IsOpen()) return;
    // Spans the visible area and takes touches, so what lies beneath cannot be pressed meanwhile.
    Entity* dialog = Panel(Overlay(), "ExitDialog", {}, OverlaySize(), {0.04f, 0.04f, 0.04f, 0.6f}, true);
    Entity* panel = Picture(dialog, "Panel", {0, 40, 0}, {560, 380, 0}, "Sprites/UI/panel_small");
    Label(panel, "Title", {0, 110, 0}, {480, 60, 0}, Tr("退出游戏"), 46, {0.55f, 0.18f, 0.1f, 1});
    Label(panel, "Question", {0, 30, 0}, {480, 50, 0}, Tr("确定要离开甜品店吗？"), 32, {0.29f, 0.14f, 0.07f, 1});
    Entity* yes = Button(panel, "Yes", {-120, -100, 0}, {200, 80, 0}, "Sprites/UI/button_pink", Answer{std::move(onYes), dialog});
    Label(yes, "Text", {0, 4, 0}, {180, 60, 0}, Tr("是"), 38, Color::White(), {0.5f, 0.12f, 0.25f, 1});
    Entity* no = Button(panel, "No", {120, -100, 0}, {200, 80, 0}, "Sprites/UI/button_green", Answer{std::move(onNo), dialog});
    Label(no, "Text", {0, 4, 0}, {180, 60, 0}, Tr("否"), 38, Color::White(), {0.2f, 0.4f, 0.12f, 1});
    // Starts at 60% size; OutBack overshoots full size slightly before settling.
    panel->localScale = {0.6f, 0.6f, 1};
    Tweens::ScaleTo(panel, {1, 1, 1}, 0.25f).SetEase(Ease::OutBack);
}

bool IsOpen() { return OpenDialog() != nullptr; }

Entity* YesButton() {
    Entity* d = OpenDialog();
    return d ? d->FindChild("Panel/Yes") : nullptr;
}

Entity* NoButton() {
    Entity* d = OpenDialog();
    return d ? d->FindChild("Panel/No") : nullptr;
}

}  // namespace Korvane::Desktop::ExitDialog
