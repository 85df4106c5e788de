// Small helpers for UI tests: rect objects and their rectangles in the parent's space.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

// The rect is handed over at creation, so the cast below holds. The size is set as sizeDelta,
// which equals the rect's size only while the anchors coincide; on stretched anchors it is added
// to the span.
inline RectTransform* MakeRect(const std::string& name, Transform* parent = nullptr, Vec2 size = {100, 100}) {
    GameObject* go = GameObject::Create(name, parent, std::make_unique<RectTransform>());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    return rt;
}

// The rectangle of `rt` in its parent's local space.
inline Rect InParent(const RectTransform* rt) {
    // The rect is relative to the pivot, so it is scaled and then moved by the pivot's position.
    // Position (10, 20) and rect (-25, -15, 50, 30) at scale 1 give (-15, 5, 50, 30). Rotation is
    // not taken into account.
    Rect r = rt->rect();
    Vec3 p = rt->localPosition();
    return {p.x + r.x * rt->localScale().x, p.y + r.y * rt->localScale().y, r.width * rt->localScale().x,
            r.height * rt->localScale().y};
}

// Distance from the parent's top-left corner to the child's top-left corner (x right, y down).
inline Vec2 FromTopLeft(const RectTransform* child) {
    // The child must have a parent, and that parent must be a rect.
    auto* p = static_cast<const RectTransform*>(child->parent());
    Rect pr = p->rect();
    Rect r = InParent(child);
    // With a parent rect of (-100, -50, 200, 100) and a child at (-90, 10, 30, 30) this gives (10,
    // 50 - 40) = (10, 10).
    return {r.x - pr.x, pr.yMax() - r.yMax()};
}

class UIFixture : public ::testing::Test {
protected:
    void TearDown() override {
        // Pending rebuilds are dropped after the scene is reset, so none is left for objects of a
        // finished test. A derived fixture with its own TearDown has to call this one.
        SceneManager::Reset();
        LayoutRebuilder::ClearPending();
    }
};

} // namespace uitest

// Each argument is evaluated once. A braced value needs its own parentheses, since the
// preprocessor splits arguments at commas inside braces.
#define EXPECT_VEC2_NEAR(a, b)                                                                               \
    do {                                                                                                     \
        auto _va = (a);                                                                                      \
        auto _vb = (b);                                                                                      \
        EXPECT_NEAR(_va.x, _vb.x, 1e-3f) << #a;                                                              \
        EXPECT_NEAR(_va.y, _vb.y, 1e-3f) << #a;                                                              \
    } while (0)

#define EXPECT_RECT_NEAR(a, b)                                                                               \
    do {                                                                                                     \
        auto _ra = (a);                                                                                      \
        auto _rb = (b);                                                                                      \
        EXPECT_NEAR(_ra.x, _rb.x, 1e-3f) << #a << " x";                                                      \
        EXPECT_NEAR(_ra.y, _rb.y, 1e-3f) << #a << " y";                                                      \
        EXPECT_NEAR(_ra.width, _rb.width, 1e-3f) << #a << " width";                                          \
        EXPECT_NEAR(_ra.height, _rb.height, 1e-3f) << #a << " height";                                       \
    } while (0)
