/*
 * Plays short bursts of sprites and recycles the entities that carry them. Play creates a whole
 * burst at once from random draws, Update ages and moves it, and the two collect methods turn the
 * living particles into sprite commands tinted by age. Positions are kept relative to the entity
 * and become pixels only when drawn. When its burst ends, a system marked as pooled deactivates
 * its entity, and ParticlePool::Spawn restarts a stored entity it finds inactive before it creates
 * a new one.
 */
#include "engine/Particles.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/Time.h"

namespace engine {

void ParticleSystem::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    // Takes one number or a pair: 0.5 sets both ends to 0.5, [0.3, 0.6] sets them apart. A missing
    // key or other shape leaves both as they were.
    auto range = [&](const char* key, float& lo, float& hi) {
        auto it = f.find(key);
        if (it == f.end()) return;
        if (it->is_number()) lo = hi = it->get<float>();
        else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
            lo = (*it)[0].get<float>();
            hi = (*it)[1].get<float>();
        }
    };
    if (auto it = f.find("sprite"); it != f.end() && it->is_string()) sprite = Resources::LoadSprite(it->get<std::string>());
    if (auto it = f.find("count"); it != f.end() && it->is_number()) count = it->get<int>();
    if (auto it = f.find("duration"); it != f.end() && it->is_number()) duration = it->get<float>();
    range("lifetime", lifeMin, lifeMax);
    range("speed", speedMin, speedMax);
    range("size", sizeMin, sizeMax);
    if (auto it = f.find("color"); it != f.end()) color = ReadColor(*it, color);
    // Must follow the read of "color": without an "endColor" the particle fades out in its own
    // hue, and a three-number "endColor" takes its alpha of 0 from here.
    endColor = {color.r, color.g, color.b, 0};
    if (auto it = f.find("endColor"); it != f.end()) endColor = ReadColor(*it, endColor);
    if (auto it = f.find("gravity"); it != f.end() && it->is_number()) gravity = it->get<float>();
    if (auto it = f.find("spread"); it != f.end() && it->is_number()) spread = it->get<float>();
    if (auto it = f.find("spin"); it != f.end() && it->is_number()) spin = it->get<float>();
    if (auto it = f.find("layer"); it != f.end() && it->is_string()) sortingLayerName = it->get<std::string>();
    if (auto it = f.find("order"); it != f.end() && it->is_number()) sortingOrder = it->get<int>();
}

void ParticleSystem::Awake() { Play(); }

void ParticleSystem::Play() {
    // Nobody will see it: nothing to simulate (and no visual draws spent on it).
    if (!Drawing::WillDraw()) {
        particles_.clear();
        playing_ = false;
        StopUpdates();
        return;
    }
    // Looks only: every draw comes from the visual generator.
    RandomGenerator& rng = Random::Visual();
    constexpr float pi = std::numbers::pi_v<float>;
    // Play also restarts: what is left of an earlier burst is dropped.
    particles_.clear();
    elapsed_ = 0;
    playing_ = true;
    RequestUpdates();
    for (int i = 0; i < count; ++i) {
        // 90 degrees is straight up, so a spread of 60 gives angles from 60 to 120.
        float angle = (90 + rng.Range(-spread / 2, spread / 2)) * pi / 180;
        float speed = rng.Range(speedMin, speedMax);
        // Braced values are evaluated left to right, so the draws run angle, speed, life, size,
        // turn, spin; another order would give a different burst for the same seed.
        particles_.push_back({{0, 0, 0},
                              {std::cos(angle) * speed, std::sin(angle) * speed, 0},
                              0,
                              rng.Range(lifeMin, lifeMax),
                              rng.Range(sizeMin, sizeMax),
                              rng.Range(0.0f, 360.0f),
                              rng.Range(-spin, spin)});
    }
}

void ParticleSystem::Update() {
    if (!playing_) return;
    float dt = Time::frameSeconds();
    elapsed_ += dt;
    bool any = false;
    for (auto& p : particles_) {
        p.age += dt;
        // Dead particles stay in the vector, skipped here and when drawing, until the next Play.
        if (p.age >= p.life) continue;
        any = true;
        // Velocity changes before position: at gravity -10, a vel.y of 2 and a dt of 0.1, it drops
        // to 1 and the particle rises 0.1.
        p.vel.y += gravity * dt;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
    }
    // Both must hold: with a duration of 1 and lives up to 0.6 the system still counts as alive
    // until 1; with a duration of 0.2 it waits for the last particle.
    if (!any && elapsed_ >= duration) {
        playing_ = false;
        StopUpdates();
        if (pooled) entity()->SetActive(false);
    }
}

