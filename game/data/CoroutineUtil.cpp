/*
 * Runs everything from Update, which first drops finished routines and then calls the every-frame
 * list. The once-per-second list hangs off that one: PerSecondUpdate is itself registered as an
 * every-frame action, and only while it has something to call. RunPass walks both lists and allows
 * actions to change them meanwhile.
 */
#include "game/data/CoroutineUtil.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/data/ExtensionUtil.h"

CoroutineUtil::CoroutineUtil() {
    SetExecutionOrder(engine::ExecutionOrders::UpdateHub);
}

void CoroutineUtil::AddUpdateFunction(const Action& action) {
    if (!action) return;
    if (std::find(updateFunction.begin(), updateFunction.end(), action) == updateFunction.end())
        updateFunction.push_back(action);
    updateFunctionCount = static_cast<int>(updateFunction.size());
}

void CoroutineUtil::RemoveUpdateFunction(const Action& action) {
    auto it = std::find(updateFunction.begin(), updateFunction.end(), action);
    if (it != updateFunction.end()) updateFunction.erase(it);
    updateFunctionCount = static_cast<int>(updateFunction.size());
}

void CoroutineUtil::AddPerSecondUpdateFunction(const Action& action) {
    if (!action) return;
    // Must come before the insertion below, because an empty list is what marks the first
    // subscriber.
    if (perSecondUpdateFunction.empty()) AddUpdateFunction(Action(this, &CoroutineUtil::PerSecondUpdate));
    if (std::find(perSecondUpdateFunction.begin(), perSecondUpdateFunction.end(), action) ==
        perSecondUpdateFunction.end())
        perSecondUpdateFunction.push_back(action);
    perSecondUpdateFunctionCount = static_cast<int>(perSecondUpdateFunction.size());
}

void CoroutineUtil::RemovePerSecondUpdateFunction(const Action& action) {
    auto it = std::find(perSecondUpdateFunction.begin(), perSecondUpdateFunction.end(), action);
    if (it != perSecondUpdateFunction.end()) perSecondUpdateFunction.erase(it);
    if (perSecondUpdateFunction.empty()) RemoveUpdateFunction(Action(this, &CoroutineUtil::PerSecondUpdate));
    perSecondUpdateFunctionCount = static_cast<int>(perSecondUpdateFunction.size());
}

DelayedHandle CoroutineUtil::StartDelayed(float seconds, std::function<void()> action) {
    return ExtensionUtil::StartDelayed(this, seconds, std::move(action));
}

DelayedHandle CoroutineUtil::StartDelayed(int frames, std::function<void()> action) {
    return ExtensionUtil::StartDelayed(this, frames, std::move(action));
}

void CoroutineUtil::Stop(const DelayedHandle& handle) {
    ExtensionUtil::StopDelayed(handle);
}

RoutineHandle CoroutineUtil::Begin(Routine routine) {
    if (!routine) return {};
    Running r{_nextRoutine++, engine::CancellationTokenSource::ForOwner(this), {}};
    r.task = routine(r.source.Token());
    RoutineHandle handle{r.id};
    // A routine that finishes without waiting is never stored; its handle is still non-zero, but
    // stopping it finds nothing.
    if (r.task.IsCompleted())
        r.task.Forget();
    else
        _routines.push_back(std::move(r));
    return handle;
}

// Only requests cancellation; the entry stays in the list until Update sees its task completed.
// Ids start at 1, so a default handle matches none.
void CoroutineUtil::Stop(const RoutineHandle& handle) {
    for (auto& r : _routines)
        if (r.id == handle.id) r.source.Cancel();
}

// Actions added during a pass are reached in it; removing one shifts the later ones down while the
// index still advances, so the action after a removed one waits for the next frame.
void CoroutineUtil::RunPass(std::vector<Action>& list, int& index, int& count) {
    count = static_cast<int>(list.size());
    for (index = 0; index < count; ++index) {
        // Copied because the action may add or remove entries, which can move or destroy the
        // list's own element during the call.
        Action action = list[index];
        try {
            action.Invoke();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("CoroutineUtil: ") + e.what());
            // Searched by value, not by index: the action may have shifted or removed itself
            // before throwing.
            auto it = std::find(list.begin(), list.end(), action);
            if (it != list.end()) list.erase(it);
        } catch (...) {
            engine::Debug::LogError("CoroutineUtil: unknown exception");
            auto it = std::find(list.begin(), list.end(), action);
            if (it != list.end()) list.erase(it);
        }
        // With A, B, C, if A removes itself, count becomes 2 and the index moves to 1, so C runs
        // next and B is passed over.
        count = static_cast<int>(list.size());
    }
}

void CoroutineUtil::Update() {
    std::erase_if(_routines, [](Running& r) {
        if (!r.task.IsCompleted()) return false;
        r.task.Forget();
        return true;
    });
    RunPass(updateFunction, i, updateFunctionCount);
}

void CoroutineUtil::PerSecondUpdate() {
    time += engine::Time::deltaTime;
    if (time < 1.f) return;
    // This pass runs nested inside the every-frame pass, hence its own index and count.
    RunPass(perSecondUpdateFunction, perSecondI, perSecondUpdateFunctionCount);
    // Subtracting keeps the remainder: a 2.5 s frame runs the list once and leaves 1.5, so the
    // next frame runs it again.
    time -= 1.f;
}
