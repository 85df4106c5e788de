// Scales sprite renderers to fill its camera's view by a fill model (show all, cover, fit height,
// fit width, show 90 % of the width). Waking only takes the camera; scaling runs when asked.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

class SpriteAdapter : public engine::Behaviour {
    VT_COMPONENT(SpriteAdapter)
public:
    enum class EUpdateType { UpdateOnAwake = 0, UpdateOnViewportChanged = 1 };
    enum class EFillModel { ShowAll = 0, Full = 1, WithHeight = 2, WithWidth = 3, Show90Percent = 4 };
    struct SpriteInfo {
        engine::Ref<engine::SpriteRenderer> Value;
        EFillModel Model = EFillModel::ShowAll;
    };

    SpriteAdapter() = default;
    SpriteAdapter(const SpriteAdapter&) = default;

    EUpdateType TickType = EUpdateType::UpdateOnAwake;
    std::vector<SpriteInfo> Members;
    engine::Ref<engine::Camera> Viewport;
    float ScreenRatio = 0;

    void Awake() override;
    // Multiplies the renderer's local scale so its sprite fills the view as the model says.
    void AdaptSpriteRender(SpriteInfo spriteInfo);
};
