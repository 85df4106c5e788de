// The main loop. One frame, in this order:
//   1. PollEvents   platform events and input (the input layer registers here)
//   2. Completions  engine completions: the main-thread queue, web requests, file and bundle work
//   3. Update       pending Start calls, then every active Behaviour::Update in execution order
//   4. Tasks        task continuations due this frame (delays, next frame, wait-until)
//   5. Tweens
//   6. LateUpdate   every active Behaviour::LateUpdate, same order, then the Start calls of whatever
//                   became active during the frame, so nothing is drawn before its Start
//   7. Render
//   8. EndOfFrame   delayed and end-of-frame destruction
// Behaviour order: ExecutionOrder ascending, then creation order. The values in use:
//   App (framework host) -1000, the SDK facade -900, the game's update hub -800, the level camera -700,
//   everything else 0.
// Every callback is guarded: an exception is logged with its message and the frame goes on.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

namespace ExecutionOrders {
constexpr int App = -1000;
constexpr int SdkFacade = -900;
constexpr int UpdateHub = -800;
constexpr int LevelCamera = -700;
} // namespace ExecutionOrders

enum class FramePhase { PollEvents, Completions, Update, Tasks, Tweens, LateUpdate, Render, EndOfFrame, Count };

struct EngineOptions {
    bool headless = true;
    double fixedStep = 1.0 / 60.0; // <= 0: measure real time
    std::string dataDir;           // persistent data folder; empty picks the platform default
    uint64_t seed = 0;             // 0: seed from the clock
    bool hasSeed = false;
    // Lock-step: work started in one frame (worker jobs, web transfers) is complete before the next
    // frame's completions run, so what a frame sees does not depend on the machine's speed.
    bool lockStep = false;
};

class Engine {
public:
    static Engine& Instance();

    void Init(const EngineOptions& options);
    bool IsInitialised() const { return _initialised; }
    // Bumped by every Init; engine systems that hook into the loop re-register when it changes.
    uint64_t Generation() const { return _generation; }
    const EngineOptions& options() const { return _options; }
    bool LockStep() const { return _options.lockStep; }
    // Runs one frame. False once a quit was requested.
    bool RunFrame();
    // Runs `frames` frames (negative: until quit) and returns how many ran.
    int64_t Run(int64_t frames);
    // Closes as a player closing the app would: pause, focus lost, quit notices, shutdown hooks,
    // then every scene is destroyed. Safe to call twice.
    void Shutdown();
    // Releases everything so a test can Init again in the same process.
    void Reset();

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _quit; }
    int ExitCode() const { return _exitCode; }

    // Per-frame hooks of engine systems; lower `order` runs first within a phase.
    int AddSystem(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveSystem(int id);
    // Run during Shutdown after the quit notices (flushes, closing audio and windows).
    int AddShutdownHook(std::function<void()> fn, int order = 0);

    // Application notices to every live behaviour (the platform layer and the harness call these).
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Clock used for real time; defaults to a steady clock, headless runs advance it by the step.
    void SetClock(std::function<double()> clock) { _clock = std::move(clock); }
    double Now() const;
    bool IsInFramePhase(FramePhase p) const { return _phase == p; }
    FramePhase CurrentPhase() const { return _phase; }

    // Runs fn guarded: an exception is logged ("<where>: <message>") and swallowed.
    static bool Guard(const char* where, const std::function<void()>& fn);

    // Internal: registration from the object model.
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueDestroy(Object* o, float delay);
    size_t BehaviourCount() const { return _behaviours.size(); }

private:
    Engine() = default;
    void RunPhase(FramePhase p);
    bool RunStarts(); // true when it started anything
    void RunStartsBeforeRender();
    void RunUpdates();
    void RunLateUpdates();
    void SortBehaviours();
    void ProcessDestroys();
    template <class F>
    void ForEachBehaviour(F&& f);
    // The per-frame callbacks, guarded without building a std::function per call.
    static bool Runs(const Behaviour* b);
    // `where` null: the behaviour's type name, looked up only when something was thrown.
    template <class F>
    static void CallGuarded(const Behaviour* b, const char* where, F&& f);

    struct System {
        int id;
        int order;
        // Shared, so a phase can run from a snapshot (systems may add or remove systems) without
        // copying the callables every frame.
        std::shared_ptr<std::function<void()>> fn;
    };
    struct PendingDestroy {
        Ref<Object> obj;
        double at;
    };
    EngineOptions _options;
    bool _initialised = false;
    bool _quit = false;
    bool _shutDown = false;
    int _exitCode = 0;
    int _nextSystemId = 1;
    std::vector<System> _systems[static_cast<int>(FramePhase::Count)];
    std::vector<System> _phaseSnapshot[static_cast<int>(FramePhase::Count)];
    std::vector<System> _shutdownHooks;
    // Raw pointers: a behaviour removes itself (nulls its entry) when it is destroyed, so the
    // per-frame passes need no handle look-ups. Nulls are swept at the next sort.
    std::vector<Behaviour*> _behaviours;
    bool _behavioursDirty = false;
    size_t _deadBehaviours = 0;
    size_t _unstarted = 0; // listed behaviours whose Start has not run: the Start pass is skipped at 0
    int _iterating = 0;
    uint64_t _nextSeq = 1;
    std::vector<PendingDestroy> _destroys;
    std::function<double()> _clock;
    double _startClock = 0;
    double _lastClock = 0;
    FramePhase _phase = FramePhase::Count;
    uint64_t _generation = 0;
};

// Application-level facts in the shape of the well-known model.
class Application {
public:
    static int targetFrameRate;
    static bool isPlaying;
    static void Quit(int exitCode = 0) { Engine::Instance().RequestQuit(exitCode); }
};

} // namespace engine
