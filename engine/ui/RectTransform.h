// A transform with a rectangle: anchors in the parent's rectangle, a pivot, an anchored position and a
// size delta, from which the local position and the rectangle follow. Children are re-placed as soon
// as a rectangle changes, so reads are always current. It does not lay children out (layout groups do).
// All values are in the parent canvas's units, y up.
#pragma once
#include <cstdint>

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
    VT_COMPONENT(RectTransform)
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    RectTransform(const RectTransform& o);
    ~RectTransform() override;

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    Vec3 anchoredPosition3D() const { return {_anchoredPosition.x, _anchoredPosition.y, localPosition().z}; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    // Lower-left corner relative to the lower-left anchor, upper-right corner relative to the upper-right
    // one.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPosition3D(Vec3 v);
    void SetSizeDelta(Vec2 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets several values with one re-placement of the subtree.
    void SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

    // The rectangle in local space: x, y of the lower-left corner relative to the pivot.
    Rect rect() const { return _rect; }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    void GetLocalCorners(Vec3 corners[4]) const;
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Bumped whenever the rectangle (size or pivot) changes.
    uint64_t RectVersion() const { return _rectVersion; }

    void CopyLayoutFrom(const Transform& other) override;
    void OnParentChanged() override;
    void OnTransformChanged() override;

private:
    RectTransform* ParentRect() const;
    Vec2 AnchorReference() const; // point in the parent's local space the anchored position is measured from
    // Recomputes the rectangle and local position from the layout values, then re-places the children.
    void Apply();
    void ReplaceChildren();
    void NotifyDimensions();
    void NotifyParentChanged();
    void NotifyChildrenChanged();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    Rect _rect{-50, -50, 100, 100};
    Vec2 _appliedLocal;     // the local position this rect last wrote
    bool _applying = false; // set while this rect writes its own local position
    Transform* _lastParent = nullptr;
    int _movesWhileReparenting = 0;
    uint64_t _rectVersion = 1;
};

} // namespace engine
