/*
 * Finds or creates the one canvas that outlives scenes, and builds the objects placed on it. The
 * builders stack: a picture is a panel with a sprite, and a button is a picture that takes touches
 * and has a listener. Positions are relative to the parent.
 */
#include "bridge/desktop/Overlay.h"

using namespace engine;

namespace Korvane::Desktop {

Entity* Overlay() {
    // Searched on each call instead of cached, so a destroyed overlay is simply replaced by a new
    // one on the next use.
    for (Entity* o : AllObjects())
        if (o->name == "BridgeOverlay" && !o->destroyed() && o->GetComponent<Canvas>()) return o;
    Entity* o = CreateObject("BridgeOverlay");
    o->AddComponent<Canvas>()->sortingOrder = kOverlayOrder;
    o->AddComponent<UIRect>()->size = {kReferenceWidth, kReferenceHeight, 0};
    KeepAcrossScenes(o);
    return o;
}

Vector3 OverlaySize() {
    // Dividing pixels by the canvas scale gives reference units: 1440 x 2560 pixels at scale 2 are
    // 720 x 1280.
    const float s = Canvas::Scale();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s, 0};
}

Entity* Panel(Entity* parent, const std::string& name, Vector3 position, Vector3 size, Color color,
                  bool blocksTouches) {
    Entity* o = CreateObject(name, parent);
    o->localPosition = position;
    o->AddComponent<UIRect>()->size = size;
    auto* image = o->AddComponent<UIImage>();
    image->color = color;
    image->raycastTarget = blocksTouches;
    return o;
}

Entity* Picture(Entity* parent, const std::string& name, Vector3 position, Vector3 size,
                    const std::string& sprite) {
    Entity* o = Panel(parent, name, position, size, Color::White());
    o->GetComponent<UIImage>()->SetSprite(sprite);
    return o;
}

Entity* Label(Entity* parent, const std::string& name, Vector3 position, Vector3 size, const std::string& text,
                  float fontSize, Color color, Color outline) {
    Entity* o = CreateObject(name, parent);
    o->localPosition = position;
    o->AddComponent<UIRect>()->size = size;
    auto* t = o->AddComponent<UIText>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->outlineColor = outline;
    return o;
}

Entity* Button(Entity* parent, const std::string& name, Vector3 position, Vector3 size,
                   const std::string& sprite, std::function<void()> onClick) {
    Entity* o = Picture(parent, name, position, size, sprite);
    // Picture leaves touches off, so a button has to turn them on for itself.
    o->GetComponent<UIImage>()->raycastTarget = true;
    o->AddComponent<UIButton>()->AddListener(std::move(onClick));
    return o;
}

}  // namespace Korvane::Desktop
