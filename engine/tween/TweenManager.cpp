#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/SequenceCore.h"

namespace engine {

// Scopes nest through a counter. A kill from a callback inside Tick takes _busy from 2 back to 1
// and frees nothing; the end of Tick takes it to 0 and compacts.
struct TweenManager::Busy {
    TweenManager& m;
    explicit Busy(TweenManager& manager) : m(manager) { ++m._busy; }
    ~Busy() {
        if (--m._busy == 0 && m._needsCompact) m.Compact();
    }
};

TweenManager& TweenManager::Instance() {
    static TweenManager* m = new TweenManager(); // handles may be read during static destruction
    return *m;
}

void TweenManager::EnsureInstalled() {
    if (!_hooks.BeginInstall()) return;
    Engine& e = Engine::Instance();
    _hooks.Keep(e.AddSystem(FramePhase::Tweens, [this] { Tick(); }));
    // Before the task scheduler's shutdown pass, so waiters of killed tweens end with the rest.
    _hooks.Keep(e.AddShutdownHook([this] { Clear(); }, -2000));
}

detail::TweenCore* TweenManager::Add(std::unique_ptr<detail::TweenCore> core) {
    EnsureInstalled();
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    auto* raw = core.get();
    raw->slot = slot;
    // Free raises the slot's generation, so a handle left from the slot's former tween no longer
    // matches: it holds 3, say, while the new tween gets 4.
    raw->generation = _slots[slot].generation;
    _slots[slot].core = std::move(core);
    _active.push_back(raw);
    return raw;
}

detail::TweenCore* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    // Slot 0 belongs to default-made handles, so it stands for no tween.
    if (slot == 0 || slot >= _slots.size()) return nullptr;
    const Slot& s = _slots[slot];
    // A killed core stays in memory until the next Compact, yet handles must already see it as
    // gone.
    if (s.generation != generation || !s.core || s.core->killed) return nullptr;
    return s.core.get();
}

void TweenManager::SafeGoto(detail::TweenCore* t, double pos, bool callbacks) {
    try {
        t->Goto(pos, callbacks);
    } catch (const std::exception& e) {
        Failed(t, e.what());
    } catch (...) {
        Failed(t, "unknown exception");
    }
}

// Kills without completing, since a jump to the end could run the code that has just thrown again.
void TweenManager::Failed(detail::TweenCore* t, const char* what) {
    Debug::LogException(std::string("Tween: ") + what);
    Kill(t, false);
}

void TweenManager::Tick() {
    // Turns away a callback that would start the pass again from inside itself.
    if (_ticking) return;
    Busy busy(*this);
    _ticking = true;
    double dt = Time::deltaTime;
    double udt = Time::unscaledDeltaTime;
    // Tweens made by callbacks during the pass start next frame; the index loop allows the growth.
    size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore* t = _active[i];
        if (t->killed || t->nested || !t->playing) continue;
        if (!t->TargetAlive()) {
            Kill(t, false);
            continue;
        }
        double step = t->unscaled ? udt : dt;
        if (t->delayElapsed < t->delay) {
            t->delayElapsed += step;
            if (t->delayElapsed < t->delay) continue;
            // Time beyond the delay goes into playing. With a delay of 0.5, 0.49 elapsed and a
            // step of 0.02, the tween moves by about 0.01 in this frame.
            step = t->delayElapsed - t->delay;
            t->delayElapsed = t->delay;
        }
        // SafeGoto's guard, written out: this is the one call every tween makes every frame.
        try {
            const double pos = t->position + step;
            // StepWithinLoop changes nothing when it returns false, so Goto can take the same
            // position. It refuses the first render, loop changes, the end and sequences.
            if (!t->StepWithinLoop(pos)) t->Goto(pos, true);
        } catch (const std::exception& e) {
            Failed(t, e.what());
            continue;
        } catch (...) {
            Failed(t, "unknown exception");
            continue;
        }
        // OnComplete has run inside Goto by now. It may have killed the tween itself, hence the
        // second test.
        if (t->complete && !t->killed) Kill(t, false);
    }
    _ticking = false;
}

