/*
 * Holds the shared helpers that act on engine objects. Delays come in two kinds: StartDelayed
 * parks the callback on a DelayedCallRunner component of the behaviour's object, so its life
 * follows that object, while DelayedFire only builds a routine that waits by itself once started
 * and ends through its token. The rest are direct changes to a transform, canvas group or text,
 * and they do nothing for a null target.
 */
#include "game/data/ExtensionUtil.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/web/UrlEscape.h"
#include "game/data/ILUtil.h"

void ExtensionUtil::UpdateActive(engine::Component* component, bool active) {
    if (component) UpdateActive(component->gameObject(), active);
}

void ExtensionUtil::UpdateActive(engine::GameObject* go, bool active) {
    if (go && go->activeSelf() != active) go->SetActive(active);
}

std::string ExtensionUtil::EscapeURL(const std::string& text) {
    return engine::UrlEscape::Component(text);
}

DelayedHandle ExtensionUtil::StartDelayed(engine::Behaviour* behaviour, float seconds,
                                          std::function<void()> callback) {
    if (!behaviour || !behaviour->gameObject()) return {};
    // The runner is reused when the object already has one, so the object's delays share one list.
    // Even zero seconds waits for the runner's Update, unlike the frame overload below. The
    // argument type picks the overload: 1.f means seconds, 1 means frames, and a plain 1.0 is
    // ambiguous and does not compile.
    return GetOrAddComponent<DelayedCallRunner>(behaviour)->AfterSeconds(seconds, std::move(callback));
}

DelayedHandle ExtensionUtil::StartDelayed(engine::Behaviour* behaviour, int frames,
                                          std::function<void()> callback) {
    if (!behaviour || !behaviour->gameObject()) return {};
    if (frames <= 0) {
        // Nothing stays pending after this, hence the empty handle.
        if (callback) callback();
        return {};
    }
    return GetOrAddComponent<DelayedCallRunner>(behaviour)->AfterFrames(frames, std::move(callback));
}

void ExtensionUtil::StopDelayed(const DelayedHandle& handle) {
    // The handle's reference yields null once the runner is destroyed, and an empty handle never
    // had one, so stopping late or twice has no effect.
    if (auto* runner = handle.runner.Get()) runner->Stop(handle.id);
}

namespace {
// The parameters are taken by value so that they live in the coroutine's own frame and outlast the
// lambda that started it.
engine::Task<void> FireAfterSeconds(double seconds, std::function<void()> callback,
                                    engine::CancellationToken token) {
    co_await engine::Delay(seconds, token);
    if (callback) callback();
}

engine::Task<void> FireAfterFrames(int frames, std::function<void()> callback,
                                   engine::CancellationToken token) {
    for (int i = 0; i < frames; ++i)
        co_await engine::NextFrame(token);
    if (callback) callback();
}
} // namespace

Routine ExtensionUtil::DelayedFire(float seconds, std::function<void()> callback) {
    // The callback is copied at each start, not moved out, so one routine can be started several
    // times.
    return [seconds, callback = std::move(callback)](engine::CancellationToken token) {
        return FireAfterSeconds(seconds, callback, std::move(token));
    };
}

Routine ExtensionUtil::DelayedFire(int frames, std::function<void()> callback) {
    return [frames, callback = std::move(callback)](engine::CancellationToken token) {
        return FireAfterFrames(frames, callback, std::move(token));
    };
}

float ExtensionUtil::HitFeedback(engine::Transform* t, std::function<void()> callback) {
    if (!t) return 0;
    auto seq = engine::DOTween::Sequence();
    seq.Append(engine::DOScale(t, 0.9f, 0.1f));
    seq.Append(engine::DOScale(t, 1.f, 0.1f));
    if (callback) seq.OnComplete(std::move(callback));
    seq.SetTarget(t);
    // The sum of the two 0.1 s tweens above; change it together with them.
    return 0.2f;
}

engine::Task<void> ExtensionUtil::HitFeedback(engine::Transform* t) {
    if (!t) co_return;
    // The transform may be destroyed during the first 0.1 s, so it is looked up again before
    // scaling back; if it is gone, the task simply ends.
    engine::Ref<engine::Transform> ref(t);
    co_await engine::DOScale(t, 0.9f, 0.1f).SetTarget(t);
    if (auto* live = ref.Get()) co_await engine::DOScale(live, 1.f, 0.1f).SetTarget(live);
}

void ExtensionUtil::Enable(engine::CanvasGroup* group) {
    SetData(group, 1.f, true, true);
}

void ExtensionUtil::Disable(engine::CanvasGroup* group) {
    SetData(group, 0.f, false, false);
}

void ExtensionUtil::SetData(engine::CanvasGroup* group, float alpha, bool interactable, bool blocksRaycasts) {
    if (!group) return;
    group->alpha = alpha;
    group->interactable = interactable;
    group->blocksRaycasts = blocksRaycasts;
}

void ExtensionUtil::CorrectionText(engine::Text* text) {
    if (!text || !ILUtil::IsNeedCorrection()) return;
    // The copy gives SetText an argument independent of the component's own string.
    text->SetText(std::string(text->text()));
}
