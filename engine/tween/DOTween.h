// The tweening entry points, named as in the well-known library the game code is written against:
// DOTween::To for any value, DOTween::Sequence, and kills by target. Shortcuts for the transform
// live in TransformTweens.h.
//
// Writing a shortcut for another component (UI fades, anchored positions, camera sizes...):
// build it on To() with a getter and a setter of the component's value, and SetTarget the
// component, so the tween dies with it and DOTween::Kill(component) finds it:
//
//     Tween DOFade(CanvasGroup* g, float end, float duration) {
//         if (!g) { Debug::LogError("DOFade: no canvas group"); return {}; }
//         return DOTween::To<float>([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); },
//                                   end, duration).SetTarget(g);
//     }
//
// The raw pointer in the lambdas is safe: the manager never calls a getter or setter once the
// target is destroyed. Start values are read at the tween's first update (after its delay), not
// when it is made. Value kinds: float, int (rounded), Vec2, Vec3, Color.
#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class DOTween {
public:
    // The ease of tweens that set none (sequences default to linear).
    static Ease defaultEase;

    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
                          std::is_same_v<T, Vec3> || std::is_same_v<T, Color>,
                      "tweens animate float, int, Vec2, Vec3 or Color");
        auto core = std::make_unique<detail::Tweener<T>>();
        core->getter = std::move(getter);
        core->setter = std::move(setter);
        core->end = end;
        core->duration = duration > 0 ? duration : 0;
        return Tween(TweenManager::Instance().Add(std::move(core)));
    }

    static engine::Sequence Sequence();

    // Kills every tween that animates `target` (sequences included when one of their tweens
    // does); with `complete` each first jumps to its end and runs OnComplete. Returns the count.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int TotalPlayingTweens();
};

} // namespace engine
