// The miss mark a wrong tap leaves on the level screen: it sits behind the screen's other widgets at
// the tap, its red ground swells and fades while the cross wobbles, and after about half a second it
// goes back to its pool, reset for the next miss. It does not count misses or lives.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class LevelErrorItem : public engine::Behaviour {
    VT_COMPONENT(LevelErrorItem)
public:
    // Where a mark waits between misses (anchored position).
    static constexpr engine::Vec2 ParkPosition{1000, 1000};
    static constexpr engine::Color RestColor{1, 0, 0, 1};
    // How long one miss animation lasts (the icon's three turns).
    static constexpr float AnimSeconds = 0.16f + 0.288f + 0.128f;

    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Image> _bg;
    engine::Ref<engine::RectTransform> _icon;

    // `pos` is a point of the level view's rectangle (local, anchored).
    void Show(engine::Vec2 pos);

    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResetToRest();
    // Back to rest and into the pool (or gone, for a mark that came from no pool).
    void Finish();

    engine::Sequence _sequence;
};
