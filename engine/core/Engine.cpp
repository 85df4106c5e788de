#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// Zero or less means no cap: RunFrame sleeps only for a positive rate.
int Application::targetFrameRate = -1;
bool Application::isPlaying = false;

Engine& Engine::Instance() {
    static Engine* e = new Engine(); // lives to process exit; objects may still unregister late
    return *e;
}

double Engine::Now() const {
    if (_clock) return _clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool Engine::Guard(const char* where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(std::string(where) + ": " + e.what());
    } catch (...) {
        Debug::LogException(std::string(where) + ": unknown exception");
    }
    return false;
}

void Engine::Init(const EngineOptions& options) {
    _options = options;
    _initialised = true;
    // Reset leaves this count alone, so systems dropped by a Reset can tell that a new Init took
    // place.
    ++_generation;
    _quit = false;
    _shutDown = false;
    _exitCode = 0;
    Time::deltaTime = Time::unscaledDeltaTime = 0;
    Time::time = Time::unscaledTime = Time::realtimeSinceStartup = 0;
    Time::frameCount = 0;
    Time::timeScale = 1;
    if (_options.fixedStep > 0 && !_clock) {
        // Injected clock: real time advances exactly one step per frame.
        auto* self = this;
        // With a step of 1/60, Now() is 0.5 after 30 frames. The frame counter is zeroed above, so
        // the start clock read below is 0.
        _clock = [self] { return static_cast<double>(Time::frameCount) * self->_options.fixedStep; };
    }
    _startClock = _lastClock = Now();
    Application::isPlaying = true;
}

void Engine::RegisterBehaviour(Behaviour* b) {
    _behavioursDirty = true;
    // A null call only requests a re-sort, which is how SetExecutionOrder uses it.
    if (!b) return;
    b->_seq = _nextSeq++;
    b->_loopIndex = _behaviours.size();
    _behaviours.push_back(b);
    // Counted here and uncounted either when Start runs or when an unstarted behaviour
    // unregisters; RunUpdates relies on the balance.
    if (!b->_started) ++_unstarted;
}

void Engine::UnregisterBehaviour(Behaviour* b) {
    size_t i = b->_loopIndex;
    // A behaviour that outlived an engine reset is no longer listed.
    if (i >= _behaviours.size() || _behaviours[i] != b) return;
    // Nulled rather than erased, because erasing would shift the entries under a pass that walks
    // by index.
    _behaviours[i] = nullptr;
    b->_loopIndex = SIZE_MAX;
    ++_deadBehaviours;
    if (!b->_started) --_unstarted;
}

void Engine::SortBehaviours() {
    // Never while a pass walks the list by index (a callback may send application notices).
    if (!_behavioursDirty || _iterating > 0) return;
    // Nulls must go before the sort, whose comparison dereferences both entries.
    std::erase(_behaviours, nullptr);
    std::stable_sort(_behaviours.begin(), _behaviours.end(), [](const Behaviour* x, const Behaviour* y) {
        if (x->_executionOrder != y->_executionOrder) return x->_executionOrder < y->_executionOrder;
        return x->_seq < y->_seq;
    });
    // Sorting moved the entries, and UnregisterBehaviour finds its slot through this index.
    for (size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_loopIndex = i;
    _deadBehaviours = 0;
    _behavioursDirty = false;
}

template <class F>
void Engine::ForEachBehaviour(F&& f) {
    SortBehaviours();
    // A count, not a flag, since a callback can start a nested pass; sorting stays blocked until
    // the outermost one ends.
    ++_iterating;
    // Index loop over a list that may grow during the pass; new behaviours wait for the next frame.
    size_t n = _behaviours.size();
    for (size_t i = 0; i < n && i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (b) f(b);
    }
    --_iterating;
    // Sweeps only when nulls are numerous and over a quarter of the list: 65 dead entries trigger
    // it at 259 listed, but not at 260.
    if (_deadBehaviours > 64 && _deadBehaviours * 4 > _behaviours.size()) _behavioursDirty = true;
}

// The per-frame test, asked for every behaviour twice a frame. "OnEnable sent and not matched by
// OnDisable" is exactly "enabled and active in the hierarchy", and reading it needs no walk up the
// hierarchy (or even a look at the game object).
inline bool Engine::Runs(const Behaviour* b) { return b->_started && b->_enabledNotified && !b->IsDestroyPending(); }

template <class F>
void Engine::CallGuarded(const Behaviour* b, const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(std::string(where ? where : b->TypeName()) + ": " + e.what());
    } catch (...) {
        Debug::LogException(std::string(where ? where : b->TypeName()) + ": unknown exception");
    }
}

