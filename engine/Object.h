#pragma once
// Scene objects, components and weak handles.
//
// Every object lives in one slot of the object registry. A Handle<T> holds the slot index and the
// slot's generation; once the object is destroyed the generation moves on and every handle to it,
// or to one of its components, reads as empty. Anything kept across a frame is a handle; raw
// pointers live only inside one call.
//
// Destroy() is deferred: the object is marked and taken apart at the end of the frame (after the
// end-of-frame routines), so code running in the same frame may still read it.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "engine/Pool.h"

namespace engine {

using Json = nlohmann::json;

class Entity;
class Routine;
struct RoutineRef;

namespace detail {
// Moves on whenever something may let a waiting component start: an object turning active in the
// hierarchy, or a component being switched on. Until it moves, the components waiting to start stay
// unstartable and the frame need not look at them again.
inline uint64_t startableChanges = 0;
}  // namespace detail

// A component's on/off switch. Reads and writes as a bool; switching on is heard by the frame,
// which then looks again at the components waiting to start.
class EnabledSwitch {
public:
    EnabledSwitch(bool on = true) : on_(on) {}
    EnabledSwitch& operator=(bool on) {
        if (on && !on_) ++detail::startableChanges;
        on_ = on;
        return *this;
    }
    operator bool() const { return on_; }

private:
    bool on_;
};

// A frame a headless run is about to run, or to pass over if nothing would happen in it: the game
// time it starts at and its number (Time::timeAsDouble and Time::frameCount inside it).
struct FrameAhead {
    double time = 0;
    uint64_t number = 0;
};

class Component {
public:
    ENGINE_POOLED_NEW
    virtual ~Component() = default;
    Component() = default;
    Component& operator=(const Component&) = delete;

    Entity* entity() const { return object_; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Values written in a template or scene file ("fields"); called before Awake. A template's
    // component is read once and each instance gets a copy of it, unless its class declares
    // `static constexpr bool kDeserializeEachInstance = true;` (its reading depends on something that
    // can change between instances) or cannot be copied. A copy constructor may instead redo the
    // part that can change (a text's translation into the language of the moment).
    virtual void Deserialize(const Json& /*fields*/) {}
    // A named operation that scene data can bind to (a button's "onClick"); true when handled.
    virtual bool InvokeAction(const std::string& /*action*/) { return false; }

    EnabledSwitch enabled = true;
    bool IsActiveAndEnabled() const;
    // Whether this component's Update must see every frame. A headless run jumps the clock to the
    // next routine or tween event only while no active component with an Update says yes. Time-based
    // animation (which reads Time::frameSeconds and copes with a long frame) answers no.
    virtual bool NeedsEveryFrame() const { return true; }
    // Whether this component's Update would do anything in the frame ahead. A headless run passes
    // over frames in which no component, routine, tween or input has anything to do, so an Update
    // that acts on the clock (a timeout, a frame number) or that adds up frame times says so here;
    // one that reacts only to what other frames change answers no. By default: NeedsEveryFrame.
    virtual bool NeedsFrameAt(const FrameAhead& /*frame*/) const { return NeedsEveryFrame(); }
    // Asked of a component with a NeedsFrameAt of its own that said no about `frame`: a game time
    // before which no later frame gets a yes while nothing but the clock moves. It is asked again
    // from then on. By default `frame.time`: it is asked again about the very next frame.
    virtual double QuietUntil(const FrameAhead& frame) const { return frame.time; }
    // An on-request update that only animates looks over time may let a headless run pass over its
    // frames too: PassesFrame says whether a frame of dt would only move it on (nothing in it
    // ends); PassFrame moves it on as that frame's Update would, without showing it; ShowPassed
    // puts its look where the last frame passed left it. By default it runs every frame it updates.
    virtual bool PassesFrame(float /*dt*/) const { return false; }
    virtual void PassFrame(float /*dt*/) {}
    virtual void ShowPassed() {}
    bool hasUpdate() const { return hasUpdate_; }

protected:
    // For components whose Update only works now and then (an effect while it plays): such a class
    // declares `static constexpr bool kUpdatesOnRequest = true;`, starts on no update list, joins
    // the frame's updates with RequestUpdates() and leaves them with StopUpdates(). Such an Update
    // is time-based animation: it never keeps a window waking every frame (NeedsEveryFrame is not
    // asked), and a headless run passes over its frames only where PassesFrame lets it.
    void RequestUpdates();
    void StopUpdates();

    // A copy is a new, unattached component with the same settings: no object, not awoken, not
    // started, on no update list. Only templates copy components (see ComponentRegistry).
    Component(const Component& other)
        : enabled(other.enabled),
          hasUpdate_(other.hasUpdate_),
          asksEveryFrame_(other.asksEveryFrame_),
          asksByClock_(other.asksByClock_),
          startMatters_(other.startMatters_),
          typeKey_(other.typeKey_) {}

public:

    // Routines owned by this component's object (see Routine.h).
    RoutineRef StartRoutine(Routine routine, const std::string& name = "");
    void StopRoutine(const std::string& name);
    void StopAllRoutines();

private:
    friend class Entity;
    friend struct World;
    Entity* object_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool hasUpdate_ = true;
    bool asksEveryFrame_ = true;  // NeedsEveryFrame may say yes (false for on-request updates)
    bool asksByClock_ = false;    // has a NeedsFrameAt of its own: its answer may change with the frame
    // Has a Start or an Update of its own. One with neither (a picture, a collider, a piece's
    // bookkeeping) has no Start to run and no first Update to wait for it: it never waits to start,
    // and the frame after it awoke need not run for it.
    bool startMatters_ = true;
    enum class Updating : uint8_t { No, Listed, Leaving } updating_ = Updating::No;

    const void* typeKey_ = nullptr;

public:
    // Records the component's class and whether it overrides Update (used by AddComponent and the
    // component registry).
    template <class T>
    static void MarkUpdate(Component* c) {
        c->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        c->startMatters_ = c->hasUpdate_ || !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
        c->asksByClock_ = !std::is_same_v<decltype(&T::NeedsFrameAt), bool (Component::*)(const FrameAhead&) const>;
        if constexpr (requires { T::kUpdatesOnRequest; }) {
            c->hasUpdate_ = false;
            c->asksEveryFrame_ = false;
            c->startMatters_ = true;
        }
        c->typeKey_ = TypeKey<T>();
    }
    // One address per component class, to tell classes apart without run-time type lookups.
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    // Whether this component is a T or derives from one. The answer is remembered per class in a
    // small table indexed by a hash of the class key (GetComponent asks this of every component it
    // passes, so a list walk here is paid over and over); a clash just asks dynamic_cast again.
    template <class T>
    bool IsKindOf() const {
        if (typeKey_ == TypeKey<T>()) return true;
        // The key is the component's own class: of a class nothing derives from, that is the answer.
        if constexpr (std::is_final_v<T>)
            if (typeKey_) return false;
        if (!typeKey_) return dynamic_cast<const T*>(this) != nullptr;
        struct Known {
            const void* key;
            bool kind;
        };
        static Known known[64] = {};
        const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(typeKey_));
        Known& slot = known[(bits * 0x9E3779B97F4A7C15ull) >> 58];
        if (slot.key == typeKey_) return slot.kind;
        const bool kind = dynamic_cast<const T*>(this) != nullptr;
        slot = {typeKey_, kind};
        return kind;
    }
};

struct SlotRef {
    uint32_t index = 0;
    uint32_t generation = 0;
};

namespace detail {
// The current generation of every object slot; the object registry moves a slot's generation on
// when its object is freed, never to 0. Slot 0 is the null handle's: its generation is one no
// handle holds (a null or unattached handle's is 0), so it never reads as alive. The list only
// grows, and every index a handle holds came from a slot that exists: asking whether a handle is
// alive, which every handle read does, is one comparison.
inline std::vector<uint32_t> slotGenerations{~0u};
inline bool SlotAlive(SlotRef ref) { return slotGenerations[ref.index] == ref.generation; }
// Defined inline below Entity: every handle made asks one of these.
inline SlotRef SlotOf(const Entity* object);
inline SlotRef SlotOf(const Component* component);
}  // namespace detail

// Weak handle to an object or to a component; empty once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) slot_ = detail::SlotOf(target);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ && detail::SlotAlive(slot_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { ptr_ = nullptr; slot_ = {}; }

private:
    T* ptr_ = nullptr;
    SlotRef slot_{};
};

