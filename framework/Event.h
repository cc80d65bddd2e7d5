#pragma once

#include <cstddef>
#include <utility>

#include "engine/core/Signal.h"

namespace Quorvel {

// An ordered list of callbacks, in the framework's words over the engine's
// Signal listener list. Raise calls them in subscription order and iterates
// the list as it was when the raise began: callbacks subscribed or
// unsubscribed meanwhile count from the next raise. A callback that throws
// stops the raise and the error reaches the raiser. Raising with no
// subscribers does nothing. Main thread only.
template <class... Args>
class Event {
public:
    using Callback = typename Velmor::Signal<Args...>::Listener;
    using SubscriptionId = typename Velmor::Signal<Args...>::ListenerId;

    SubscriptionId Subscribe(Callback callback) {
        return _callbacks.AddListener(std::move(callback));
    }
    void Unsubscribe(SubscriptionId id) { _callbacks.RemoveListener(id); }
    void Clear() { _callbacks.RemoveAllListeners(); }
    std::size_t SubscriberCount() const { return _callbacks.ListenerCount(); }

    void Raise(Args... args) const { _callbacks.Dispatch(args...); }

private:
    Velmor::Signal<Args...> _callbacks;
};

}  // namespace Quorvel
