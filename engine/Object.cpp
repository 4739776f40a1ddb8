#include "engine/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {

// ---- components -------------------------------------------------------------------------

void Component::RequestUpdates() {
    if (updating_ == Updating::Listed || !object_) return;
    if (updating_ == Updating::No) World::Get().updaters.push_back({this, object_->slot()});
    updating_ = Updating::Listed;
}

void Component::StopUpdates() {
    if (updating_ != Updating::Listed) return;
    updating_ = Updating::Leaving;
    World::Get().updatersLeaving = true;
}

bool Component::IsActiveAndEnabled() const { return enabled && object_ && object_->activeInHierarchy(); }

RoutineRef Component::StartRoutine(Routine routine, const std::string& name) {
    return Routines::Start(object_, std::move(routine), name);
}
void Component::StopRoutine(const std::string& name) { Routines::Stop(object_, name); }
void Component::StopAllRoutines() { Routines::StopAll(object_); }

// ---- objects ----------------------------------------------------------------------------

Entity::Entity(std::string n) : name(std::move(n)) {}
Entity::~Entity() = default;

void Entity::Reuse(const std::string& newName) {
    name.assign(newName);
    localPosition = {};
    localScale = {1, 1, 1};
    localRotation = 0;
    parent_ = nullptr;
    children_.clear();
    components_.clear();
    active_ = true;
    activeInHierarchy_ = true;
    destroyed_ = false;
    persistent_ = false;
    live_ = false;
    slot_ = {};
    creation_ = 0;
}

// A child leaves its parent's list; children usually go last-first (a destroyed parent takes its
// children from the back), so the search starts at the back.
static void RemoveChild(std::vector<Entity*>& siblings, const Entity* child) {
    auto it = std::find(siblings.rbegin(), siblings.rend(), child);
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
}

static Vector3 Turn(Vector3 v, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Most objects are not turned: that case stays a comparison.
static inline Vector3 Rotate(Vector3 v, float degrees) { return degrees == 0 ? v : Turn(v, degrees); }

Vector3 Entity::TransformPoint(Vector3 p) const {
    Vector3 local = Rotate(Vector3::Scale(p, localScale), localRotation) + localPosition;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Tweens move pieces in world space every frame, through their cell and the board: this runs
// several times a frame. Dividing by a scale of exactly one gives back the very same number, so an
// unscaled object skips the divisions and the answer stays the same to the bit.
Vector3 Entity::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 v = Rotate(inParent - localPosition, -localRotation);
    if (localScale.x == 1 && localScale.y == 1 && localScale.z == 1) return v;
    auto safe = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
    return {safe(v.x, localScale.x), safe(v.y, localScale.y), safe(v.z, localScale.z)};
}

Vector3 Entity::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Entity::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vector3 Entity::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale) : localScale;
}

float Entity::rotation() const { return parent_ ? parent_->rotation() + localRotation : localRotation; }

void Entity::SetParent(Entity* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Only a move that keeps the world transform needs it (a new object keeps its local one).
    Vector3 world{}, worldScale{};
    float worldRot = 0;
    if (worldPositionStays) {
        world = position();
        worldScale = lossyScale();
        worldRot = rotation();
    }
    if (parent_) RemoveChild(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        if (parent_->children_.capacity() == 0) parent_->children_.reserve(4);
        parent_->children_.push_back(this);
    }
    RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(world);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        auto safe = [](float a, float s) { return s == 0 ? a : a / s; };
        localScale = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
        localRotation = worldRot - (parent_ ? parent_->rotation() : 0.0f);
    }
    if (live_ && activeInHierarchy()) World::Get().AwakeSubtree(this);
}

Entity* Entity::FindChild(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* child : children_) {
        if (child->name != head || child->destroyed_) continue;
        if (slash == std::string::npos) return child;
        if (auto* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Entity::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Entity::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Entity::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Entity* Entity::root() {
    Entity* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void Entity::RefreshActiveInHierarchy() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) ++detail::startableChanges;
    for (Entity* child : children_) child->RefreshActiveInHierarchy();
}

void Entity::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActiveInHierarchy();
    if (active && live_ && activeInHierarchy()) World::Get().AwakeSubtree(this);
}

