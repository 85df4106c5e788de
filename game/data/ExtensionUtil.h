// Short operations on engine objects used by every screen: switch an object only when its state
// differs, get-or-add a component, canvas-group show/hide, URL escaping for mail addresses, vector
// conversion and the Hindi text correction. Each takes the object it works on first.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/data/DelayedCallRunner.h"

namespace engine {
class CanvasGroup;
class Text;
class Transform;
} // namespace engine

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

    // Direct children in index order; the count is read again at every step, so children added or
    // removed while walking are seen.
    static std::vector<engine::Transform*> GetChildrens(engine::Transform* t);

    // A small press bounce: scale to 0.9 in 0.1 s and back to 1 in 0.1 s, then the callback. Returns
    // the bounce's length (0.2), or 0 and nothing for a null transform.
    static float HitFeedback(engine::Transform* t, std::function<void()> callback);
    // The same as an awaitable.
    static engine::Task<void> HitFeedback(engine::Transform* t);

    // Canvas group shown (alpha 1, interactable, blocks rays) or hidden (alpha 0, lets rays through).
    static void Enable(engine::CanvasGroup* group);
    static void Disable(engine::CanvasGroup* group);
    static void SetData(engine::CanvasGroup* group, float alpha, bool interactable, bool blocksRaycasts);

    // In Hindi the text is set again so its shaping pass runs; our text component shapes Devanagari
    // itself, so the text is unchanged. Nothing in other languages.
    static void CorrectionText(engine::Text* text);

    // Percent-encodes every UTF-8 byte outside the unreserved set (A-Z a-z 0-9 - _ . ~): a space is
    // "%20" and a plus "%2B", and typed text cannot add "&" or "=" fields to an address.
    static std::string EscapeURL(const std::string& text);

    static bool IsNotNullOrEmpty(const std::string& s) { return !s.empty(); }
    static engine::Vec2 ToVector2(engine::Vec3 v) { return {v.x, v.y}; }
    static engine::Vec3 ToVector3(engine::Vec2 v) { return {v.x, v.y, 0}; }
};
