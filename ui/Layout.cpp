/*
 * Fits scene objects to the screen's shape and loads picture variants for low screens. The
 * background fitter and the edge anchor follow one pattern: they remember the shape they last
 * worked for, compare it in Update and redo the work when it differs. That comparison also drives
 * their NeedsEveryFrame, so they ask for frames just while work is due. The two scroll helpers
 * size their rectangle once in Start, adding a UIRect if the element has none.
 */
#include "ui/Layout.h"

using namespace engine;

void ScaleToScreenSize::Start() { Fit(); }

bool ScaleToScreenSize::Fitted() const {
    const Camera& camera = Camera::main();
    // The third component is the aspect times half the visible height, so a zoom or a new window
    // shape changes it even when the camera stays in place.
    const Vector3 now{camera.position.x, camera.position.y, camera.aspect() * camera.orthographicSize};
    return now.x == fittedFor_.x && now.y == fittedFor_.y && now.z == fittedFor_.z;
}

void ScaleToScreenSize::Update() {
    if (!Fitted()) Fit();
}

void ScaleToScreenSize::Fit() {
    Entity* o = entity();
    auto* sprite = o->GetComponent<SpriteRenderer>();
    if (!sprite) return;
    const Camera& camera = Camera::main();
    // Recorded before the size check below, so a sprite with an empty size is not measured again
    // until the view changes.
    fittedFor_ = {camera.position.x, camera.position.y, camera.aspect() * camera.orthographicSize};
    // Back to unit scale before measuring, so a scale from an earlier fit cannot enter the ratios
    // below.
    o->localScale = {1, 1, 1};
    Vector3 bounds = sprite->BoundsSize();
    if (bounds.x <= 0 || bounds.y <= 0) return;
    float worldHeight = 2 * camera.orthographicSize;
    float worldWidth = worldHeight / static_cast<float>(Screen::height()) * static_cast<float>(Screen::width());
    // Width and height scale separately, so the picture may be stretched out of proportion. With
    // an orthographic size of 5 on a 720 by 1280 screen the view is 5.625 by 10, and a sprite of
    // 4.5 by 8 gets a scale of 1.25 both ways.
    o->localScale = {worldWidth / bounds.x, worldHeight / bounds.y, 1};
    o->SetPosition({camera.position.x, camera.position.y, o->position().z});
}

void ScreenAnchor::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    const std::string edge = f.value("edge", std::string());
    // Substring tests, so "top left" sets two flags and the order of the words does not matter.
    top = edge.find("top") != std::string::npos;
    bottom = edge.find("bottom") != std::string::npos;
    left = edge.find("left") != std::string::npos;
    right = edge.find("right") != std::string::npos;
    stretch = f.value("stretch", false);
    if (auto it = f.find("offset"); it != f.end() && it->is_array() && it->size() == 2)
        offset = {(*it)[0].get<float>(), (*it)[1].get<float>(), 0};
}

void ScreenAnchor::Awake() { Apply(); }

bool ScreenAnchor::Applied() const {
    // The frame is worked out just when the pixel size has changed; a resize that leaves the frame
    // the same needs no new placement.
    if (Screen::width() == appliedWidth_ && Screen::height() == appliedHeight_) return true;
    const Vector3 frame = Canvas::FrameSize();
    return frame.x == appliedFor_.x && frame.y == appliedFor_.y;
}

void ScreenAnchor::Update() {
    if (!Applied()) Apply();
}

void ScreenAnchor::Apply() {
    const Vector3 frame = Canvas::FrameSize();
    appliedFor_ = frame;
    appliedWidth_ = Screen::width();
    appliedHeight_ = Screen::height();
    Vector3 p = entity()->localPosition;
    // On a frame 1280 high, an offset of 60 puts a top element at 640 - 60 = 580 and a bottom one
    // at -580. If opposite edges are both named, the later assignment wins: bottom over top, right
    // over left.
    if (top) p.y = frame.y / 2 - offset.y;
    if (bottom) p.y = -frame.y / 2 + offset.y;
    if (left) p.x = -frame.x / 2 + offset.x;
    if (right) p.x = frame.x / 2 - offset.x;
    entity()->localPosition = p;
    if (stretch)
        if (auto* rect = entity()->GetComponent<UIRect>()) rect->size.x = frame.x;
}

void UIScrollContent::Deserialize(const Json& f) {
    if (f.is_object() && f.contains("images") && f["images"].is_array())
        for (auto& n : f["images"])
            if (n.is_string()) imageNames.push_back(n.get<std::string>());
}

void UIScrollContent::Start() {
    for (const auto& name : imageNames)
        if (Entity* child = entity()->FindChild(name)) images.emplace_back(child);
    // Child names that were not found are left out, and images without a UIRect add nothing. Two
    // images 400 and 300 high give a content height of 700.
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
    // The casts come before the division because integers would truncate: 1920 / 1080 would give
    // 1, whereas here the height is 1.777 * 720 = 1280.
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
    // The prefix is joined without a separator, so the path in the scene data must bring its own.
    // At a height of 640, "/a" becomes "360p/a".
    const std::string prefix = Screen::height() < 700 ? "360p" : "";
    for (size_t i = 0; i < ReplacementTextures.size(); ++i) {
        std::string path = prefix + ReplacementTextures[i].TextAssetPath;
        if (Resources::LoadText(path, engine::kAssetFile)) loadedPaths.push_back(path);
        // One entry per frame spreads the reading out instead of stalling the scene's start.
        co_await NextFrame();
    }
}
