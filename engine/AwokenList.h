#pragma once
// The awake components of one kind, for the queries that would otherwise walk every object to find
// them (hit tests on a touch). Held as weak handles; the dead are swept out when asked.
#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace engine {

template <class T>
class AwokenList {
public:
    void Add(T* component) {
        list_.emplace_back(component);
        if (list_.size() > 2 * swept_ + 64) Sweep();
    }

    // The live ones an in-order walk over every object would find with GetComponent<T>, in that
    // order (their objects' creation order). Valid until the next call.
    const std::vector<T*>& InCreationOrder() {
        Sweep();
        found_.clear();
        for (const Handle<T>& h : list_)
            if (T* c = h.get(); c && !c->entity()->destroyed() && c->entity()->template GetComponent<T>() == c)
                found_.push_back(c);
        auto created = [](const T* a, const T* b) {
            return a->entity()->creationIndex() < b->entity()->creationIndex();
        };
        // Components mostly awake in the order their objects were made: usually nothing to sort.
        if (!std::is_sorted(found_.begin(), found_.end(), created)) std::sort(found_.begin(), found_.end(), created);
        return found_;
    }

private:
    void Sweep() {
        std::erase_if(list_, [](const Handle<T>& h) { return !h.get(); });
        swept_ = list_.size();
    }

    std::vector<Handle<T>> list_;
    size_t swept_ = 0;
    std::vector<T*> found_;
};

}  // namespace engine
