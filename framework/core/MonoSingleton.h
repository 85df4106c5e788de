// Base of the process-wide scene components: Instance finds an active T in the loaded scenes or makes
// an object named after the class with a T on it; the component survives scene loads. A second T that
// wakes while one exists removes its own object. Main thread only.
#pragma once
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

template <class T> class MonoSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* t = _instance.Get(); t && !t->IsDestroyPending()) return t;
        _instance = FindInScenes();
        if (!_instance) {
            auto* go = engine::GameObject::Create(ShortTypeName());
            T* created = go->AddComponent<T>(); // wakes at once and stores itself
            _instance = created;
        }
        return _instance.Get();
    }

    // Derived classes that override the wake step call this first.
    void Awake() override {
        engine::GameObject::DontDestroyOnLoad(gameObject());
        T* current = _instance.Get();
        if (current && !current->IsDestroyPending() && current != static_cast<T*>(this)) {
            // The engine is still inside this component's creation, so the object is switched off now
            // and removed at the end of the frame: from here on it takes no part in anything.
            gameObject()->SetActive(false);
            engine::Object::Destroy(gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
    }

    // The class name without namespaces ("CoroutineUtil").
    static std::string ShortTypeName() {
        if constexpr (requires { T::StaticTypeName(); }) {
            return T::StaticTypeName();
        } else {
            int status = 0;
            std::unique_ptr<char, void (*)(void*)> d(
                abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
            std::string name = status == 0 && d ? d.get() : typeid(T).name();
            size_t colon = name.rfind("::");
            return colon == std::string::npos ? name : name.substr(colon + 2);
        }
    }

private:
    static T* FindInScenes() {
        for (engine::Scene* s : engine::SceneManager::AllScenes()) {
            for (engine::GameObject* root : s->GetRootGameObjects()) {
                for (T* t : root->GetComponentsInChildren<T>(false))
                    if (!t->IsDestroyPending()) return t;
            }
        }
        return nullptr;
    }

    static inline engine::Ref<T> _instance;
};
