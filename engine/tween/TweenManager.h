// Owns every tween and plays the top-level ones once per frame in the tweens phase, in the order
// they were made (scaled time, or unscaled for SetUpdate(true)). A tween whose target was
// destroyed is killed before it would touch it. Killed tweens are freed after the pass, so
// handles and callbacks never see freed state. Main thread only; no allocation per frame once
// the set of tweens is steady.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineHooks.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenManager {
public:
    static TweenManager& Instance();

    // Hooks the manager into the current engine loop if needed (done by every new tween).
    void EnsureInstalled();

    // Takes ownership and schedules the tween from the next tweens pass (this frame's if it has
    // not run yet).
    detail::TweenCore* Add(std::unique_ptr<detail::TweenCore> core);
    // The live (not killed) tween in a handle's slot, or null.
    detail::TweenCore* Resolve(uint32_t slot, uint32_t generation) const;

    void Tick();
    // Complete (when asked and the tween ends) then kill: OnComplete, then OnKill, then waiters resume.
    void Kill(detail::TweenCore* core, bool complete);
    // Jumps to the end: OnComplete runs, then the tween is killed. No effect on endless loops.
    void Complete(detail::TweenCore* core, bool withCallbacks);
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    // Engine shutdown: drops every tween without running its callbacks (the scene is gone by
    // then); tasks awaiting one end with a cancellation, like every other wait at shutdown.
    void Clear();
    int PlayingCount(const Object* target = nullptr) const;
    // A tween went into a sequence: it leaves the top-level list at the next clean-up.
    void Adopted() { _needsCompact = true; }

private:
    TweenManager() = default;
    void Free(detail::TweenCore* core);
    void Compact();
    // Moves a tween, logging and killing it when its getter, setter or callback throws.
    void SafeGoto(detail::TweenCore* core, double pos, bool callbacks);
    // A getter, setter or callback threw: logged, and the tween is killed.
    void Failed(detail::TweenCore* core, const char* what);
    struct Busy; // freeing waits until the outermost call returns

    struct Slot {
        std::unique_ptr<detail::TweenCore> core;
        uint32_t generation = 1;
    };
    std::vector<Slot> _slots = std::vector<Slot>(1); // slot 0: the null handle
    std::vector<uint32_t> _freeSlots;
    std::vector<detail::TweenCore*> _active; // top-level tweens in creation order
    std::vector<detail::TweenCore*> _dying;  // killed ones taken off the list, being freed
    bool _ticking = false;
    int _busy = 0;
    bool _needsCompact = false;
    bool _compacting = false;
    EngineHooks _hooks;
};

} // namespace engine
