// The behaviour half of a screen: a plain object made by its view (UIBase::CreateLogic), which
// subscribes to the view's events and does the work. The framework calls its hooks; the engine never
// does. A game logic keeps a Ref to its view, set by the view's CreateLogic.
//
// When a logic goes away it drops the subscriptions tagged with it and tells the event bus it is
// gone, so no callback bound to it runs later. It does not close or destroy its view. Its tasks (its
// member coroutines, and static ones that take it as their first parameter) belong to the view that
// made it: none runs on once that view is destroyed.
#pragma once
#include "engine/core/Object.h"

class BaseLogic {
public:
    BaseLogic() = default;
    BaseLogic(const BaseLogic&) = delete;
    BaseLogic& operator=(const BaseLogic&) = delete;
    virtual ~BaseLogic();

    virtual void OnBeforeStart() = 0;
    virtual void OnEnter() = 0;
    // A popup's open animation has completed.
    virtual void OnOpenAnim() {}
    // A popup's close animation has completed, before the view is destroyed or hidden.
    virtual void OnCloseAnim() {}
    virtual void OnRefresh() = 0;
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once per frame while the view is active.
    virtual void Update() {}
    // The back key reached this view.
    virtual void OnDeviceBack() {}
    virtual void OnExit() = 0;
    // Removes every event subscription tagged with this logic as owner.
    virtual void OnDestroy();

    // The view that made this logic (set by the view), which owns the logic's tasks.
    const engine::Object* TaskOwner() const { return _taskOwner.Get(); }
    void SetTaskOwner(const engine::Object* view) { _taskOwner = const_cast<engine::Object*>(view); }

private:
    engine::Ref<engine::Object> _taskOwner;
};
