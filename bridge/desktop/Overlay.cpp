#include "bridge/desktop/Overlay.h"

using namespace engine;

namespace Korvane::Desktop {

GameObject* Overlay() {
    for (GameObject* o : AllObjects())
        if (o->name == "BridgeOverlay" && !o->destroyed() && o->GetComponent<Canvas>()) return o;
    GameObject* o = CreateObject("BridgeOverlay");
    o->AddComponent<Canvas>()->sortingOrder = kOverlayOrder;
    o->AddComponent<UIRect>()->size = {kReferenceWidth, kReferenceHeight, 0};
    DontDestroyOnLoad(o);
    return o;
}

Vector3 OverlaySize() {
    const float s = Canvas::Scale();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s, 0};
}

GameObject* Panel(GameObject* parent, const std::string& name, Vector3 position, Vector3 size, Color color,
                  bool blocksTouches) {
    GameObject* o = CreateObject(name, parent);
    o->localPosition = position;
    o->AddComponent<UIRect>()->size = size;
    auto* image = o->AddComponent<UIImage>();
    image->color = color;
    image->raycastTarget = blocksTouches;
    return o;
}

GameObject* Picture(GameObject* parent, const std::string& name, Vector3 position, Vector3 size,
                    const std::string& sprite) {
    GameObject* o = Panel(parent, name, position, size, Color::White());
    o->GetComponent<UIImage>()->SetSprite(sprite);
    return o;
}

GameObject* Label(GameObject* parent, const std::string& name, Vector3 position, Vector3 size, const std::string& text,
                  float fontSize, Color color, Color outline) {
    GameObject* o = CreateObject(name, parent);
    o->localPosition = position;
    o->AddComponent<UIRect>()->size = size;
    auto* t = o->AddComponent<UIText>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->outlineColor = outline;
    return o;
}

GameObject* Button(GameObject* parent, const std::string& name, Vector3 position, Vector3 size,
                   const std::string& sprite, std::function<void()> onClick) {
    GameObject* o = Picture(parent, name, position, size, sprite);
    o->GetComponent<UIImage>()->raycastTarget = true;
    o->AddComponent<UIButton>()->AddListener(std::move(onClick));
    return o;
}

}  // namespace Korvane::Desktop
