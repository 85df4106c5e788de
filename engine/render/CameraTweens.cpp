/*
 * Tweens one camera float by handing DOTween::To a getter and a setter for it; a null camera is
 * logged and yields an empty Tween.
 */
#include "engine/render/CameraTweens.h"

#include "engine/core/Debug.h"

namespace engine {

Tween DOOrthoSize(Camera* camera, float end, float duration) {
    if (!camera) {
        Debug::LogError("DOOrthoSize: no camera");
        return {};
    }
    // The lambdas hold a raw pointer, so SetTarget must stay: it ties the tween to the camera's
    // lifetime.
    return DOTween::To<float>([camera] { return camera->orthographicSize; },
                              [camera](float v) { camera->orthographicSize = v; }, end, duration)
        .SetTarget(camera);
}

Tween DOFieldOfView(Camera* camera, float end, float duration) {
    if (!camera) {
        Debug::LogError("DOFieldOfView: no camera");
        return {};
    }
    return DOTween::To<float>([camera] { return camera->fieldOfView; },
                              [camera](float v) { camera->fieldOfView = v; }, end, duration)
        .SetTarget(camera);
}

} // namespace engine