bool Engine::RunStarts() {
    bool any = false;
    if (_unstarted == 0) return any;
    ForEachBehaviour([this, &any](Behaviour* b) {
        if (!b->_started && b->IsAwake() && !b->IsDestroyPending() && b->isActiveAndEnabled()) {
            b->_started = true;
            --_unstarted;
            any = true;
            CallGuarded(b, "Start", [b] { b->Start(); });
        }
    });
    return any;
}

void Engine::RunStartsBeforeRender() {
    // Whatever became active during this frame (a view opened by a tap, an awaited open resuming, a
    // cell made by a tween's callback) starts before it is first drawn, so no frame shows a widget in
    // its template's state. A start may make more behaviours; they start too, a bounded number of
    // rounds deep.
    for (int round = 0; round < 8 && RunStarts(); ++round) {
    }
}

void Engine::RunUpdates() {
    // Start before the first Update, for everything that is awake, active and enabled now.
    RunStarts();
    ForEachBehaviour([](Behaviour* b) {
        if (Runs(b)) CallGuarded(b, nullptr, [b] { b->Update(); });
    });
}

void Engine::RunLateUpdates() {
    ForEachBehaviour([](Behaviour* b) {
        if (Runs(b)) CallGuarded(b, nullptr, [b] { b->LateUpdate(); });
    });
}

int Engine::AddSystem(FramePhase phase, std::function<void()> fn, int order) {
    auto& list = _systems[static_cast<int>(phase)];
    // Systems and shutdown hooks share one id sequence, which lets RemoveSystem search both
    // without hitting the wrong entry.
    int id = _nextSystemId++;
    list.push_back({id, order, std::make_shared<std::function<void()>>(std::move(fn))});
    // Stable, so systems of equal order run in the order they were added.
    std::stable_sort(list.begin(), list.end(), [](const System& a, const System& b) { return a.order < b.order; });
    return id;
}

void Engine::RemoveSystem(int id) {
    for (auto& list : _systems)
        std::erase_if(list, [id](const System& s) { return s.id == id; });
    std::erase_if(_shutdownHooks, [id](const System& s) { return s.id == id; });
}

int Engine::AddShutdownHook(std::function<void()> fn, int order) {
    int id = _nextSystemId++;
    _shutdownHooks.push_back({id, order, std::make_shared<std::function<void()>>(std::move(fn))});
    std::stable_sort(_shutdownHooks.begin(), _shutdownHooks.end(),
                     [](const System& a, const System& b) { return a.order < b.order; });
    return id;
}

void Engine::RunPhase(FramePhase p) {
    _phase = p;
    // A snapshot: a system may add or remove systems. Reusing the vector keeps it allocation-free.
    auto& list = _phaseSnapshot[static_cast<int>(p)];
    list.assign(_systems[static_cast<int>(p)].begin(), _systems[static_cast<int>(p)].end());
    // A system removed by an earlier one in this phase still runs this time; one added waits for
    // the phase's next run.
    for (auto& s : list) Guard("system", *s.fn);
    // Drops the shared callables so removed systems are released, while the vector keeps its
    // capacity.
    list.clear();
}

void Engine::QueueDestroy(Object* o, float delay) {
    // Due times use scaled time: a delay of 0.5 at time 2 falls due at 2.5, and a time scale of 0
    // holds it back. -1 marks an object due at the next pass.
    double at = delay > 0 ? Time::time + delay : -1;
    _destroys.push_back({Ref<Object>(o), at});
}

