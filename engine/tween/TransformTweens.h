// Transform shortcuts in the well-known tweening style: move (world or local, whole or one axis),
// scale, rotate about z, and move along a path. Each tween targets the transform, so it dies with
// it and DOKill(transform) stops it. A null transform logs an error and gives an empty handle.
#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace engine {

Tween DOMove(Transform* t, Vec3 end, float duration);
Tween DOMoveX(Transform* t, float x, float duration);
Tween DOMoveY(Transform* t, float y, float duration);
Tween DOLocalMove(Transform* t, Vec3 end, float duration);
Tween DOLocalMoveX(Transform* t, float x, float duration);
Tween DOLocalMoveY(Transform* t, float y, float duration);
// Local scale.
Tween DOScale(Transform* t, Vec3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
// Rotation about z in degrees (x and y of `euler` are ignored), world or local.
Tween DORotate(Transform* t, Vec3 euler, float duration);
Tween DOLocalRotate(Transform* t, Vec3 euler, float duration);
// From the current position through every waypoint, at constant speed.
Tween DOPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear);
Tween DOLocalPath(Transform* t, std::vector<Vec3> waypoints, float duration,
                  PathType type = PathType::Linear);
// DOTween::Kill for one object: returns how many tweens were killed.
int DOKill(const Object* target, bool complete = false);

} // namespace engine
