// The marker of one findable object in a level scene: the object's name is its treasure id, a
// collider on the same object makes it tappable. It carries one-shot click hooks (the hint circle
// closes through one when its instance is found). It does not decide what a tap means.
#pragma once
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace Map {

enum class InteractionEffect {
    None = 0,
    Find = 1,
    Animation = 2,
    Match = 3,
    Challenge = 4,
    Events = 5,
    Coin = 6
};

class InteractionItem : public engine::Component {
    VT_COMPONENT(InteractionItem)
public:
    using Action = engine::Delegate<void()>;

    InteractionItem() = default;
    InteractionItem(const InteractionItem& o) : Component(o), interactionEffect(o.interactionEffect) {}

    InteractionEffect interactionEffect = InteractionEffect::Find;
    InteractionEffect GetInteractionEffect() const { return interactionEffect; }
    void SetInteractionEffect(InteractionEffect e) { interactionEffect = e; }

    // Hooks may be added and removed from any thread; equal delegates remove each other.
    void AddClickedAction(const Action& action);
    void RemoveClickedAction(const Action& action);
    void SetClickedAction(const Action& action) { AddClickedAction(action); }
    // Runs every hook once, in the order added, then forgets them all.
    void OnClicked();
    size_t ClickedActionCount() const;

private:
    mutable std::mutex _hooksLock;
    std::vector<Action> onClickedAction;
};

} // namespace Map
