/*
 * Hit-tests this frame's ended touches against one widget found by path, consuming nothing, so
 * overlapping widgets can each report the same tap.
 */
#include "engine/cloud/ServiceScreenTaps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool TappedThisFrame(GameObject* root, const char* path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    auto* rect = t ? dynamic_cast<RectTransform*>(t) : nullptr;
    if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
    // Only the release counts, so a touch that began outside and ends inside is a tap.
    for (const Touch& touch : Input::touches())
        if (touch.phase == TouchPhase::Ended &&
            RectTransformUtility::RectangleContainsScreenPoint(rect, touch.position, nullptr))
            return true;
    return false;
}

} // namespace engine