void ParticleSystem::CollectDraws(std::vector<std::pair<std::pair<int, int>, DrawCommand>>& out) {
    if (!playing_ || !sprite) return;
    const Camera& cam = Camera::main();
    const float ppu = cam.PixelsPerUnit();
    Entity* o = entity();
    Vector3 scale = o->lossyScale();
    const int layer = SortingLayers::IndexOf(sortingLayerName);
    for (auto& p : particles_) {
        // This also keeps a life of 0 out of the division below; t stays under 1.
        if (p.age >= p.life) continue;
        float t = p.age / p.life;
        Vector3 screen = cam.WorldToScreenPoint(o->TransformPoint(p.pos));
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Sprite;
        cmd.sprite.sprite = sprite.get();
        cmd.sprite.cx = screen.x;
        // Screen points count y upwards, draw commands downwards: on a height of 1280, 1000
        // becomes 280.
        cmd.sprite.cy = static_cast<float>(Screen::height()) - screen.y;
        cmd.sprite.w = cmd.sprite.h = p.size * std::fabs(scale.x) * ppu;
        cmd.sprite.angle = p.angle;
        cmd.sprite.color = {Lerp(color.r, endColor.r, t), Lerp(color.g, endColor.g, t), Lerp(color.b, endColor.b, t),
                            Lerp(color.a, endColor.a, t)};
        out.push_back({{layer, sortingOrder}, cmd});
    }
}

void ParticleSystem::CollectCanvasDraws(std::vector<std::pair<std::pair<int, int>, DrawCommand>>& out, int layer,
                                        int& order, float cx, float cy, float alpha) const {
    if (!playing_ || !sprite) return;
    // The entity's scale is folded in here, so it stretches offsets and sizes alike; its rotation
    // is not applied.
    const float ppu = Camera::main().PixelsPerUnit() * std::fabs(entity()->lossyScale().x);
    for (const auto& p : particles_) {
        if (p.age >= p.life) continue;
        float t = p.age / p.life;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Sprite;
        cmd.sprite.sprite = sprite.get();
        cmd.sprite.cx = cx + p.pos.x * ppu;
        cmd.sprite.cy = cy - p.pos.y * ppu;
        cmd.sprite.w = cmd.sprite.h = p.size * ppu;
        cmd.sprite.angle = p.angle;
        cmd.sprite.color = {Lerp(color.r, endColor.r, t), Lerp(color.g, endColor.g, t), Lerp(color.b, endColor.b, t),
                            Lerp(color.a, endColor.a, t) * alpha};
        // Each living particle takes its own order, and the caller's counter moves on: from 5,
        // three particles use 5, 6 and 7 and leave 8.
        out.push_back({{layer, order++}, cmd});
    }
}

namespace {
std::unordered_map<std::string, std::vector<Handle<Entity>>>& Pools() {
    static std::unordered_map<std::string, std::vector<Handle<Entity>>> pools;
    return pools;
}
}  // namespace

Entity* ParticlePool::Spawn(const std::string& path, Vector3 world, Entity* parent) {
    // An effect is only ever looked at; with nothing drawn it is as missing.
    if (!Drawing::WillDraw()) return nullptr;
    auto& pool = Pools()[path];
    // Must come before the loop, which uses each handle's entity without a check.
    std::erase_if(pool, [](const Handle<Entity>& h) { return !h; });
    for (auto& h : pool) {
        Entity* o = h.get();
        if (o->activeSelf()) continue;
        o->SetParent(parent, false);
        // Placed after the parent is set, so the world position is applied under the new parent.
        o->SetPosition(world);
        o->SetActive(true);
        std::vector<ParticleSystem*> systems;
        o->GetComponentsInChildren(systems);
        for (auto* s : systems) s->Play();
        return o;
    }
    // The qualifier matters: a bare Spawn would name this function and recurse.
    Entity* o = engine::Spawn(path, world, parent);
    if (!o) return nullptr;
    std::vector<ParticleSystem*> systems;
    o->GetComponentsInChildren(systems);
    if (systems.empty()) {
        // Not an effect: nothing would ever recycle it, so do not pool it.
        return o;
    }
    // The root system (or the first one) decides when the instance goes back to the pool.
    systems.front()->pooled = true;
    pool.push_back(o);
    return o;
}

// Counts instances in use as well as idle ones; find avoids adding an entry for an unknown path.
size_t ParticlePool::PooledCount(const std::string& path) {
    auto it = Pools().find(path);
    if (it == Pools().end()) return 0;
    size_t n = 0;
    for (auto& h : it->second) n += h ? 1 : 0;
    return n;
}

// Instances still playing are forgotten too, so later Spawns will not reuse them.
void ParticlePool::Clear() { Pools().clear(); }

}  // namespace engine
