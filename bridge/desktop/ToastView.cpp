/*
 * Shows one short message at a time on the overlay. Show removes the toast on screen and builds a
 * new one, whose component then waits, fades and destroys itself. The current toast is found by
 * searching for it, with no stored pointer.
 */
#include "bridge/desktop/ToastView.h"

#include <algorithm>

#include "bridge/desktop/Overlay.h"

using namespace engine;

namespace Korvane::Desktop {
namespace {
// Characters, not bytes: a Chinese character is one of them and about as wide as two Latin letters.
float TextWidth(const std::string& text, float fontSize) {
    float width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length: "是" starts with 0xE6, so it takes
        // 3 bytes and counts 32 at size 32, while "a" counts 17.6.
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += (n >= 3 ? 1.0f : 0.55f) * fontSize;
        i += n;
    }
    return width;
}

ToastView* OnScreen() {
    for (Entity* o : AllObjects())
        if (o->name == "Toast" && !o->destroyed())
            if (auto* view = o->GetComponent<ToastView>()) return view;
    return nullptr;
}
}  // namespace

void ToastView::Show(const std::string& text) {
    Log::Trace("toast: ", text);
    if (ToastView* old = OnScreen()) Destroy(old->entity());
    Entity* overlay = Overlay();
    const float fontSize = 32;
    // Four Chinese characters give 4 * 32 + 80 = 208; from 19 on the cap of 660 applies.
    const float width = std::min(660.0f, TextWidth(text, fontSize) + 80);
    const float y = -OverlaySize().y / 2 + 190;  // above the banner strip
    Entity* toast = Panel(overlay, "Toast", {0, y, 0}, {width, 76, 0}, {0.16f, 0.09f, 0.05f, 0.86f});
    Label(toast, "Text", {}, {width - 40, 60, 0}, text, fontSize, Color::White());
    toast->AddComponent<ToastView>()->text = text;
}

std::string ToastView::Current() {
    ToastView* view = OnScreen();
    return view ? view->text : "";
}

void ToastView::Start() { StartRoutine(Life()); }

Routine ToastView::Life() {
    co_await Wait{kSeconds};
    // Held by handle because the toast can be replaced during the fade.
    Handle<UIRect> rect(entity()->GetComponent<UIRect>());
    Tweens::Value(entity(), 1, 0, kFadeSeconds, [rect](float a) {
        if (UIRect* r = rect.get()) r->alpha = a;
    });
    co_await Wait{kFadeSeconds};
    Destroy(entity());
}

}  // namespace Korvane::Desktop
