/*
 * Registers the component's one loadable field and keeps its click hooks, with a mutex around each
 * access to the list.
 */
#include "game/level/InteractionItem.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace Map {

// The names stand in the order of the enum values, None = 0 to Coin = 6, and must stay aligned
// with them.
VT_REGISTER_COMPONENT(InteractionItem, [](engine::FieldReader& r, InteractionItem& c) {
    r.ReadEnum("interactionEffect", c.interactionEffect,
               {"None", "Find", "Animation", "Match", "Challenge", "Events", "Coin"});
})

void InteractionItem::AddClickedAction(const Action& action) {
    if (!action) return;
    std::lock_guard lock(_hooksLock);
    onClickedAction.push_back(action);
}

void InteractionItem::RemoveClickedAction(const Action& action) {
    std::lock_guard lock(_hooksLock);
    // Removes the first equal hook only, so one added twice needs two removals.
    auto it = std::find(onClickedAction.begin(), onClickedAction.end(), action);
    if (it != onClickedAction.end()) onClickedAction.erase(it);
}

void InteractionItem::OnClicked() {
    std::vector<Action> hooks;
    {
        std::lock_guard lock(_hooksLock);
        // Taking the list out and releasing the lock before the calls lets a hook add or remove
        // hooks without deadlocking; one added meanwhile waits for the next click.
        hooks.swap(onClickedAction);
    }
    for (auto& h : hooks)
        engine::Engine::Guard("InteractionItem.OnClicked", [&] { h(); });
}

size_t InteractionItem::ClickedActionCount() const {
    std::lock_guard lock(_hooksLock);
    return onClickedAction.size();
}

} // namespace Map
