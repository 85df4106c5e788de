// A widget's event (a button's click, a slider's new value): listeners added and removed by the same
// delegate, called in the order they were added. Invoking works on a snapshot, so a listener may add or
// remove listeners (itself included) while it runs; a listener whose target object is gone is skipped.
#pragma once
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"

namespace engine {

template <class... A> class UIEvent {
public:
    using Listener = Delegate<void(A...)>;

    void AddListener(Listener l) {
        if (l) _listeners.push_back(std::move(l));
    }
    void RemoveListener(const Listener& l) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (*it == l) {
                _listeners.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }

    // Each listener runs guarded: one that throws is logged and the others still run.
    void Invoke(A... args) const {
        auto snapshot = _listeners;
        for (const auto& l : snapshot) {
            if (!l.IsAlive()) continue;
            Engine::Guard("UI event", [&] { l.Invoke(args...); });
        }
    }

private:
    std::vector<Listener> _listeners;
};

} // namespace engine
