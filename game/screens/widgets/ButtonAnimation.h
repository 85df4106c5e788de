// Press feedback of a button: on press (while the button is interactable) a click sound and a quick
// shrink; on release a spring back to the rest scale. It reads the button's state and never clicks it;
// owners switch the component off where a button has no action of its own.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

class ButtonAnimation : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
    VT_COMPONENT(ButtonAnimation)
public:
    static constexpr float PressToScale = 0.85f;
    static constexpr float ScaleDurationPress = 0.15f;
    static constexpr float ScaleDurationUnPress = 0.25f;

    // The click sound's address; empty plays the game's default click.
    std::string CustomPlaySoundPath;
    bool PlayeSound = true;
    engine::Ref<engine::Button> MyButton;
    // What shrinks; the component's own object when none.
    engine::Ref<engine::Transform> animationTransform;
    engine::Vec3 scaleOriginal{1, 1, 1};
    engine::Ref<engine::Transform> Transform;
    bool ifPlayAnimation = true;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void PlayEffectMusic();
};
