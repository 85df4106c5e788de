// A named node of a scene: active flag, one Transform (or RectTransform), components, children.
// A scene owns its root objects; a parent transform owns its children; an object owns its components.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Makes an object at the root of the active scene, or under `parent`. A custom transform
    // (a RectTransform) may be passed in.
    static GameObject* Create(std::string name, Transform* parent = nullptr,
                              std::unique_ptr<Transform> transform = nullptr);
    // Deep copy of `original` under `parent` (or at the active scene's root). Components are copied
    // through Clone and re-pointed into the copy; the copy wakes when it is active.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    // First active root-to-leaf match of a slash path in the loaded scenes ("UIRoot/Root").
    static GameObject* Find(std::string_view path);

    ~GameObject() override;

    Transform* transform() const { return _transform.get(); }
    Scene* scene() const { return _scene; }
    bool activeSelf() const { return _activeSelf; }
    // Cached: renderers and the event system ask it for many objects a frame. Any activation or
    // parent change anywhere bumps one counter, which invalidates every cached answer.
    bool activeInHierarchy() const {
        return _activeEpoch == s_hierarchyEpoch ? _activeCached : ComputeActiveInHierarchy();
    }
    static void HierarchyChanged() { ++s_hierarchyEpoch; }
    void SetActive(bool active);
    int layer = 0;
    std::string tag;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    // Swaps the transform for another kind (RectTransform), keeping children and values.
    Transform* ReplaceTransform(std::unique_ptr<Transform> t);

    template <class T>
    T* GetComponent() const {
        if (auto t = dynamic_cast<T*>(_transform.get())) return t;
        for (auto& c : _components)
            if (auto t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if (auto t = dynamic_cast<T*>(_transform.get())) out.push_back(t);
        for (auto& c : _components)
            if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // This object and its subtree in hierarchy order (depth first, children in sibling order).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(this, includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform.get(); t; t = t->parent())
            if (auto c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Slash path from the scene root ("UIRoot/Root/HomeView").
    std::string Path() const;

    // Keeps this root object alive when scenes load and unload.
    static void DontDestroyOnLoad(GameObject* go);

protected:
    void DestroyNow() override;

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Engine;
    explicit GameObject(std::string name);

    template <class T>
    static void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !go->activeInHierarchy()) return;
        auto mine = go->GetComponents<T>();
        out.insert(out.end(), mine.begin(), mine.end());
        for (int i = 0; i < go->transform()->childCount(); ++i)
            CollectInChildren<T>(go->transform()->GetChild(i)->gameObject(), includeInactive, out);
    }
    bool ComputeActiveInHierarchy() const;
    // Sends Awake/OnEnable or OnDisable to the subtree after an activation change.
    void PropagateActive(bool nowActive);
    void NotifyComponentActive(Component* c, bool nowActive);
    void RemoveComponent(Component* c);
    void SetSceneRecursive(Scene* s);
    void DestroyTree(); // OnDisable then OnDestroy on the subtree, children first

    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _destroying = false;
    mutable bool _activeCached = false;
    mutable uint64_t _activeEpoch = 0;
    inline static uint64_t s_hierarchyEpoch = 1;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

} // namespace engine
