// The state behind a Sequence: a timeline of nested tweens and callbacks with their start times.
// It plays the nested tweens itself (they are not updated on their own any more) and fires each
// callback when the play position crosses it. Built before it first plays; later additions are
// refused with a warning.
#pragma once
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore : public TweenCore {
public:
    struct Item {
        TweenCore* tween = nullptr; // null for a callback
        std::function<void()> callback;
        float start = 0;
    };

    SequenceCore() { _isSequence = true; }
    bool Animates(const Object* o) const override;
    const std::vector<Item>& items() const { return _items; }

    bool Insert(float at, TweenCore* tween);
    bool Append(TweenCore* tween) { return Insert(duration, tween); }
    bool Join(TweenCore* tween) { return Insert(_lastStart, tween); }
    bool InsertCallback(float at, std::function<void()> callback);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);

protected:
    void RenderSpan(float from, float to, bool fromLoopStart, bool internalCallbacks) override;

private:
    bool CanEdit(const char* what) const;
    std::vector<Item> _items;
    float _lastStart = 0;
};

} // namespace engine::detail
