// Components live on a game object, which owns them. Component is the base for data and drawing
// components; Behaviour (Behaviour.h) adds the scripted callbacks and the enabled flag.
#pragma once
#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Source object id to its copy, filled by Instantiate so clones can re-point their references.
struct CloneMap {
    std::unordered_map<uint32_t, Object*> map;
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const Object*>(original)->GetInstanceID());
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
    template <class T>
    Ref<T> Remap(const Ref<T>& original) const {
        return Ref<T>(Remap(original.Get()));
    }
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o) {}
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    template <class T>
    T* GetComponent() const;

    // The registered type name ("Image", "HomeView"); VT_COMPONENT defines it.
    virtual const char* TypeName() const { return "Component"; }
    // A copy for Instantiate; null when the component cannot be copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a whole tree was cloned: re-point references into the copied tree.
    virtual void OnCloned(const CloneMap&) {}

    // Lifecycle hooks every component receives (Behaviour adds the per-frame ones).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A component that has its own enabled flag answers it here.
    virtual bool IsEnabledSelf() const { return true; }

    bool IsAwake() const { return _awake; }

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject* _gameObject = nullptr;
    bool _awake = false;
    bool _enabledNotified = false; // OnEnable sent and not yet matched by OnDisable
};

// Defines TypeName and Clone (through the copy constructor) for a component class.
#define VT_COMPONENT(Class)                                                                                  \
public:                                                                                                      \
    static constexpr const char* StaticTypeName() { return #Class; }                                         \
    const char* TypeName() const override { return #Class; }                                                 \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Class>(*this); } \
                                                                                                             \
private:

} // namespace engine
