// Pins a world-space sprite so its top edge sits a fixed distance below the screen's top edge; the
// distance is given for a 1080-pixel-wide screen and scales with the screen width. Aligns when it
// starts and every frame; without a sprite renderer or a main camera it logs once and does nothing.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

class AlignToTop : public engine::Behaviour {
    VT_COMPONENT(AlignToTop)
public:
    AlignToTop() = default;
    AlignToTop(const AlignToTop&) = default;

    float distanceFromTop = 100;

    void Start() override;
    void Update() override;
    void Align();

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Camera> _mainCamera;
    float _ratio = 1;
    bool _ready = false;
};
