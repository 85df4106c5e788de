/*
 * Turns pointer events on a button into a scale tween and a click sound. Awake fixes the target
 * transform and its rest scale, and both pointer handlers tween towards a value derived from that
 * stored scale. The handlers act only while ifPlayAnimation is set, so clearing that flag silences
 * the press sound as well.
 */
#include "game/screens/widgets/ButtonAnimation.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "game/data/GameConst.h"

using namespace engine;

VT_REGISTER_COMPONENT(ButtonAnimation, [](FieldReader& r, ButtonAnimation& c) {
    r.Read("customPlaySoundPath", c.CustomPlaySoundPath);
    r.Read("playeSound", c.PlayeSound);
    r.ReadRef("myButton", c.MyButton);
    r.ReadRef("animationTransform", c.animationTransform);
    r.Read("ifPlayAnimation", c.ifPlayAnimation);
})

void ButtonAnimation::Awake() {
    Transform = animationTransform ? animationTransform : Ref<engine::Transform>(transform());
    // Taken once: a scale that other code gives the target later is replaced by this one on the
    // next release.
    scaleOriginal = Transform->localScale();
    // An animator on the object would fight the press scale every frame.
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(false);
    if (!MyButton) MyButton = GetComponent<Button>();
}

void ButtonAnimation::OnPointerDown(PointerEventData&) {
    Button* button = MyButton.Get();
    engine::Transform* t = Transform.Get();
    if (!ifPlayAnimation || !button || !t || !button->IsInteractable()) return;
    PlayEffectMusic();
    // Scaled from the rest scale, not the current one, so quick repeated presses do not compound:
    // from 1 the target is 0.85 each time.
    DOScale(t, scaleOriginal * PressToScale, ScaleDurationPress).SetEase(Ease::InOutCubic);
}

void ButtonAnimation::OnPointerUp(PointerEventData&) {
    // A button that became non-interactable while held still springs back.
    engine::Transform* t = Transform.Get();
    if (!ifPlayAnimation || !MyButton || !t) return;
    DOScale(t, scaleOriginal, ScaleDurationUnPress);
}

void ButtonAnimation::PlayEffectMusic() {
    if (!PlayeSound) return;
    AudioKit* audio = App::Audio();
    if (!audio) return;
    audio->PlaySound(CustomPlaySoundPath.empty() ? GameConst::Audio_BtnClick : CustomPlaySoundPath,
                     SoundType::UI, false);
}