Component* Entity::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->object_ = this;
    if (components_.capacity() == 0) components_.reserve(4);
    components_.push_back(std::move(component));
    if (raw->hasUpdate_) {
        World::Get().updaters.push_back({raw, slot_});
        raw->updating_ = Component::Updating::Listed;
        if (raw->asksEveryFrame_) World::Get().askers.push_back({raw, slot_});
        if (raw->asksEveryFrame_ && raw->asksByClock_) World::Get().clockAskers.push_back({raw, slot_});
    }
    if (live_ && activeInHierarchy() && !raw->awoken_) {
        raw->awoken_ = true;
        World::Get().Awoke(raw);
        raw->Awake();
    }
    return raw;
}

// ---- registry ---------------------------------------------------------------------------

Entity* World::Create(const std::string& name, Entity* parent, bool live) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        detail::slotGenerations.push_back(1);
    }
    auto& slot = slots[index];
    if (!spareObjects.empty()) {
        slot.object = std::move(spareObjects.back());
        spareObjects.pop_back();
        slot.object->Reuse(name);
    } else {
        slot.object = std::make_unique<Entity>(name);
    }
    Entity* object = slot.object.get();
    object->slot_ = {index, detail::slotGenerations[index]};
    object->creation_ = nextCreation++;
    object->live_ = live;
    objects.push_back(object);
    objectSlots.push_back(object->slot_);
    if (parent) object->SetParent(parent, false);
    return object;
}

void World::MarkLive(Entity* object) {
    object->live_ = true;
    for (auto* c : object->children_) MarkLive(c);
}

void World::MakeLive(Entity* root) {
    MarkLive(root);
    if (root->activeInHierarchy()) AwakeSubtree(root);
}

void World::AwakeSubtree(Entity* object) {
    if (!object->active_ || !object->live_ || object->destroyed_) return;
    // Awake may add components or children; walk by index.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->awoken_) continue;
        c->awoken_ = true;
        Awoke(c);
        c->Awake();
    }
    for (size_t i = 0; i < object->children_.size(); ++i) AwakeSubtree(object->children_[i]);
}

