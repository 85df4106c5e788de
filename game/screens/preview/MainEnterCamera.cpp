#include "game/screens/preview/MainEnterCamera.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "game/data/CoroutineUtil.h"

using namespace engine;

VT_REGISTER_COMPONENT(MainEnterCamera, [](FieldReader& r, MainEnterCamera& c) {
    r.ReadRef("camera", c.camera);
    r.ReadRef("gameMainCamera", c.gameMainCamera);
    r.ReadRef("rectCanvas", c.rectCanvas);
    r.ReadRef("rectMask", c.rectMask);
    r.ReadRef("rectBg", c.rectBg);
    r.ReadRef("rawImagePreview", c.rawImagePreview);
})

namespace {
// The canvas plane lies this far in front of the level camera's plane (the level camera does not
// see the canvas's layer, so the distance only has to keep it in front of the enter camera).
constexpr float CanvasAheadOfLevel = 5.f;
} // namespace

void MainEnterCamera::Start() {
    _started = true;
    if (Camera* c = camera.Get()) c->gameObject()->SetActive(false);
    if (RectTransform* canvas = rectCanvas.Get()) {
        canvas->gameObject()->SetActive(false);
        _initPosRectCanvas = canvas->anchoredPosition3D();
    }
    if (RectTransform* mask = rectMask.Get(); mask && mask->rect().width > 0)
        mask_width_height_radio = mask->rect().height / mask->rect().width;
}

void MainEnterCamera::StartEnterGame(Vec2 rectSize, Vec2 screenSize, std::function<void()> callback,
                                     Vec2 rectCentre, std::shared_ptr<Texture> picture) {
    if (!_started) Start();
    if (!gameMainCamera) {
        if (GameObject* go = GameObject::Find("GameRoot/GameCamera"))
            gameMainCamera = go->GetComponent<Camera>();
    }
    Camera* cam = camera.Get();
    Camera* level = gameMainCamera.Get();
    RectTransform* canvas = rectCanvas.Get();
    RectTransform* mask = rectMask.Get();
    RectTransform* bg = rectBg.Get();
    // The callback is the level start: it must run even when the zoom cannot be shown.
    Ref<MainEnterCamera> self(this);
    auto runCallback = [callback] {
        if (callback) callback();
    };
    if (!cam || !level || !canvas || !mask || !bg || rectSize.x <= 0 || rectSize.y <= 0 ||
        screenSize.x <= 0 || screenSize.y <= 0) {
        CoroutineUtil::Instance()->StartDelayed(CallbackSeconds, runCallback);
        return;
    }
    _zoom.Kill();
    Vec3 p = level->transform()->position();
    float s = level->orthographicSize;
    float k = canvas->localScale().y != 0 ? canvas->localScale().y : 1.f;

    // The window is the level view at the canvas's scale: 2S high in world units, screen-shaped.
    float screenRatio = screenSize.y / screenSize.x;
    mask_width_height_radio = screenRatio;
    float maskH = 2.f * s / k;
    float maskW = maskH / screenRatio;
    mask->SetSizeDelta({maskW, maskH});
    if (RawImage* raw = rawImagePreview.Get()) {
        if (picture) raw->SetTexture(picture);
        raw->gameObject()->SetActive(raw->texture() != nullptr);
    }
    // The background stands for the whole screen around the frame, at the window's scale.
    float unitsPerScreenUnit = maskW / rectSize.x;
    Vec2 bgSize{screenSize.x * unitsPerScreenUnit, screenSize.y * maskH / rectSize.y};
    bg->SetSizeDelta(bgSize);
    // The frame is off the screen's centre by rectCentre: the background moves the other way so
    // the window lands where the frame is.
    Vec2 offset{-rectCentre.x * unitsPerScreenUnit, -rectCentre.y * maskH / rectSize.y};
    bg->SetAnchoredPosition(offset);

    float canvasZ = p.z + CanvasAheadOfLevel;
    canvas->gameObject()->SetActive(true);
    canvas->transform()->SetPosition({p.x, p.y, canvasZ});
    // One field of view; the distance sets how much of the canvas is seen: the background's height
    // at the start, the window's at the end.
    cam->orthographic = false;
    float fov = cam->fieldOfView > 1 && cam->fieldOfView < 179 ? cam->fieldOfView : 60.f;
    cam->fieldOfView = fov;
    float tanHalf = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    float startDistance = bgSize.y * k * 0.5f / tanHalf;
    float endDistance = maskH * k * 0.5f / tanHalf;
    Vec2 startXY{p.x - offset.x * k, p.y - offset.y * k};
    cam->transform()->SetPosition({startXY.x, startXY.y, canvasZ - startDistance});
    cam->gameObject()->SetActive(true);
    _entering = true;

    Ref<Camera> camRef(cam);
    auto t = std::make_shared<float>(0.f);
    _zoom = DOTween::To<float>([t] { return *t; },
                               [t, camRef, startXY, p, canvasZ, startDistance, endDistance](float v) {
                                   *t = v;
                                   Camera* c = camRef.Get();
                                   if (!c) return;
                                   float d = startDistance + (endDistance - startDistance) * v;
                                   Vec2 xy = Vec2::Lerp(startXY, {p.x, p.y}, v);
                                   c->transform()->SetPosition({xy.x, xy.y, canvasZ - d});
                               },
                               1.f, ZoomSeconds)
                .SetEase(Ease::OutQuad)
                .OnComplete([self] {
                    if (MainEnterCamera* m = self.Get()) m->Finish();
                })
                .SetTarget(this);
    CoroutineUtil::Instance()->StartDelayed(CallbackSeconds, runCallback);
}

void MainEnterCamera::Finish() {
    _entering = false;
    if (RectTransform* canvas = rectCanvas.Get()) {
        canvas->SetAnchoredPosition3D(_initPosRectCanvas);
        canvas->gameObject()->SetActive(false);
    }
    if (Camera* c = camera.Get()) c->gameObject()->SetActive(false);
    if (RawImage* raw = rawImagePreview.Get()) raw->SetTexture(nullptr);
}

void MainEnterCamera::OnDestroy() {
    _zoom.Kill();
}
