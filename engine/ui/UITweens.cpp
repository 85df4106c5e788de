/*
 * Each shortcut checks its target, then builds a tween from a getter and a setter that work on the
 * live component. The lambdas hold raw pointers, so SetTarget is what ties the tween's life to the
 * component; a new shortcut needs it too. No start value is passed, only the getter, the end and
 * the duration.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/Debug.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {
// True means the caller must leave with an empty tween before a lambda captures the null pointer.
// The label leads the message, as in "DOFillAmount: no target".
bool Missing(const void* p, const char* what) {
    if (p) return false;
    Debug::LogError(std::string(what) + ": no target");
    return true;
}
} // namespace

Tween DOAnchorPos(RectTransform* t, Vec2 end, float duration) {
    if (Missing(t, "DOAnchorPos")) return {};
    return DOTween::To<Vec2>([t] { return t->anchoredPosition(); },
                             [t](Vec2 v) { t->SetAnchoredPosition(v); }, end, duration)
        .SetTarget(t);
}

Tween DOAnchorPosX(RectTransform* t, float x, float duration) {
    if (Missing(t, "DOAnchorPosX")) return {};
    return DOTween::To<float>([t] { return t->anchoredPosition().x; },
                              [t](float v) {
                                  // y is read afresh at each step, so DOAnchorPosY can run
                                  // alongside: at (40, 10), writing x = 50 gives (50, 10).
                                  t->SetAnchoredPosition({v, t->anchoredPosition().y});
                              },
                              x, duration)
        .SetTarget(t);
}

Tween DOAnchorPosY(RectTransform* t, float y, float duration) {
    if (Missing(t, "DOAnchorPosY")) return {};
    return DOTween::To<float>([t] { return t->anchoredPosition().y; },
                              [t](float v) {
                                  // x keeps its current value here; a DOAnchorPos running at the
                                  // same time would write both axes.
                                  t->SetAnchoredPosition({t->anchoredPosition().x, v});
                              },
                              y, duration)
        .SetTarget(t);
}

Tween DOSizeDelta(RectTransform* t, Vec2 end, float duration) {
    if (Missing(t, "DOSizeDelta")) return {};
    return DOTween::To<Vec2>([t] { return t->sizeDelta(); }, [t](Vec2 v) { t->SetSizeDelta(v); }, end,
                             duration)
        .SetTarget(t);
}

Tween DOFade(CanvasGroup* g, float alpha, float duration) {
    if (Missing(g, "DOFade")) return {};
    // alpha is a plain field, written without a setter, and the end value is not clamped.
    return DOTween::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration)
        .SetTarget(g);
}

Tween DOFade(Graphic* g, float alpha, float duration) {
    if (Missing(g, "DOFade")) return {};
    return DOTween::To<float>([g] { return g->color().a; },
                              [g](float a) {
                                  // The whole colour is re-read so that only alpha changes: (1,
                                  // 0.5, 0, 1) with a = 0.5 becomes (1, 0.5, 0, 0.5).
                                  Color c = g->color();
                                  c.a = a;
                                  g->SetColor(c);
                              },
                              alpha, duration)
        .SetTarget(g);
}

Tween DOColor(Graphic* g, Color end, float duration) {
    if (Missing(g, "DOColor")) return {};
    // Alpha is part of the colour, so this and a DOFade on the same graphic both write it.
    return DOTween::To<Color>([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end, duration)
        .SetTarget(g);
}

// The end is clamped to 0..1 first: 1.5 becomes 1, so the tween aims at a full image and not past
// it.
Tween DOFillAmount(Image* i, float end, float duration) {
    if (Missing(i, "DOFillAmount")) return {};
    return DOTween::To<float>([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); },
                              Mathf::Clamp01(end), duration)
        .SetTarget(i);
}

// The end goes in as given; unlike in DOFillAmount, nothing here limits it.
Tween DOValue(Slider* s, float end, float duration) {
    if (Missing(s, "DOValue")) return {};
    return DOTween::To<float>([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, end, duration)
        .SetTarget(s);
}

Tween DONormalizedPos(ScrollRect* s, Vec2 end, float duration) {
    if (Missing(s, "DONormalizedPos")) return {};
    return DOTween::To<Vec2>([s] { return s->normalizedPosition(); },
                             [s](Vec2 v) { s->SetNormalizedPosition(v); }, end, duration)
        .SetTarget(s);
}

Tween DOHorizontalNormalizedPos(ScrollRect* s, float end, float duration) {
    if (Missing(s, "DOHorizontalNormalizedPos")) return {};
    return DOTween::To<float>([s] { return s->horizontalNormalizedPosition(); },
                              [s](float v) { s->SetHorizontalNormalizedPosition(v); }, end, duration)
        .SetTarget(s);
}

// Paired with DOHorizontalNormalizedPos, this gives each axis its own end and duration;
// DONormalizedPos moves both with one duration.
Tween DOVerticalNormalizedPos(ScrollRect* s, float end, float duration) {
    if (Missing(s, "DOVerticalNormalizedPos")) return {};
    return DOTween::To<float>([s] { return s->verticalNormalizedPosition(); },
                              [s](float v) { s->SetVerticalNormalizedPosition(v); }, end, duration)
        .SetTarget(s);
}

} // namespace engine
