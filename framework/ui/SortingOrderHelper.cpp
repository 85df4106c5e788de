/*
 * Records an object's own sorting orders once, then re-bases them on the view's canvas at each
 * sort. Initialize has to run before the first SetSortingOrder, or there is no canvas or renderer
 * to change.
 */
#include "framework/ui/SortingOrderHelper.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIBase.h"

void SortingOrderHelper::Initialize() {
    _canvas = gameObject()->GetComponent<engine::Canvas>();
    if (engine::Canvas* c = _canvas.Get()) {
        c->overrideSorting = true;
        // Read before any sort, so it holds the object's own order without a view's order mixed
        // in.
        _originCanvasSortingOrder = c->sortingOrder;
    }
    _particleSystemRenderer = gameObject()->GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* p = _particleSystemRenderer.Get())
        _originParticleRendererSortingOrder = p->sortingOrder;
}

void SortingOrderHelper::SetSortingOrder(const UIBase* view) {
    if (!view) return;
    const engine::Canvas* viewCanvas = view->gameObject()->GetComponent<engine::Canvas>();
    if (!viewCanvas) return;
    int order = viewCanvas->sortingOrder;
    int layer = viewCanvas->sortingLayerID;
    if (engine::Canvas* c = _canvas.Get()) {
        c->sortingLayerID = layer;
        // Adds to the remembered order, not the current one: 2 under a view at 100 gives 102,
        // however often it is sorted.
        c->sortingOrder = order + _originCanvasSortingOrder;
    }
    if (engine::ParticleSystem* p = _particleSystemRenderer.Get()) {
        p->sortingLayerID = layer;
        p->sortingOrder = order + _originParticleRendererSortingOrder;
    }
}
