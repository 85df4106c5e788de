/*
 * Turns Transform properties into tweens by wrapping them in getter and setter lambdas that
 * capture the raw pointer. Each entry point checks the pointer, passes the pair to DOTween::To or
 * to a path core, and tags the result with SetTarget. The tag matters for lifetime: the manager's
 * frame pass tests the target before it steps a tween, and kills the tween instead of calling the
 * lambdas when the transform is gone.
 */
#include "engine/tween/TransformTweens.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/tween/PathTweener.h"

namespace engine {

namespace {
// On null it logs with the caller's name and returns false. Callers then return a default handle,
// whose slot 0 never resolves, so settings chained onto it do nothing.
bool Check(const Transform* t, const char* what) {
    if (t) return true;
    Debug::LogError(std::string(what) + ": no transform");
    return false;
}

// Shared by DOPath and DOLocalPath, which have already checked `t`. `local` picks the space for
// both reading and writing, so the two must stay paired.
Tween Path(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type, bool local) {
    auto core = std::make_unique<detail::PathTweener>();
    if (local) {
        core->getter = [t] { return t->localPosition(); };
        core->setter = [t](Vec3 v) { t->SetLocalPosition(v); };
    } else {
        core->getter = [t] { return t->position(); };
        core->setter = [t](Vec3 v) { t->SetPosition(v); };
    }
    core->waypoints = std::move(waypoints);
    core->pathType = type;
    // A negative or NaN duration becomes 0. GotoAs has a branch for that which never divides by
    // the duration.
    core->duration = duration > 0 ? duration : 0;
    // Add takes ownership, so `core` is null afterwards and every field must be set above. The
    // handle copies only the slot and generation.
    return Tween(TweenManager::Instance().Add(std::move(core))).SetTarget(t);
}
} // namespace

Tween DOMove(Transform* t, Vec3 end, float duration) {
    if (!Check(t, "DOMove")) return {};
    return DOTween::To<Vec3>([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, duration)
        .SetTarget(t);
}

Tween DOMoveX(Transform* t, float x, float duration) {
    if (!Check(t, "DOMoveX")) return {};
    return DOTween::To<float>([t] { return t->position().x; },
                              [t](float v) {
                                  // The position is read again on each write, so changes made to y
                                  // and z in the meantime survive. At (1, 5, 0) with v = 2 this
                                  // writes (2, 5, 0), which lets DOMoveX and DOMoveY run together.
                                  Vec3 p = t->position();
                                  p.x = v;
                                  t->SetPosition(p);
                              },
                              x, duration)
        .SetTarget(t);
}

Tween DOMoveY(Transform* t, float y, float duration) {
    if (!Check(t, "DOMoveY")) return {};
    return DOTween::To<float>([t] { return t->position().y; },
                              [t](float v) {
                                  Vec3 p = t->position();
                                  p.y = v;
                                  t->SetPosition(p);
                              },
                              y, duration)
        .SetTarget(t);
}

Tween DOLocalMove(Transform* t, Vec3 end, float duration) {
    if (!Check(t, "DOLocalMove")) return {};
    return DOTween::To<Vec3>([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, end,
                             duration)
        .SetTarget(t);
}

Tween DOLocalMoveX(Transform* t, float x, float duration) {
    if (!Check(t, "DOLocalMoveX")) return {};
    return DOTween::To<float>([t] { return t->localPosition().x; },
                              [t](float v) {
                                  // The same read, change and write back, but on the local
                                  // position, so the local y and z stay as they are.
                                  Vec3 p = t->localPosition();
                                  p.x = v;
                                  t->SetLocalPosition(p);
                              },
                              x, duration)
        .SetTarget(t);
}

Tween DOLocalMoveY(Transform* t, float y, float duration) {
    if (!Check(t, "DOLocalMoveY")) return {};
    return DOTween::To<float>([t] { return t->localPosition().y; },
                              [t](float v) {
                                  Vec3 p = t->localPosition();
                                  p.y = v;
                                  t->SetLocalPosition(p);
                              },
                              y, duration)
        .SetTarget(t);
}

Tween DOScale(Transform* t, Vec3 end, float duration) {
    if (!Check(t, "DOScale")) return {};
    return DOTween::To<Vec3>([t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end,
                             duration)
        .SetTarget(t);
}

// The Vec3 overload does the null check. Each axis starts from its own scale: going linearly from
// (1, 2, 1) to 2 passes (1.5, 2, 1.5) halfway.
Tween DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vec3{end, end, end}, duration);
}

// The angle is tweened as a plain float, with no search for the shorter way round: a start read as
// 350 with an end of 10 goes down through 180.
Tween DORotate(Transform* t, Vec3 euler, float duration) {
    if (!Check(t, "DORotate")) return {};
    return DOTween::To<float>([t] { return t->rotationZ(); }, [t](float z) { t->SetRotationZ(z); }, euler.z,
                              duration)
        .SetTarget(t);
}

Tween DOLocalRotate(Transform* t, Vec3 euler, float duration) {
    if (!Check(t, "DOLocalRotate")) return {};
    return DOTween::To<float>([t] { return t->localRotationZ(); }, [t](float z) { t->SetLocalRotationZ(z); },
                              euler.z, duration)
        .SetTarget(t);
}

Tween DOPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type) {
    if (!Check(t, "DOPath")) return {};
    return Path(t, std::move(waypoints), duration, type, false);
}

// Waypoints are local positions here, while DOPath takes world positions.
Tween DOLocalPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type) {
    if (!Check(t, "DOLocalPath")) return {};
    return Path(t, std::move(waypoints), duration, type, true);
}

int DOKill(const Object* target, bool complete) {
    return DOTween::Kill(target, complete);
}

} // namespace engine
