#pragma once
// Particle effects and the pool that hands out self-recycling instances of an effect template.
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Render.h"

namespace engine {

class ParticleSystem final : public Component, public Drawable {
public:
    static constexpr bool kUpdatesOnRequest = true;  // updated only while it plays
    SpriteRef sprite;
    int count = 12;
    float duration = 1.0f;
    float lifeMin = 0.3f, lifeMax = 0.6f;
    float speedMin = 1, speedMax = 3;
    float sizeMin = 0.1f, sizeMax = 0.25f;
    Color color{}, endColor{1, 1, 1, 0};
    float gravity = 0;
    float spread = 360;   // degrees around straight up
    float spin = 0;       // degrees per second, either way
    std::string sortingLayerName = "Effect";
    int sortingOrder = 0;
    bool pooled = false;  // deactivates itself when done, ready for reuse

    void Play();  // starts the burst; stays still while nothing will be drawn
    bool IsAlive() const { return playing_; }
    void Awake() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    void Deserialize(const Json& fields) override;
    void CollectDraws(std::vector<std::pair<std::pair<int, int>, DrawCommand>>& out) override;
    // An effect under a canvas is drawn with it, in its place among the elements: around the screen
    // point (cx, cy) (pixels, y down), one scene unit as wide as the camera shows it.
    void CollectCanvasDraws(std::vector<std::pair<std::pair<int, int>, DrawCommand>>& out, int layer, int& order,
                            float cx, float cy, float alpha) const;

private:
    struct Particle {
        Vector3 pos, vel;
        float age, life, size, angle, spin;
    };
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    bool playing_ = false;
};

namespace ParticlePool {
// A ready instance of the effect at `path`, placed at `world` and playing; nullptr when missing or
// when nothing will be drawn (Drawing::WillDraw).
Entity* Spawn(const std::string& path, Vector3 world, Entity* parent = nullptr);
size_t PooledCount(const std::string& path);
void Clear();
}  // namespace ParticlePool

}  // namespace engine
