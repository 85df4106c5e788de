// The tutorial's darkening overlay: a full-screen image drawn with the "UI/HoleMask" material, so the
// screen darkens everywhere except a round hole around a target image (by default the highlight
// frame). It only places the hole and shows or hides the overlay; it does not decide when.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"

class TipShaderController : public engine::Behaviour {
    VT_COMPONENT(TipShaderController)
public:
    TipShaderController() = default;
    TipShaderController(const TipShaderController& o);

    // Black at two thirds: the map stays readable under the overlay.
    static constexpr engine::Color OverlayColor{0, 0, 0, 0.66f};

    // Set in the template.
    engine::Ref<engine::RectTransform> levelViewRect;
    engine::Ref<engine::Image> _highLight;
    engine::Ref<engine::GameObject> _parent;
    engine::Ref<engine::Button> _noviceGuidanceHighLight;
    // Taken from the overlay image when the object wakes.
    std::shared_ptr<engine::Material> _material;
    engine::Ref<engine::Image> _img;
    engine::Ref<engine::Image> _imgTarget;
    engine::Ref<engine::RectTransform> _rectCanvas;
    // Canvas units added to the hole's radius, so the target's edge is not cut.
    int _shrinkNum = 10;
    int Slider = engine::Material::PropertyToID("_Slider");
    int Center = engine::Material::PropertyToID("_Center");
    engine::Ref<engine::Animator> _animTip;

    engine::Animator* AnimTip() const { return _animTip.Get(); }

    // Shows the overlay with its button, the hole around `tip` (default the highlight frame) in the
    // coordinates of `rectTipCanvas` (default levelViewRect).
    void ShowNoviceGuidanceHighLight(engine::Image* tip = nullptr,
                                     engine::RectTransform* rectTipCanvas = nullptr);
    // The same hole without showing the overlay's root or arming its button.
    void ShowScaleHighLight(engine::RectTransform* rectTipCanvas = nullptr, engine::Image* tip = nullptr);
    void CloseTip();
    // No hole, no listeners, overlay image off.
    void ResetMat();
    // Places the hole around the current target again (after the target or the canvas moved).
    void UpdateTipShow();
    // A world point as a point of the current canvas rectangle (the point taken straight along the
    // view axis, as an overlay canvas would).
    engine::Vec2 WorldToCanvasPos(engine::Vec3 worldPos) const;

    void Awake() override;

private:
    void ShowHole(engine::Image* tip, engine::RectTransform* rectTipCanvas);
};