void World::StartAndUpdate() {
    // Start runs before the first Update of a component that is active and enabled; components
    // that are not wait on their own list, ahead of those awoken since, and are looked at again
    // only when something was switched on or made active since the last look (until then none of
    // them can start). Start may awaken more components: they wait for next frame.
    startBatch.clear();
    if (!startWaiting.empty() && startWaitingSeenAt != detail::startableChanges) {
        startWaitingSeenAt = detail::startableChanges;
        startBatch.swap(startWaiting);
    }
    startBatch.insert(startBatch.end(), pendingStart.begin(), pendingStart.end());
    pendingStart.clear();
    for (const Entry& e : startBatch) {
        if (!detail::SlotAlive(e.object)) continue;
        Component* c = e.component;
        if (c->started_) continue;
        if (!c->enabled || !c->object_->activeInHierarchy() || c->object_->destroyed_) {
            startWaiting.push_back(e);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    startBatch.clear();

    // Components added during this pass update from the next frame on.
    const size_t count = updaters.size();
    bool sweep = false;
    for (size_t i = 0; i < count; ++i) {
        const Entry e = updaters[i];
        if (!detail::SlotAlive(e.object)) {
            sweep = true;
            continue;
        }
        Component* c = e.component;
        if (c->updating_ == Component::Updating::Listed && c->enabled && c->started_ && !c->object_->destroyed_ &&
            c->object_->activeInHierarchy())
            c->Update();
    }
    if (sweep || updatersLeaving) {
        updatersLeaving = false;
        std::erase_if(updaters, [](const Entry& e) {
            if (!detail::SlotAlive(e.object)) return true;
            if (e.component->updating_ != Component::Updating::Leaving) return false;
            e.component->updating_ = Component::Updating::No;
            return true;
        });
        std::erase_if(askers, [](const Entry& e) { return !detail::SlotAlive(e.object); });
        std::erase_if(clockAskers, [](const Entry& e) { return !detail::SlotAlive(e.object); });
    }
}

bool World::AnyNeedsEveryFrame() const {
    for (const Entry& e : askers) {
        if (!detail::SlotAlive(e.object)) continue;
        const Component* c = e.component;
        if (c->updating_ != Component::Updating::Listed) continue;
        // The component's own answer first: most say no, and asking touches nothing else.
        if (c->enabled && c->NeedsEveryFrame() && !c->object_->destroyed_ && c->object_->activeInHierarchy())
            return true;
    }
    return false;
}

double World::NeedsNoFrameUntil(const FrameAhead& frame, bool clockOnly) const {
    double until = std::numeric_limits<double>::infinity();
    for (const Entry& e : clockOnly ? clockAskers : askers) {
        if (!detail::SlotAlive(e.object)) continue;
        const Component* c = e.component;
        if (c->updating_ != Component::Updating::Listed || !c->enabled) continue;
        // The component's own answer first: most say no, and asking touches nothing else.
        if (c->NeedsFrameAt(frame)) {
            if (!c->object_->destroyed_ && c->object_->activeInHierarchy()) return -std::numeric_limits<double>::infinity();
        } else if (c->asksByClock_) {
            until = std::min(until, c->QuietUntil(frame));
        }
    }
    return until;
}

bool World::StartDue() const {
    // The same tests StartAndUpdate makes; the waiting components only if something changed since
    // they were last looked at.
    auto anyStartable = [](const std::vector<Entry>& list) {
        for (const Entry& e : list) {
            if (!detail::SlotAlive(e.object)) continue;
            const Component* c = e.component;
            if (!c->started_ && c->enabled && c->object_->activeInHierarchy() && !c->object_->destroyed_) return true;
        }
        return false;
    };
    if (anyStartable(pendingStart)) return true;
    return startWaitingSeenAt != detail::startableChanges && anyStartable(startWaiting);
}

// Listed without an Update of its own to list it, and updated by the next frame: an on-request update.
bool World::UpdatesOnRequestNow(const Component* c) {
    return !c->hasUpdate_ && c->updating_ == Component::Updating::Listed && c->enabled && c->started_ &&
           !c->object_->destroyed_ && c->object_->activeInHierarchy();
}

// Each on-request update the next frame runs, until `visit` says stop; false if it stopped.
template <class Visit>
bool World::EveryOnRequestUpdate(Visit visit) const {
    for (const Entry& e : updaters)
        if (detail::SlotAlive(e.object) && UpdatesOnRequestNow(e.component) && !visit(e.component)) return false;
    return true;
}

bool World::AnyOnRequestUpdate() const {
    return !EveryOnRequestUpdate([](Component*) { return false; });
}

bool World::OnRequestUpdatesPass(float dt) const {
    return EveryOnRequestUpdate([dt](Component* c) { return c->PassesFrame(dt); });
}

void World::PassOnRequestUpdates(float dt) {
    EveryOnRequestUpdate([dt](Component* c) { c->PassFrame(dt); return true; });
}

void World::ShowPassedOnRequestUpdates() {
    EveryOnRequestUpdate([](Component* c) { c->ShowPassed(); return true; });
}

void World::DestroyNow(Entity* object) {
    // Children first, so a component's OnDestroy still finds its parent.
    while (!object->children_.empty()) DestroyNow(object->children_.back());
    object->destroyed_ = true;
    for (auto& c : object->components_)
        if (c->awoken_) c->OnDestroy();
    Routines::EndOwnedBy(object);
    if (object->parent_) {
        RemoveChild(object->parent_->children_, object);
        object->parent_ = nullptr;
    }
    auto& slot = slots[object->slot_.index];
    uint32_t& generation = detail::slotGenerations[object->slot_.index];
    if (++generation == 0) generation = 1;
    freeSlots.push_back(object->slot_.index);
    // The components go now, as they always did; the emptied shell stays a tombstone in `objects`
    // until CompactObjects, so Find and the creation-order list never see freed memory.
    object->components_.clear();
    ++tombstones;
    graveyard.push_back(std::move(slot.object));
}

void World::CompactObjects() {
    if (tombstones == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!detail::SlotAlive(objectSlots[i])) continue;
        objects[kept] = objects[i];
        objectSlots[kept] = objectSlots[i];
        ++kept;
    }
    objects.resize(kept);
    objectSlots.resize(kept);
    tombstones = 0;
    // The shells wait for reuse; there are never more of them than objects that were alive at once.
    for (auto& shell : graveyard) spareObjects.push_back(std::move(shell));
    graveyard.clear();
}

void World::FlushDestroys() {
    // OnDestroy may ask for more destroys; drain until none are left.
    while (!pendingDestroy.empty()) {
        destroyBatch.assign(pendingDestroy.begin(), pendingDestroy.end());
        pendingDestroy.clear();
        for (auto& h : destroyBatch)
            if (Entity* o = h.get()) DestroyNow(o);
    }
    destroyBatch.clear();
    // Compacting costs a pass over every object, so it waits until an eighth are tombstones (or
    // someone asks for AllObjects): each destroy then pays a few steps of it, whatever the count.
    if (tombstones * 8 > objects.size()) CompactObjects();
}

void World::DestroySceneObjects() {
    FlushDestroys();
    std::vector<Handle<Entity>> roots;
    for (auto* o : objects)
        if (!o->parent_ && !o->persistent_) roots.emplace_back(o);
    for (auto& h : roots)
        if (Entity* o = h.get()) DestroyNow(o);
    CompactObjects();
}

void World::Clear() {
    pendingDestroy.clear();
    pendingStart.clear();
    startWaiting.clear();
    CompactObjects();
    std::vector<Handle<Entity>> roots;
    for (auto* o : objects)
        if (!o->parent_) roots.emplace_back(o);
    for (auto& h : roots)
        if (Entity* o = h.get()) DestroyNow(o);
    CompactObjects();
}

void World::BroadcastPause(bool paused) {
    CompactObjects();
    std::vector<Handle<Component>> all;
    for (auto* o : objects)
        for (auto& c : o->components_) all.emplace_back(c.get());
    for (auto& h : all)
        if (Component* c = h.get()) c->OnApplicationPause(paused);
}

void World::BroadcastQuit() {
    CompactObjects();
    std::vector<Handle<Component>> all;
    for (auto* o : objects)
        for (auto& c : o->components_) all.emplace_back(c.get());
    for (auto& h : all)
        if (Component* c = h.get()) c->OnApplicationQuit();
}

// ---- free functions ---------------------------------------------------------------------

Entity* CreateObject(const std::string& name, Entity* parent) {
    return World::Get().Create(name, parent, true);
}

void Destroy(Entity* object) {
    if (!object || object->destroyed()) return;
    World::Get().pendingDestroy.push_back(object);
}

void KeepAcrossScenes(Entity* object) {
    if (!object) return;
    object->root()->persistent_ = true;
}

Entity* Find(const std::string& name) {
    // Tombstones are skipped by the destroyed test, in creation order as ever.
    for (auto* o : World::Get().objects)
        if (!o->destroyed() && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

Entity* FindPath(const std::string& path) {
    const size_t slash = path.find('/');
    Entity* root = Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->FindChild(path.substr(slash + 1));
}

const std::vector<Entity*>& AllObjects() {
    World& world = World::Get();
    world.CompactObjects();
    return world.objects;
}

}  // namespace engine
