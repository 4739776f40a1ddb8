#include "ui/Layout.h"

using namespace engine;

void ScaleToScreenSize::Start() {
    Entity* o = entity();
    auto* sprite = o->GetComponent<SpriteRenderer>();
    if (!sprite) return;
    o->localScale = {1, 1, 1};
    Vector3 bounds = sprite->BoundsSize();
    if (bounds.x <= 0 || bounds.y <= 0) return;
    float worldHeight = 2 * Camera::main().orthographicSize;
    float worldWidth = worldHeight / static_cast<float>(Screen::height()) * static_cast<float>(Screen::width());
    o->localScale = {worldWidth / bounds.x, worldHeight / bounds.y, 1};
}

void UIScrollContent::Deserialize(const Json& f) {
    if (f.is_object() && f.contains("images") && f["images"].is_array())
        for (auto& n : f["images"])
            if (n.is_string()) imageNames.push_back(n.get<std::string>());
}

void UIScrollContent::Start() {
    for (const auto& name : imageNames)
        if (Entity* child = entity()->FindChild(name)) images.emplace_back(child);
    float height = 0;
    for (auto& h : images)
        if (Entity* image = h.get())
            if (auto* r = image->GetComponent<UIRect>()) height += r->size.y;
    UIRect* rect = entity()->GetComponent<UIRect>();
    if (!rect) rect = entity()->AddComponent<UIRect>();
    rect->size = {720, height, 0};
}

void UIScrollViewport::Start() {
    UIRect* rect = entity()->GetComponent<UIRect>();
    if (!rect) rect = entity()->AddComponent<UIRect>();
    rect->size = {720, static_cast<float>(Screen::height()) / static_cast<float>(Screen::width()) * 720, 0};
}

void ResourceManager::Deserialize(const Json& f) {
    if (!f.is_object() || !f.contains("ReplacementTextures") || !f["ReplacementTextures"].is_array()) return;
    for (auto& e : f["ReplacementTextures"])
        if (e.is_object())
            ReplacementTextures.push_back({e.value("TextAssetPath", std::string()), e.value("TextureRef", std::string())});
}

void ResourceManager::Awake() { StartRoutine(ReplaceTextures(), "ReplaceTextures"); }

Routine ResourceManager::ReplaceTextures() {
    const std::string prefix = Screen::height() < 700 ? "360p" : "";
    for (size_t i = 0; i < ReplacementTextures.size(); ++i) {
        std::string path = prefix + ReplacementTextures[i].TextAssetPath;
        if (Resources::LoadText(path)) loadedPaths.push_back(path);
        co_await NextFrame();
    }
}
