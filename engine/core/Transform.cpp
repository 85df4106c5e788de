/*
 * Keeps the object tree and works out world placement from local values. Each transform owns its
 * child game objects, so reparenting moves ownership from one list to another. Setters store a
 * changed value and call MarkDirty, which raises the version and flags the subtree;
 * localToWorldMatrix then rebuilds on demand, parent first. World rotation and scale come from
 * walking up the parents, not from the matrix.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Only the local values are copied: the new transform starts with no parent, no children and a
// dirty matrix.
Transform::Transform(const Transform& o)
    : Component(o), _localPosition(o._localPosition), _localScale(o._localScale),
      _localRotationZ(o._localRotationZ) {}

Transform::~Transform() = default;

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? path.size() - start : slash - start);
        // Empty parts are skipped, so "/a//b" and "a/b/" find the same object as "a/b".
        if (part.empty()) {
            if (slash == std::string_view::npos) break;
            start = slash + 1;
            continue;
        }
        const Transform* next = nullptr;
        // The first match in sibling order wins and the search does not back up: if the first "a"
        // has no "b", a second "a" is not tried for "a/b".
        for (auto& c : cur->_children)
            if (c->name == part && !c->IsDestroyPending()) {
                next = c->transform();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // An empty path gives this transform itself; a path of slashes alone gives null.
    return const_cast<Transform*>(cur == this && !path.empty() ? nullptr : cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        for (size_t i = 0; i < _parent->_children.size(); ++i)
            if (_parent->_children[i].get() == gameObject()) return static_cast<int>(i);
        return 0;
    }
    if (Scene* s = gameObject()->scene()) {
        for (size_t i = 0; i < s->_roots.size(); ++i)
            if (s->_roots[i].get() == gameObject()) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == gameObject(); });
        if (it == list.end()) return;
        auto keep = std::move(*it);
        list.erase(it);
        // Clamped after the removal, when the list is one shorter. In a list of 4, the huge index
        // from SetAsLastSibling becomes 3, which is the end of the remaining 3.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, std::move(keep));
    };
    if (_parent) {
        move(_parent->_children);
        _parent->OnParentChanged(); // layout groups reorder
    } else if (Scene* s = gameObject()->scene()) {
        move(s->_roots);
    }
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

std::unique_ptr<GameObject> Transform::DetachChild(GameObject* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](auto& p) { return p.get() == child; });
    if (it == _children.end()) return nullptr;
    auto keep = std::move(*it);
    _children.erase(it);
    return keep;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    GameObject* go = gameObject();
    // Activity and world values must be read before the links change, because they depend on the
    // old parent chain.
    bool wasActive = go->activeInHierarchy();
    Vec3 worldPos = position();
    float worldRot = rotationZ();
    Vec3 worldScale = lossyScale();

    std::unique_ptr<GameObject> owned;
    if (_parent)
        owned = _parent->DetachChild(go);
    else if (go->scene())
        owned = go->scene()->DetachRoot(go);
    // Nothing has been changed yet if neither the parent nor the scene owned the object.
    if (!owned) return;

    Transform* oldParent = _parent;
    _parent = newParent;
    GameObject::HierarchyChanged();
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
        go->SetSceneRecursive(newParent->gameObject()->scene());
    } else {
        Scene* s = go->scene() ? go->scene() : SceneManager::GetActiveScene();
        s->_roots.push_back(std::move(owned));
        go->SetSceneRecursive(s);
    }
    if (worldPositionStays) {
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::One();
        float parentRot = newParent ? newParent->rotationZ() : 0.f;
        // World rotation 90 under a parent at 30 becomes local 60, and world scale 6 under a
        // parent scale of 2 becomes 3. An axis where the parent scale is 0 gets 0 instead of a
        // division by zero.
        _localRotationZ = worldRot - parentRot;
        _localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0};
        // Needed before SetPosition, which returns early when the local position comes out equal
        // and would then leave the old parent's matrix cached.
        MarkDirty();
        SetPosition(worldPos);
    } else {
        MarkDirty();
    }
    // The callbacks run once links and local values are final, so they see the new placement.
    if (oldParent) oldParent->OnParentChanged();
    if (newParent) newParent->OnParentChanged();
    OnParentChanged();
    // Compared with the state from before the move, so going from one active parent to another
    // propagates nothing.
    bool nowActive = go->activeInHierarchy();
    if (wasActive != nowActive) go->PropagateActive(nowActive);
}

void Transform::SetLocalPosition(Vec3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    MarkDirty();
}

Vec3 Transform::position() const { return localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}); }

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == _localScale) return;
    _localScale = s;
    MarkDirty();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    // Scales are multiplied axis by axis with rotation left out, so a rotated child of an unevenly
    // scaled parent gets only an approximation of what the matrix does.
    for (const Transform* t = _parent; t; t = t->_parent) s = s.Scale(t->_localScale);
    return s;
}

void Transform::SetLocalRotationZ(float degrees) {
    if (degrees == _localRotationZ) return;
    _localRotationZ = degrees;
    MarkDirty();
}

float Transform::rotationZ() const {
    // The sum is not wrapped: 350 under a parent at 20 gives 370.
    float r = _localRotationZ;
    for (const Transform* t = _parent; t; t = t->_parent) r += t->_localRotationZ;
    return r;
}

void Transform::SetRotationZ(float degrees) { SetLocalRotationZ(degrees - (_parent ? _parent->rotationZ() : 0.f)); }

const Mat4& Transform::localToWorldMatrix() const {
    if (_worldDirty) {
        Mat4 local = Mat4::TRS(_localPosition, _localRotationZ, _localScale);
        // Asking the parent cleans its matrix too, which keeps the rule that InvalidateWorld
        // depends on for stopping early.
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

uint64_t Transform::WorldVersion() const {
    uint64_t v = 0;
    // Versions only grow, so while the parent chain stays the same, a change to any link raises
    // the sum: 3 + 1 is 4, and 5 after the parent moves.
    for (const Transform* t = this; t; t = t->_parent) v += t->_version;
    return v;
}

void Transform::CopyLayoutFrom(const Transform& other) {
    // Written directly rather than through the setters, so the copy counts as one change, even
    // when the values are equal.
    _localPosition = other._localPosition;
    _localScale = other._localScale;
    _localRotationZ = other._localRotationZ;
    MarkDirty();
}

void Transform::MarkDirty() {
    // Raised even if the matrix is already dirty, since InvalidateWorld returns early then and
    // caches would miss the change.
    ++_version;
    OnTransformChanged();
    InvalidateWorld();
}

// A clean child implies a clean parent, so a dirty transform's subtree is already dirty.
void Transform::InvalidateWorld() {
    if (_worldDirty) return;
    _worldDirty = true;
    for (auto& c : _children) c->transform()->InvalidateWorld();
}

} // namespace engine