void Engine::ProcessDestroys() {
    // Destroys queued while destroying run in the same pass.
    std::vector<PendingDestroy> later;
    for (size_t i = 0; i < _destroys.size(); ++i) {
        // Copied, because destroying an object may queue more and reallocate the vector.
        PendingDestroy d = _destroys[i];
        if (d.at >= 0 && d.at > Time::time) {
            later.push_back(d);
            continue;
        }
        // The Ref yields null for an object already destroyed, so queuing it twice is harmless.
        if (Object* o = d.obj.Get()) Object::DestroyImmediate(o);
    }
    _destroys = std::move(later);
}

bool Engine::RunFrame() {
    if (!_initialised) Init(_options);
    if (_quit) return false;
    double now = Now();
    double dt = _options.fixedStep > 0 ? _options.fixedStep : now - _lastClock;
    if (dt < 0) dt = 0;
    _lastClock = now;
    Time::unscaledDeltaTime = static_cast<float>(dt);
    float scaled = static_cast<float>(std::min<double>(dt, Time::maximumDeltaTime)) * Time::timeScale;
    Time::deltaTime = scaled;
    Time::time += scaled;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup = now - _startClock;

    RunPhase(FramePhase::PollEvents);
    RunPhase(FramePhase::Completions);
    _phase = FramePhase::Update;
    RunPhase(FramePhase::Update);
    RunUpdates();
    RunPhase(FramePhase::Tasks);
    RunPhase(FramePhase::Tweens);
    _phase = FramePhase::LateUpdate;
    RunLateUpdates();
    RunPhase(FramePhase::LateUpdate);
    RunStartsBeforeRender();
    RunPhase(FramePhase::Render);
    _phase = FramePhase::EndOfFrame;
    RunPhase(FramePhase::EndOfFrame);
    ProcessDestroys();
    _phase = FramePhase::Count;
    ++Time::frameCount;

    if (!_options.headless && Application::targetFrameRate > 0 && _options.fixedStep <= 0) {
        double budget = 1.0 / Application::targetFrameRate;
        double spent = Now() - now;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
    }
    return !_quit;
}

int64_t Engine::Run(int64_t frames) {
    int64_t ran = 0;
    while ((frames < 0 || ran < frames) && !_quit) {
        RunFrame();
        // The frame in which a quit is requested runs to its end and is counted.
        ++ran;
    }
    return ran;
}

void Engine::RequestQuit(int exitCode) {
    // The first request decides the exit code; later ones cannot replace it.
    if (!_quit) _exitCode = exitCode;
    _quit = true;
}

void Engine::SendApplicationPause(bool paused) {
    ForEachBehaviour([paused](Behaviour* b) {
        // Awake is the only condition, so disabled behaviours get the notice too.
        if (b->IsAwake()) Guard("OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    });
}

void Engine::SendApplicationFocus(bool focused) {
    ForEachBehaviour([focused](Behaviour* b) {
        if (b->IsAwake()) Guard("OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
    });
}

void Engine::Shutdown() {
    if (_shutDown || !_initialised) return;
    // Set first, so a callback below that calls Shutdown again returns at once.
    _shutDown = true;
    SendApplicationFocus(false);
    SendApplicationPause(true);
    ForEachBehaviour([](Behaviour* b) {
        if (b->IsAwake()) Guard("OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    });
    SceneManager::Reset();
    // Clears what scene teardown queued without a delay, before the hooks run.
    ProcessDestroys();
    auto hooks = _shutdownHooks;
    for (auto& h : hooks) Guard("shutdown", *h.fn);
    Application::isPlaying = false;
}

void Engine::Reset() {
    Shutdown();
    // Needed here as well, since Shutdown returns early when the engine was already shut down or
    // not initialised.
    SceneManager::Reset();
    for (auto& list : _systems) list.clear();
    _shutdownHooks.clear();
    // Surviving behaviours keep their old index; UnregisterBehaviour compares the slot's pointer,
    // so they cannot clear another's entry.
    _behaviours.clear();
    _unstarted = 0;
    _destroys.clear();
    // Init keeps an existing clock, so it is dropped here to let the next run install its own.
    _clock = nullptr;
    _initialised = false;
    _quit = false;
    _shutDown = false;
    _exitCode = 0;
    _options = EngineOptions{};
    Application::targetFrameRate = -1;
}

} // namespace engine
