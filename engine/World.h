#pragma once
// The object registry behind Object.h. Engine-internal: game code never includes this.
#include <vector>

#include "engine/Object.h"

namespace engine {

struct World {
    static World& Get() {
        static World world;
        return world;
    }

    struct Slot {
        std::unique_ptr<Entity> object;  // its generation is in detail::slotGenerations
    };
    std::vector<Slot> slots{1};  // slot 0 stays empty: the null handle
    std::vector<uint32_t> freeSlots;
    // Objects in creation order. A destroyed object stays in place, as a tombstone, until the list
    // is compacted (once tombstones are an eighth of it, or when someone asks for AllObjects), so a
    // destroy does not shift the list; objectSlots says, without touching the object, which entries
    // are tombstones. The tombstones' shells (components already gone) wait in graveyard.
    std::vector<Entity*> objects;
    std::vector<SlotRef> objectSlots;
    size_t tombstones = 0;
    std::vector<std::unique_ptr<Entity>> graveyard;
    std::vector<std::unique_ptr<Entity>> spareObjects;  // emptied shells, ready for Create
    void CompactObjects();
    std::vector<Entity*> pendingDestroy;
    std::vector<Handle<Entity>> destroyBatch;
    uint64_t nextCreation = 1;

    // Components that override Update, in the order they were added, and components awake but not
    // yet started: the frame walks these short lists rather than every object. Entries whose object
    // is gone are skipped and swept out.
    struct Entry {
        Component* component;
        SlotRef object;
    };
    std::vector<Entry> updaters;
    bool updatersLeaving = false;  // some listed component asked to leave the updates
    // The listed components whose NeedsEveryFrame may say yes (on-request updates never do), so
    // asking costs what those few cost.
    std::vector<Entry> askers;
    std::vector<Entry> clockAskers;  // of those, the ones with a NeedsFrameAt of their own
    std::vector<Entry> pendingStart;
    // Awoken components that could not start yet (switched off, or under an inactive object), in the
    // order they awoke. They are looked at again only once detail::startableChanges has moved.
    std::vector<Entry> startWaiting;
    uint64_t startWaitingSeenAt = 0;
    std::vector<Entry> startBatch;  // kept between frames for its capacity
    void Awoke(Component* c) {
        if (c->startMatters_) pendingStart.push_back({c, c->entity()->slot()});
        else c->started_ = true;  // nothing to run: it counts as started from the first
    }

    Entity* Create(const std::string& name, Entity* parent, bool live);
    // Lets Awake run on the subtree (after a template is fully assembled).
    void MakeLive(Entity* root);
    void AwakeSubtree(Entity* object);
    void StartAndUpdate();
    // True while an active component's Update needs every frame (a window then waits at most one
    // display frame).
    bool AnyNeedsEveryFrame() const;
    // -infinity when an active component's Update would act in the frame ahead (NeedsFrameAt);
    // else a game time before which, the world standing still, none would: the earliest QuietUntil
    // of those whose answer may change with the frame (+infinity if none). With `clockOnly`, only
    // those are asked (the others were asked about an earlier frame of the same still world).
    double NeedsNoFrameUntil(const FrameAhead& frame, bool clockOnly = false) const;
    // True when the next frame starts a component.
    bool StartDue() const;
    // The on-request updates the next frame runs (effects, animations that play): whether each
    // would only move on in a frame of dt (PassesFrame); moving them all on; showing where they are.
    bool AnyOnRequestUpdate() const;
    bool OnRequestUpdatesPass(float dt) const;
    void PassOnRequestUpdates(float dt);
    void ShowPassedOnRequestUpdates();
    void FlushDestroys();
    // Destroys every object that does not survive scene loads, at once.
    void DestroySceneObjects();
    // Destroys everything (end of the program, or between tests).
    void Clear();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

private:
    void DestroyNow(Entity* object);
    static bool UpdatesOnRequestNow(const Component* c);
    template <class Visit>
    bool EveryOnRequestUpdate(Visit visit) const;
    static void MarkLive(Entity* object);
};

}  // namespace engine
