#pragma once
// The object registry behind Object.h. Engine-internal: game code never includes this.
#include <vector>

#include "engine/Object.h"

namespace engine {

struct World {
    static World& Get();

    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots{1};  // slot 0 stays empty: the null handle
    std::vector<uint32_t> freeSlots;
    std::vector<GameObject*> objects;  // live objects in creation order
    std::vector<GameObject*> pendingDestroy;
    uint64_t nextCreation = 1;

    GameObject* Create(const std::string& name, GameObject* parent, bool live);
    // Lets Awake run on the subtree (after a template is fully assembled).
    void MakeLive(GameObject* root);
    void AwakeSubtree(GameObject* object);
    void StartAndUpdate();
    void FlushDestroys();
    // Destroys every object that does not survive scene loads, at once.
    void DestroySceneObjects();
    // Destroys everything (end of the program, or between tests).
    void Clear();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

private:
    void DestroyNow(GameObject* object);
};

}  // namespace engine
