// Camera shortcuts in the well-known tweening style, on the generic DOTween::To: the orthographic
// size (the level camera's zoom onto a hinted item) and the field of view (the enter-level zoom).
// Each tween targets the camera, so it dies with it and DOKill(camera) stops it.
#pragma once
#include "engine/render/Camera.h"
#include "engine/tween/DOTween.h"

namespace engine {

Tween DOOrthoSize(Camera* camera, float end, float duration);
Tween DOFieldOfView(Camera* camera, float end, float duration);

} // namespace engine
