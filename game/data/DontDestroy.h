// Keeps its object alive across scene loads from the moment it starts.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class DontDestroy : public engine::Behaviour {
    VT_COMPONENT(DontDestroy)
public:
    void Start() override { engine::GameObject::DontDestroyOnLoad(gameObject()); }
};
