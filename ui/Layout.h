#pragma once
// Layout helpers that fit a scene to the screen's shape; each acts once when its scene starts.
#include <string>
#include <vector>

#include "engine/Engine.h"

// Stretches a world-space sprite (a scene background) over the whole visible area.
class ScaleToScreenSize : public engine::Component {
public:
    void Start() override;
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