void TweenManager::Complete(detail::TweenCore* t, bool withCallbacks) {
    // An endless tween has an infinite full duration, so there is no end to jump to.
    if (!t || t->killed || t->Infinite()) return;
    if (t->nested) {
        Debug::LogWarning("Tween.Complete: a tween inside a sequence is played by the sequence; ignored");
        return;
    }
    Busy busy(*this);
    t->delayElapsed = t->delay;
    if (!t->complete) SafeGoto(t, t->FullDuration(), withCallbacks);
    if (!t->killed) Kill(t, false);
}

void TweenManager::Kill(detail::TweenCore* t, bool complete) {
    if (!t || t->killed) return;
    if (t->nested) {
        Debug::LogWarning("Tween.Kill: a tween inside a sequence lives and dies with the sequence; ignored");
        return;
    }
    Busy busy(*this);
    // With a dead target the jump is skipped, because the setter would write to an object that is
    // gone.
    if (complete && !t->Infinite() && !t->complete && t->TargetAlive()) {
        t->delayElapsed = t->delay;
        SafeGoto(t, t->FullDuration(), false);
        // A callback or an exception during the jump may have killed the tween already, and OnKill
        // must not run twice.
        if (t->killed) return;
    }
    // Marked before OnKill runs, so a Kill on the same tween from that callback does nothing.
    t->killed = true;
    _needsCompact = true;
    if (auto* x = t->extrasIfAny()) {
        if (x->onKill) Engine::Guard("Tween OnKill", x->onKill);
        if (x->done) x->done->TrySetResult();
    }
}

void TweenManager::Free(detail::TweenCore* t) {
    if (t->IsSequence())
        for (auto& i : static_cast<detail::SequenceCore*>(t)->items())
            if (i.tween) Free(i.tween);
    if (auto* d = t->done()) d->TrySetResult(); // a nested tween's waiters end with its sequence
    Slot& s = _slots[t->slot];
    ++s.generation;
    std::unique_ptr<detail::TweenCore> gone = std::move(s.core);
    _freeSlots.push_back(t->slot);
    // Destroyed off the table: what its callbacks held may make new tweens, even in this slot.
}

void TweenManager::Compact() {
    // Freeing destroys callbacks, and what they held may kill more tweens (a pooled object let go
    // kills its own animation): those kills only mark, and the loop goes round again for them. The
    // list is settled before anything is freed, so no pass walks records that are being freed.
    if (_compacting) return;
    _compacting = true;
    ++_busy;
    while (_needsCompact) {
        _needsCompact = false;
        // Nested tweens leave the top-level list when adopted; killed top-level tweens are freed.
        size_t w = 0;
        for (size_t r = 0; r < _active.size(); ++r) {
            detail::TweenCore* t = _active[r];
            if (t->nested) continue;
            if (t->killed) {
                _dying.push_back(t);
                continue;
            }
            _active[w++] = t;
        }
        _active.resize(w);
        for (size_t i = 0; i < _dying.size(); ++i)
            Free(_dying[i]);
        _dying.clear();
    }
    --_busy;
    _compacting = false;
}

// A sequence counts once, however many of its tweens animate the target. Busy keeps _active from
// shrinking, so `count` stays a valid bound.
int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    int n = 0;
    // Index loop: completion callbacks may start new tweens on the same target; those stay.
    size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = _active[i];
        if (t->killed || t->nested || !t->Animates(target)) continue;
        Kill(t, complete);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    int n = 0;
    size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = _active[i];
        if (t->killed || t->nested) continue;
        Kill(t, complete);
        ++n;
    }
    return n;
}

// Unlike KillAll, this runs no OnKill and cancels waiters instead of completing them. Compact
// follows when `busy` is destroyed, after the flag is set.
void TweenManager::Clear() {
    Busy busy(*this);
    for (auto* t : _active) {
        if (t->killed || t->nested) continue;
        t->killed = true;
        if (auto* d = t->done()) d->TrySetCanceled();
    }
    _needsCompact = true;
}

// A tween still waiting out its delay counts as playing, a paused one does not, and a null target
// counts them all.
int TweenManager::PlayingCount(const Object* target) const {
    int n = 0;
    for (auto* t : _active)
        if (!t->killed && !t->nested && t->playing && (!target || t->Animates(target))) ++n;
    return n;
}

} // namespace engine
