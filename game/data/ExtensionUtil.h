// Short operations on engine objects used by every screen: switch an object only when its state
// differs, get-or-add a component, canvas-group show/hide, URL escaping for mail addresses, vector
// conversion and the Hindi text correction. Each takes the object it works on first.
#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/data/DelayedCallRunner.h"

class ExtensionUtil {
public:
    // Nothing for null; otherwise only when the object's own flag differs, so an unchanged state
    // sends no enable or disable notices.
    static void UpdateActive(engine::Component* component, bool active);
    static void UpdateActive(engine::GameObject* go, bool active);

    template <class T> static T* GetOrAddComponent(engine::Component* component) {
        return component ? GetOrAddComponent<T>(component->gameObject()) : nullptr;
    }
    template <class T> static T* GetOrAddComponent(engine::GameObject* go) {
        if (!go) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        return go->AddComponent<T>();
    }

    // Runs the callback once after `seconds` of game time, on the behaviour's object: deactivating or
    // destroying that object drops it. A null behaviour gives an empty handle and never calls.
    static DelayedHandle StartDelayed(engine::Behaviour* behaviour, float seconds,
                                      std::function<void()> callback);
    // After `frames` frames; with frames <= 0 the callback runs at once, inside this call.
    static DelayedHandle StartDelayed(engine::Behaviour* behaviour, int frames,
                                      std::function<void()> callback);
    static void StopDelayed(const DelayedHandle& handle);

    // Percent-encodes every UTF-8 byte outside the unreserved set (A-Z a-z 0-9 - _ . ~): a space is
    // "%20" and a plus "%2B", and typed text cannot add "&" or "=" fields to an address.
    static std::string EscapeURL(const std::string& text);

    static bool IsNotNullOrEmpty(const std::string& s) { return !s.empty(); }
    static engine::Vec2 ToVector2(engine::Vec3 v) { return {v.x, v.y}; }
    static engine::Vec3 ToVector3(engine::Vec2 v) { return {v.x, v.y, 0}; }
};
