// Position, rotation (about z, in degrees) and scale of a game object, and the owner of its children.
// World matrices are cached and invalidated down the tree when anything above changes.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
    VT_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform& o);
    ~Transform() override;

    Transform* parent() const { return _parent; }
    // Moves this object (and its subtree) under a new parent or, with null, to the scene root.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // Slash path below this transform, inactive children included; null when absent.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform* other) const;

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);
    Vec3 lossyScale() const;
    // Rotation about z in degrees (the only rotation a 2D game uses).
    float localRotationZ() const { return _localRotationZ; }
    void SetLocalRotationZ(float degrees);
    float rotationZ() const;
    void SetRotationZ(float degrees);
    Vec3 localEulerAngles() const { return {0, 0, _localRotationZ}; }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotationZ(e.z); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    // Bumped whenever this transform or one above it changes; lets caches check freshness cheaply.
    uint64_t WorldVersion() const;

    // Copies position, rotation and scale (and, for rect transforms, their layout values).
    virtual void CopyLayoutFrom(const Transform& other);
    // Called after the parent changed (rect transforms mark their layout dirty).
    virtual void OnParentChanged() {}
    // Called when this transform's own values changed (use WorldVersion to see changes above).
    virtual void OnTransformChanged() {}

protected:
    void MarkDirty();

private:
    void InvalidateWorld();
    friend class GameObject;
    std::unique_ptr<GameObject> DetachChild(GameObject* child);

    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    Vec3 _localPosition;
    Vec3 _localScale{1, 1, 1};
    float _localRotationZ = 0;
    mutable Mat4 _world;
    mutable bool _worldDirty = true;
    uint64_t _version = 1;
};

} // namespace engine