class Entity {
public:
    explicit Entity(std::string name = "Entity");
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    std::string name;

    // Transform. Position is local to the parent; scale and z rotation (degrees) too.
    Vector3 localPosition{};
    Vector3 localScale{1, 1, 1};
    float localRotation = 0;

    Vector3 position() const;              // world position
    void SetPosition(Vector3 world);       // keeps the local position consistent with the parent
    Vector3 lossyScale() const;
    float rotation() const;                // world z rotation
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    void SetParent(Entity* parent, bool worldPositionStays = true);
    // Child by name, or by a path of names separated by '/'.
    Entity* FindChild(const std::string& path) const;
    Entity* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    bool activeSelf() const { return active_; }
    // Active itself and under active parents (kept up to date by SetActive and SetParent).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool destroyed() const { return destroyed_; }
    bool survivesSceneLoad() const { return persistent_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Component::MarkUpdate<T>(raw);
        Attach(std::move(owned));
        return raw;
    }
    // Adds an already-built component (used by templates); Awake runs when the object is live.
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsKindOf<T>()) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Entity* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (c->IsKindOf<T>()) out.push_back(static_cast<T*>(c.get()));
        for (auto* child : children_) child->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    SlotRef slot() const { return slot_; }
    uint64_t creationIndex() const { return creation_; }

private:
    friend struct World;
    friend void KeepAcrossScenes(Entity* object);
    void RefreshActiveInHierarchy();
    // A destroyed, emptied shell becomes a fresh object again; its lists and name keep their
    // storage. Every field below is set back here.
    void Reuse(const std::string& newName);
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool live_ = false;  // Awake may run (false while a template is being assembled)
    SlotRef slot_{};
    uint64_t creation_ = 0;
};

namespace detail {
inline SlotRef SlotOf(const Entity* object) { return object->slot(); }
inline SlotRef SlotOf(const Component* component) {
    return component->entity() ? component->entity()->slot() : SlotRef{};
}
}  // namespace detail

// Object lifetime and lookup.
Entity* CreateObject(const std::string& name, Entity* parent = nullptr);
// Marks the object (and its children) for destruction at the end of this frame.
void Destroy(Entity* object);
// Keeps the object (a root object) alive across scene loads.
void KeepAcrossScenes(Entity* object);
// First active object with that name, searched in creation order (roots and children alike).
Entity* Find(const std::string& name);
// "Root/Child/Path": the first name found as Find does, the rest below it (Entity::FindChild).
Entity* FindPath(const std::string& path);
// Every live object in creation order (for render lists, hit tests and diagnostics).
const std::vector<Entity*>& AllObjects();

}  // namespace engine
