#include "game/screens/preview/MainEnterCamera.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraTweens.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/data/CoroutineUtil.h"

using namespace engine;

VT_REGISTER_COMPONENT(MainEnterCamera, [](FieldReader& r, MainEnterCamera& c) {
    r.ReadRef("camera", c.camera);
    r.ReadRef("gameMainCamera", c.gameMainCamera);
    r.ReadRef("rectCanvas", c.rectCanvas);
    r.ReadRef("rectMask", c.rectMask);
    r.ReadRef("rectBg", c.rectBg);
})

namespace {
// The home frame's border, in screen units, drawn round the window so the frame does not lose it.
constexpr float FrameBorder = 20.f;

RectTransform* ChildRect(RectTransform* parent, const char* name) {
    if (!parent) return nullptr;
    Transform* t = parent->Find(name);
    return t ? dynamic_cast<RectTransform*>(t) : nullptr;
}
} // namespace

void MainEnterCamera::Start() {
    if (_started) return;
    _started = true;
    Camera* cam = camera.Get();
    if (cam) cam->gameObject()->SetActive(false);
    if (RectTransform* canvas = rectCanvas.Get()) {
        canvas->gameObject()->SetActive(true);
        float camZ = cam ? cam->transform()->position().z : 0.f;
        canvas->SetAnchoredPosition3D({0, 0, -CameraBehindLevel - camZ});
        _initPosRectCanvas = canvas->anchoredPosition3D();
    }
    if (RectTransform* mask = rectMask.Get(); mask && mask->rect().width > 0)
        mask_width_height_radio = mask->rect().height / mask->rect().width;
}

void MainEnterCamera::StartEnterGame(Vec2 rectSize, Vec2 screenSize, std::function<void()> callback,
                                     Vec2 rectCentre) {
    Start();
    if (!gameMainCamera) {
        if (GameObject* go = GameObject::Find("GameRoot/GameCamera"))
            gameMainCamera = go->GetComponent<Camera>();
    }
    // The callback starts the level: it runs even when the zoom cannot be shown.
    CoroutineUtil::Instance()->StartDelayed(CallbackSeconds, [callback] {
        if (callback) callback();
    });
    Camera* cam = camera.Get();
    Camera* level = gameMainCamera.Get();
    RectTransform* canvas = rectCanvas.Get();
    RectTransform* mask = rectMask.Get();
    RectTransform* bg = rectBg.Get();
    float d = canvas ? std::fabs(canvas->anchoredPosition3D().z) : 0.f;
    // A frame without a size cannot be met: the enter transition divides by it.
    if (!cam || !level || !canvas || !mask || !bg || d <= 0.f || rectSize.x <= 0 || rectSize.y <= 0 ||
        screenSize.x <= 0 || screenSize.y <= 0)
        return;
    _canvasZ.Kill();
    _fov.Kill();
    _cameraZ.Kill();

    Vec3 p = level->transform()->position();
    float s = level->orthographicSize;
    float k = canvas->localScale().y != 0.f ? canvas->localScale().y : 1.f;

    // The half angle at which the level camera's view, seen from where it stands, fills the screen.
    float targetHalf = std::atan(s / std::max(std::fabs(p.z), 1e-4f));
    // The window is the level camera's view at the canvas's scale, whatever the canvas's distance.
    float f = 2.f * std::atan(s / d) * Rad2Deg;
    float w = 2.f * d * std::tan(f * 0.5f * Deg2Rad) * cam->aspect() / k;
    float h = mask_width_height_radio * w;
    mask->SetSizeDelta({w, h});
    // The background is the whole screen around the frame, at the scale at which the frame is the window.
    Vec2 bgSize{screenSize.x * w / rectSize.x, screenSize.y * h / rectSize.y};
    Vec2 frameOffset{rectCentre.x * w / rectSize.x, rectCentre.y * h / rectSize.y};
    LayoutBackground({w, h}, bgSize, frameOffset);
    if (RectTransform* border = ChildRect(mask, "img_border")) {
        border->SetSizeDelta({2.f * FrameBorder * w / rectSize.x, 2.f * FrameBorder * h / rectSize.y});
        if (auto* img = border->gameObject()->GetComponent<Image>())
            img->SetPixelsPerUnitMultiplier(rectSize.x / w);
    }
    // The background's height fills the view at the canvas's distance: the window then covers on screen
    // what the frame covered.
    float startHalf = std::atan(bgSize.y * k * 0.5f / d);
    _startFov = 2.f * startHalf * Rad2Deg;
    _targetFov = 2.f * targetHalf * Rad2Deg;

    // The camera starts behind the level camera, off its centre by the frame's offset, and looks at the
    // canvas standing d ahead on the level's centre line.
    Vec3 camStart{p.x - frameOffset.x * k, p.y - frameOffset.y * k, p.z - CameraBehindLevel};
    cam->transform()->SetPosition(camStart);
    canvas->transform()->SetPosition({p.x, p.y, camStart.z + d});
    cam->orthographic = false;
    cam->fieldOfView = _startFov;
    cam->gameObject()->SetActive(true);
    _entering = true;

    Transform* canvasTransform = canvas->transform();
    Ref<Transform> canvasRef(canvasTransform);
    float canvasFrom = canvasTransform->position().z;
    auto z = std::make_shared<float>(canvasFrom);
    _canvasZ = DOTween::To<float>([z] { return *z; },
                                  [z, canvasRef](float v) {
                                      *z = v;
                                      if (Transform* t = canvasRef.Get()) {
                                          Vec3 pos = t->position();
                                          t->SetPosition({pos.x, pos.y, v});
                                      }
                                  },
                                  p.z + CanvasEndAheadOfLevel, ZoomSeconds)
                   .SetEase(Ease::OutQuad)
                   .SetTarget(canvasTransform);
    _fov = DOFieldOfView(cam, _targetFov, FieldOfViewSeconds);
    Ref<MainEnterCamera> self(this);
    _cameraZ =
        DOMove(cam->transform(), {p.x, p.y, p.z}, ZoomSeconds).SetEase(Ease::OutQuad).OnComplete([self] {
            if (MainEnterCamera* m = self.Get()) m->Finish();
        });
}

