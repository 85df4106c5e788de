// The game's per-frame update hub: actions called every frame in registration order (the level
// timer, the hint circle), an optional once-per-second list, and delayed callbacks. It ticks right
// after the framework host and the SDK facade. An action that throws is logged and dropped.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "framework/core/MonoSingleton.h"
#include "game/data/DelayedCallRunner.h"
#include "game/data/ExtensionUtil.h"

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class CoroutineUtil : public MonoSingleton<CoroutineUtil> {
    VT_COMPONENT(CoroutineUtil)
public:
    using Action = engine::Delegate<void()>;

    CoroutineUtil();

    // Registering an equal action twice keeps one; removing an absent one changes nothing.
    void AddUpdateFunction(const Action& action);
    void RemoveUpdateFunction(const Action& action);
    void AddPerSecondUpdateFunction(const Action& action);
    void RemovePerSecondUpdateFunction(const Action& action);

    DelayedHandle StartDelayed(float seconds, std::function<void()> action);
    DelayedHandle StartDelayed(int frames, std::function<void()> action);
    void Stop(const DelayedHandle& handle);
    // Starts a routine on the hub. Stop ends it at its next wait; the hub's destruction ends every one.
    // A routine that ends with an error has it logged.
    RoutineHandle Begin(Routine routine);
    void Stop(const RoutineHandle& handle);
    size_t RoutineCount() const { return _routines.size(); }

    size_t UpdateFunctionCount() const { return updateFunction.size(); }
    size_t PerSecondFunctionCount() const { return perSecondUpdateFunction.size(); }

    void Update() override;

private:
    void PerSecondUpdate();
    static void RunPass(std::vector<Action>& list, int& i, int& count);

    std::vector<Action> updateFunction;
    std::vector<Action> perSecondUpdateFunction;
    int i = 0;
    int updateFunctionCount = 0;
    int perSecondI = 0;
    int perSecondUpdateFunctionCount = 0;
    float time = 0;

    struct Running {
        uint64_t id;
        engine::CancellationTokenSource source;
        engine::Task<void> task;
    };
    // A copy of the hub (an instantiated clone) starts without routines.
    struct RoutineList : std::vector<Running> {
        RoutineList() = default;
        RoutineList(const RoutineList&) : std::vector<Running>() {}
        RoutineList& operator=(const RoutineList&) { return *this; }
    };
    RoutineList _routines;
    uint64_t _nextRoutine = 1;
};
