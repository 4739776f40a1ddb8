#pragma once
// Forwarders from a client's event to the facade's event of the same name. The forwarder holds the
// facade's events weakly: a client that outlives its facade raises into nothing.
#include <memory>

#include "bridge/api/Event.h"

namespace Korvane::Api {

template <class Events, class Args>
void Forward(Event<Args>& from, const std::shared_ptr<Events>& owner, Event<Args> Events::*to, const void* sender) {
    std::weak_ptr<Events> weak = owner;
    from.Subscribe([weak, to, sender](const void*, const Args& args) {
        if (auto target = weak.lock()) ((*target).*to).Raise(sender, args);
    });
}

}  // namespace Korvane::Api
