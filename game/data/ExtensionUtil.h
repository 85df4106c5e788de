// Short operations on engine objects used by every screen: switch an object only when its state
// differs, get-or-add a component, canvas-group show/hide, URL escaping for mail addresses, vector
// conversion and the Hindi text correction. Each takes the object it works on first.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/data/DelayedCallRunner.h"

namespace engine {
class CanvasGroup;
class Text;
class Transform;
} // namespace engine

// A step-wise routine that has not started yet: called with a token it starts, and it ends at its
// next wait once the token is cancelled. ExtensionUtil::DelayedFire makes one; CoroutineUtil::Begin
// runs one.
using Routine = std::function<engine::Task<void>(engine::CancellationToken)>;

// The direct children of a transform in index order, read as the walk goes: the child count is asked
// again at every step, so a child added while walking is met and a walk over a list that shrank
// stops where it now ends. Nothing for a null or destroyed transform.
class ChildSequence {
public:
    struct End {};
    class Iterator {
    public:
        Iterator(engine::Ref<engine::Transform> parent) : _parent(parent) {}
        engine::Transform* operator*() const { return _parent->GetChild(_index); }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        bool operator==(End) const {
            engine::Transform* p = _parent.Get();
            return !p || _index >= p->childCount();
        }

    private:
        engine::Ref<engine::Transform> _parent;
        int _index = 0;
    };
    explicit ChildSequence(engine::Transform* parent) : _parent(parent) {}
    Iterator begin() const { return Iterator(_parent); }
    End end() const { return {}; }

private:
    engine::Ref<engine::Transform> _parent;
};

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
    // The same waits as routines that have not started: the callback runs once after `seconds` of
    // game time, or after `frames` frames (at once for frames <= 0), unless the routine's token is
    // cancelled first.
    static Routine DelayedFire(float seconds, std::function<void()> callback);
    static Routine DelayedFire(int frames, std::function<void()> callback);

    static ChildSequence GetChildrens(engine::Transform* t) { return ChildSequence(t); }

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
