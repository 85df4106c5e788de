// Sends a pointer event to an object: to every enabled component on it that implements the handler
// interface, or up the hierarchy to the first object that has one. Each call is guarded, so a handler
// that throws is logged and the rest of the frame goes on.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

class ExecuteEvents {
public:
    template <class H> static bool CanHandle(const GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && Enabled(c.get())) return true;
        return false;
    }
    // The object itself or its nearest ancestor that takes H, or null.
    template <class H> static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    template <class H, class F> static bool Execute(GameObject* go, F&& f) {
        if (!go || !go->activeInHierarchy()) return false;
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && Enabled(c.get())) targets.emplace_back(c.get());
        for (auto& r : targets) {
            Component* c = r.Get();
            if (!c || !Enabled(c)) continue;
            H* h = dynamic_cast<H*>(c);
            Engine::Guard("UI event", [&] { f(*h); });
        }
        return !targets.empty();
    }
    template <class H, class F> static GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, f);
        return target;
    }

private:
    static bool Enabled(Component* c) {
        auto* b = dynamic_cast<Behaviour*>(c);
        return !b || b->isActiveAndEnabled();
    }
};

} // namespace engine
