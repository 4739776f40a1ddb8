#pragma once
// Layout helpers that fit a scene to the screen's shape; each acts once when its scene starts.
#include <string>
#include <vector>

#include "engine/Engine.h"

// Stretches a world-space sprite (a scene background) over the whole visible area, and keeps it
// there when the camera moves to frame the board or the window changes shape.
class ScaleToScreenSize : public engine::Component {
public:
    void Start() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return !Fitted(); }

private:
    bool Fitted() const;
    void Fit();
    engine::Vector3 fittedFor_{-1, -1, -1};  // camera x, y and the screen's aspect it was fitted for
};

// Holds a canvas element at a fixed distance from edges of the game's portrait frame (see
// Canvas::FrameSize), so bars and corner buttons sit at the real screen edges on every phone shape.
// "edge": "top", "bottom", "left", "right" or two of them ("top left"); "offset": [x, y], the
// element's centre measured inwards from those edges (reference units). An edge not named keeps
// that coordinate as placed in the scene. "stretch": true makes a bar as wide as the frame.
// Applied as the scene wakes and whenever the shape changes.
class ScreenAnchor : public engine::Component {
public:
    bool top = false, bottom = false, left = false, right = false, stretch = false;
    engine::Vector3 offset{};
    void Awake() override;
    void Update() override;
    // Only a new shape gives it work, and that waits for no timer.
    bool NeedsEveryFrame() const override { return !Applied(); }
    void Deserialize(const engine::Json& fields) override;
    void Apply();

private:
    bool Applied() const;
    engine::Vector3 appliedFor_{};
    int appliedWidth_ = -1, appliedHeight_ = -1;  // the screen it was applied on (the frame follows from it)
};

// Makes its rectangle as tall as its stacked images.
class UIScrollContent : public engine::Component {
public:
    std::vector<engine::Handle<engine::Entity>> images;
    std::vector<std::string> imageNames;  // scene data: child names, resolved when the scene starts
    void Start() override;
    void Deserialize(const engine::Json& fields) override;
};

// Makes its rectangle the visible height in reference units.
class UIScrollViewport : public engine::Component {
public:
    void Start() override;
};

struct MyTexture {
    std::string TextAssetPath;
    std::string TextureRef;
};

// Low-resolution picture variants for small screens. Our pictures are vectors rasterised at the
// screen's own scale, so there is nothing to replace; the component keeps the lookup rule
// ("360p" before the path below 700 pixels) for assets that may come as bitmaps.
class ResourceManager : public engine::Component {
public:
    std::vector<MyTexture> ReplacementTextures;
    std::vector<std::string> loadedPaths;  // what was read, in order
    void Awake() override;
    void Deserialize(const engine::Json& fields) override;

private:
    engine::Routine ReplaceTextures();
};