void MainEnterCamera::LayoutBackground(Vec2 maskSize, Vec2 bgSize, Vec2 holeCentre) {
    RectTransform* bg = rectBg.Get();
    if (!bg) return;
    // The background is centred on the camera's line of sight; the window sits where the frame was.
    bg->SetSizeDelta(bgSize);
    bg->SetAnchoredPosition({-holeCentre.x, -holeCentre.y});
    auto clamp = [](float v) { return std::min(1.f, std::max(0.f, v)); };
    float u0 = clamp(0.5f + (holeCentre.x - maskSize.x * 0.5f) / bgSize.x);
    float u1 = clamp(0.5f + (holeCentre.x + maskSize.x * 0.5f) / bgSize.x);
    float v0 = clamp(0.5f + (holeCentre.y - maskSize.y * 0.5f) / bgSize.y);
    float v1 = clamp(0.5f + (holeCentre.y + maskSize.y * 0.5f) / bgSize.y);
    // Four pieces of the one picture round the window, each showing its own part of it.
    struct Piece {
        const char* name;
        Rect area; // normalised, origin bottom-left
    };
    const Piece pieces[] = {{"bg_bottom", {0, 0, 1, v0}},
                            {"bg_top", {0, v1, 1, 1 - v1}},
                            {"bg_left", {0, v0, u0, v1 - v0}},
                            {"bg_right", {u1, v0, 1 - u1, v1 - v0}}};
    for (const Piece& piece : pieces) {
        RectTransform* rt = ChildRect(bg, piece.name);
        if (!rt) continue;
        rt->SetAnchorMin({piece.area.x, piece.area.y});
        rt->SetAnchorMax({piece.area.x + piece.area.width, piece.area.y + piece.area.height});
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
        if (auto* raw = rt->gameObject()->GetComponent<RawImage>()) raw->SetUVRect(piece.area);
    }
}

void MainEnterCamera::Finish() {
    _entering = false;
    if (RectTransform* canvas = rectCanvas.Get()) canvas->SetAnchoredPosition3D(_initPosRectCanvas);
    if (Camera* c = camera.Get()) c->gameObject()->SetActive(false);
}

void MainEnterCamera::OnDestroy() {
    _canvasZ.Kill();
    _fov.Kill();
    _cameraZ.Kill();
}
