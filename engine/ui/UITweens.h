// Tween shortcuts for UI components, in the well-known tweening style, built on DOTween::To: anchored
// position and size of rect transforms, fades and colours of canvas groups and graphics, fill amounts,
// slider values and scroll positions. Each tween targets its component, so it dies with it and
// DOKill(component) stops it. A null component logs an error and gives an empty handle.
#pragma once
#include "engine/tween/DOTween.h"

namespace engine {

class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
class Slider;
class ScrollRect;

Tween DOAnchorPos(RectTransform* t, Vec2 end, float duration);
Tween DOAnchorPosX(RectTransform* t, float x, float duration);
Tween DOAnchorPosY(RectTransform* t, float y, float duration);
Tween DOSizeDelta(RectTransform* t, Vec2 end, float duration);
Tween DOFade(CanvasGroup* g, float alpha, float duration);
// The graphic's colour alpha (images, texts).
Tween DOFade(Graphic* g, float alpha, float duration);
Tween DOColor(Graphic* g, Color end, float duration);
Tween DOFillAmount(Image* i, float end, float duration);
Tween DOValue(Slider* s, float end, float duration);
Tween DONormalizedPos(ScrollRect* s, Vec2 end, float duration);
Tween DOHorizontalNormalizedPos(ScrollRect* s, float end, float duration);
Tween DOVerticalNormalizedPos(ScrollRect* s, float end, float duration);

} // namespace engine
