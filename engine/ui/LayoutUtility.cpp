/*
 * Answers one size query at a time by scanning the object's components through Property, with a
 * getter that picks width or height (axis 0 is horizontal, other values vertical). Nothing is
 * cached, so the result is what the elements report at the time of the call.
 */
#include "engine/ui/LayoutUtility.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool Enabled(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

// Elements of priority 0 reporting 50, then priority 1 reporting -1, 30 and 40, give 50, 50, 30
// and finally 40: a higher priority replaces a larger value.
float Property(const RectTransform* rect, const std::function<float(ILayoutElement*)>& get, float fallback) {
    if (!rect || !rect->gameObject()) return fallback;
    float value = fallback;
    int best = -(1 << 30);
    for (auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !Enabled(c.get())) continue;
        int priority = e->layoutPriority();
        if (priority < best) continue;
        float v = get(e);
        // A negative value means the element has no opinion. It must be skipped before `best` is
        // raised, or it would hide lower priorities.
        if (v < 0) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}
} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](ILayoutElement* e) { return e->minWidth(); }, 0)
                     : Property(
                           rect, [](ILayoutElement* e) { return e->minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float pref = axis == 0 ? Property(
                                 rect, [](ILayoutElement* e) { return e->preferredWidth(); }, 0)
                           : Property(
                                 rect, [](ILayoutElement* e) { return e->preferredHeight(); }, 0);
    // The two values are resolved separately and may come from different components: minimum 80
    // with preferred 50 gives 80.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](ILayoutElement* e) { return e->flexibleWidth(); }, 0)
                     : Property(
                           rect, [](ILayoutElement* e) { return e->flexibleHeight(); }, 0);
}

// One enabled element is enough, whatever its priority.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    if (!rect || !rect->gameObject()) return false;
    for (auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (e && Enabled(c.get()) && e->ignoreLayout()) return true;
    }
    return false;
}

} // namespace engine
