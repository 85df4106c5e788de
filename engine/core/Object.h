// Base of every engine object (game objects and components) and the weak handle Ref<T>.
// Each object takes a slot in a generation-checked table, so a Ref reads null once its object is gone
// instead of dangling. Objects are created and destroyed on the main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    Object(const Object& other); // a copy is a new object: new slot, same name
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    uint32_t GetInstanceID() const { return _slot; }
    uint32_t Generation() const { return _generation; }
    // True once Destroy was asked for; the object goes away at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    // End-of-frame destruction (or after `delay` seconds of scaled time).
    static void Destroy(Object* obj, float delay = 0.f);
    // Destruction now. Never call on an object whose own callback is running further up the stack
    // unless you return straight after.
    static void DestroyImmediate(Object* obj);

    static Object* Resolve(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

protected:
    // Detaches and deletes the object (a game object from its parent or scene, a component from its owner).
    virtual void DestroyNow() = 0;

private:
    friend class Engine;
    friend class GameObject;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    bool _destroyPending = false;
};

// Weak, generation-checked handle. Copyable, comparable, cheap; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) {
        Assign(static_cast<T*>(o.Get()));
    }

    T* Get() const {
        if (_slot == 0) return nullptr;
        Object* o = Object::Resolve(_slot, _generation);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _slot == o._slot && _generation == o._generation; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { _slot = _generation = 0; }
    uint32_t Slot() const { return _slot; }
    // True when the handle was set once (even if the object is gone since).
    bool WasSet() const { return _slot != 0; }

private:
    void Assign(T* p) {
        if (p) {
            const Object* o = p;
            _slot = o->GetInstanceID();
            _generation = o->Generation();
        }
    }
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

} // namespace engine
