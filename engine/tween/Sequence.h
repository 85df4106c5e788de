// A handle to a timeline of tweens and callbacks: Append plays after everything so far, Join
// together with the last item added, Insert at a time; intervals and callbacks the same way.
// Configure a tween (ease, loops, delay) before adding it: the sequence places it by its length.
// A tween added to a sequence is played by the sequence alone; its own handle can still be read.
#pragma once
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public detail::TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenCore* core);

    Sequence Append(const Tween& t) const;
    Sequence Join(const Tween& t) const;
    Sequence Insert(float atSeconds, const Tween& t) const;
    Sequence Append(const Sequence& s) const { return Append(s.AsTween()); }
    Sequence Join(const Sequence& s) const { return Join(s.AsTween()); }
    Sequence Insert(float atSeconds, const Sequence& s) const { return Insert(atSeconds, s.AsTween()); }
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

    Tween AsTween() const { return Tween(Core()); }
    operator Tween() const { return AsTween(); }
};

} // namespace engine
