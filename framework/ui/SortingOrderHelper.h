// Carries a view's sorting order down to one nested canvas or particle renderer: it remembers the
// order its object had when it was set up and, on every sort, puts its canvas and renderer into the
// view canvas's sorting layer at the view's order plus that remembered offset. The kit adds one to
// each canvas and particle renderer of a view when it sorts; it does nothing on its own.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class ParticleSystem;
} // namespace engine

class UIBase;

class SortingOrderHelper : public engine::Component {
    VT_COMPONENT(SortingOrderHelper)
public:
    SortingOrderHelper() = default;
    SortingOrderHelper(const SortingOrderHelper& o) = default;

    // Takes the canvas (override sorting on) and the particle renderer of its object and remembers
    // their present orders.
    void Initialize();
    // Nothing when the view's object has no canvas.
    void SetSortingOrder(const UIBase* view);

    int OriginCanvasSortingOrder() const { return _originCanvasSortingOrder; }
    int OriginParticleRendererSortingOrder() const { return _originParticleRendererSortingOrder; }

private:
    int _originCanvasSortingOrder = 0;
    int _originParticleRendererSortingOrder = 0;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::ParticleSystem> _particleSystemRenderer;
};
