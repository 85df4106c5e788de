/*
 * Draws a round hole into a dark overlay by writing a centre and a radius to the overlay image's
 * material. Awake takes the material; both Show methods go through ShowHole, which stores the
 * target and canvas and lets UpdateTipShow measure them. Because both are stored, the hole can be
 * placed again later without arguments, until another Show call replaces them.
 */
#include "game/level/tutorial/TipShaderController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

VT_REGISTER_COMPONENT(TipShaderController, [](FieldReader& r, TipShaderController& c) {
    r.ReadRef("levelViewRect", c.levelViewRect);
    r.ReadRef("_highLight", c._highLight);
    r.ReadRef("_parent", c._parent);
    r.ReadRef("_noviceGuidanceHighLight", c._noviceGuidanceHighLight);
    r.ReadRef("_img", c._img);
    r.Read("_shrinkNum", c._shrinkNum);
    r.ReadRef("_animTip", c._animTip);
})

// The material is the copy's own overlay's, taken again when the copy wakes.
TipShaderController::TipShaderController(const TipShaderController& o)
    : Behaviour(o), levelViewRect(o.levelViewRect), _highLight(o._highLight), _parent(o._parent),
      _noviceGuidanceHighLight(o._noviceGuidanceHighLight), _img(o._img), _imgTarget(o._imgTarget),
      _rectCanvas(o._rectCanvas), _shrinkNum(o._shrinkNum), _animTip(o._animTip) {}

void TipShaderController::Awake() {
    if (Image* img = _img.Get()) _material = img->material();
    ResetMat();
}

void TipShaderController::ResetMat() {
    if (Button* b = _noviceGuidanceHighLight.Get()) {
        // CloseTip comes through here too, so a listener added to this button lasts for one
        // showing at most.
        b->onClick.RemoveAllListeners();
        b->SetInteractable(false);
    }
    if (_material) {
        _material->SetFloat(Slider, 0);
        _material->SetVector(Center, {0, 0, 0, 0});
    }
    if (Image* img = _img.Get()) img->SetEnabled(false);
}

void TipShaderController::ShowNoviceGuidanceHighLight(Image* tip, RectTransform* rectTipCanvas) {
    if (GameObject* p = _parent.Get()) p->SetActive(true);
    if (Button* b = _noviceGuidanceHighLight.Get()) b->SetInteractable(true);
    ShowHole(tip, rectTipCanvas);
}

void TipShaderController::ShowScaleHighLight(RectTransform* rectTipCanvas, Image* tip) {
    ShowHole(tip, rectTipCanvas);
}

// A null argument falls back to the template's reference. ResetMat leaves the radius at 0, so
// UpdateTipShow has to run on each showing or the old reset values would stay in the material.
void TipShaderController::ShowHole(Image* tip, RectTransform* rectTipCanvas) {
    if (!rectTipCanvas) rectTipCanvas = levelViewRect.Get();
    if (!tip) tip = _highLight.Get();
    _imgTarget = tip;
    _rectCanvas = rectTipCanvas;
    Image* img = _img.Get();
    if (img) img->SetColor(OverlayColor);
    UpdateTipShow();
    if (img) {
        img->SetEnabled(true);
        img->transform()->SetAsLastSibling();
    }
}

// The radius comes from the target's width alone. With side midpoints at canvas x -50 and 50 the
// distance is 100, half of it is 50, and the default _shrinkNum of 10 makes 60. Without a target
// or material nothing changes.
void TipShaderController::UpdateTipShow() {
    Image* target = _imgTarget.Get();
    if (!target || !_material) return;
    Vec3 c[4]; // bottom-left, top-left, top-right, bottom-right
    target->rectTransform()->GetWorldCorners(c);
    Vec3 leftMid = (c[0] + c[1]) * 0.5f;
    Vec3 topMid = (c[1] + c[2]) * 0.5f;
    Vec3 rightMid = (c[2] + c[3]) * 0.5f;
    Vec2 left = WorldToCanvasPos(leftMid);
    Vec2 right = WorldToCanvasPos(rightMid);
    Vec2 centre = WorldToCanvasPos({topMid.x, leftMid.y, leftMid.z});
    _material->SetVector(Center, {centre.x, centre.y, 0, 0});
    _material->SetFloat(Slider, Vec2::Distance(left, right) * 0.5f + static_cast<float>(_shrinkNum));
}

Vec2 TipShaderController::WorldToCanvasPos(Vec3 worldPos) const {
    Vec2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(_rectCanvas.Get(), worldPos.xy(), nullptr,
                                                             local);
    return local;
}

// Also switches off the root after ShowScaleHighLight, which never switches it on itself.
void TipShaderController::CloseTip() {
    ResetMat();
    if (GameObject* p = _parent.Get()) p->SetActive(false);
}
