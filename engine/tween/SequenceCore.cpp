/*
 * Builds a sequence's timeline and plays it one span at a time. The editing methods store items
 * with a start time and keep duration and _lastStart current; they refuse once the sequence has
 * started or been killed. RenderSpan then converts sequence time to each nested tween's own time
 * and fires the callbacks the span crosses, in either direction.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine::detail {

bool SequenceCore::Animates(const Object* o) const {
    if (TweenCore::Animates(o)) return true;
    // Nested sequences answer through the same call, so a target is found at any depth.
    for (auto& i : _items)
        if (i.tween && i.tween->Animates(o)) return true;
    return false;
}

bool SequenceCore::CanEdit(const char* what) const {
    if (started || killed) {
        Debug::LogWarning(std::string("Sequence.") + what + ": the sequence has started playing; ignored");
        return false;
    }
    return true;
}

bool SequenceCore::Insert(float at, TweenCore* tween) {
    if (!CanEdit("Insert")) return false;
    // The nested flag keeps a tween in one sequence at most; otherwise two timelines would both
    // drive it.
    if (!tween || tween->killed || tween->nested || tween->started || tween == this) {
        Debug::LogWarning("Sequence.Insert: the tween is gone, already playing or nested elsewhere; ignored");
        return false;
    }
    // An endless tween has no finite length to add to duration.
    if (tween->Infinite()) {
        Debug::LogWarning("Sequence.Insert: a nested tween cannot loop without end; it plays once");
        tween->loops = 1;
    }
    at = std::max(0.f, at);
    tween->nested = true;
    _items.push_back({tween, nullptr, at});
    _lastStart = at;
    // A tween at 2 with delay 0.5 and length 1 ends at 3.5, so a duration of 3 grows to 3.5; one
    // ending earlier leaves it unchanged.
    duration = std::max(duration, at + tween->delay + tween->FullDuration());
    return true;
}

bool SequenceCore::InsertCallback(float at, std::function<void()> callback) {
    if (!CanEdit("InsertCallback")) return false;
    at = std::max(0.f, at);
    _items.push_back({nullptr, std::move(callback), at});
    _lastStart = at;
    duration = std::max(duration, at);
    return true;
}

bool SequenceCore::AppendInterval(float seconds) {
    if (!CanEdit("AppendInterval")) return false;
    // The gap counts as the last item, so _lastStart is where it begins, not where it ends.
    _lastStart = duration;
    duration += std::max(0.f, seconds);
    return true;
}

bool SequenceCore::PrependInterval(float seconds) {
    if (!CanEdit("PrependInterval")) return false;
    seconds = std::max(0.f, seconds);
    for (auto& i : _items)
        i.start += seconds;
    _lastStart = 0;
    duration += seconds;
    return true;
}

void SequenceCore::RenderSpan(float from, float to, bool fromLoopStart, bool cb) {
    from = std::clamp(from, 0.f, duration);
    to = std::clamp(to, 0.f, duration);
    // Index loops: a callback may kill this sequence (then we stop) but cannot add items.
    if (to >= from) {
        for (size_t k = 0; k < _items.size() && !killed; ++k) {
            const Item& i = _items[k];
            if (!i.tween) {
                // A forward span excludes from and includes to: a callback at 1 fires in 0.5..1
                // and not again in 1..1.5. At a loop's start from is included too, or a callback
                // at 0 would be missed.
                bool crossed = i.start <= to && (i.start > from || (fromLoopStart && i.start >= from));
                if (cb && crossed && i.callback) Engine::Guard("Sequence callback", i.callback);
                continue;
            }
            TweenCore* t = i.tween;
            float s = i.start + t->delay;
            float e = s + t->FullDuration();
            if (to < s) continue;
            // Skips tweens that ended before the span. One ending exactly at from is still moved
            // if it is not complete, so it reaches its final value.
            if (e < from || (e == from && t->complete && !fromLoopStart)) continue;
            if (!t->TargetAlive()) continue;
            t->Goto(to - s, cb);
        }
    } else {
        // Backward play walks the items in reverse, so when several tweens set the same value the
        // earliest added is written last.
        for (size_t k = _items.size(); k-- > 0 && !killed;) {
            const Item& i = _items[k];
            if (!i.tween) {
                bool crossed = i.start < from && i.start >= to;
                if (cb && crossed && i.callback) Engine::Guard("Sequence callback", i.callback);
                continue;
            }
            TweenCore* t = i.tween;
            float s = i.start + t->delay;
            float e = s + t->FullDuration();
            // A tween that never started has nothing to rewind, and one whose end lies before to
            // is not reached yet.
            if (from < s || to > e || !t->started) continue;
            if (!t->TargetAlive()) continue;
            // A span that passes the tween's start stops at its beginning: to 0.5 with s 1 gives
            // 0, not -0.5.
            t->Goto(std::max(0.f, to - s), cb);
        }
    }
}

} // namespace engine::detail
