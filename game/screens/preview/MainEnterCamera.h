// The zoom from the home screen into a level: a perspective camera that looks at the loaded map
// through a window (the mask) in a world-space canvas whose background stands for the home screen.
// At the start the window covers on screen what the home screen's preview frame covered; the camera
// and the canvas then fly forward while the field of view narrows to the level camera's view, so the
// framed picture grows into the level. It draws above the interface while it runs and is hidden
// otherwise. It loads nothing: Play's callback, 0.9 s in, closes the home screen and starts the level.
// The canvas waits at the distance the camera stood from it when the camera first started; the game root
// places the camera so that this is the map's plane seen from 2 behind a level camera at z -10.
#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/MonoSingleton.h"

class MainEnterCamera : public MonoSingleton<MainEnterCamera> {
    VT_COMPONENT(MainEnterCamera)
public:
    static constexpr float ZoomSeconds = 1.f;
    static constexpr float FieldOfViewSeconds = 0.5f;
    static constexpr float CallbackSeconds = 0.9f;
    // The enter camera starts this far behind the level camera; the canvas ends this far in front.
    static constexpr float CameraBehindLevel = 2.f;
    static constexpr float CanvasEndAheadOfLevel = 5.f;
    static constexpr float Rad2Deg = 57.29578f;
    static constexpr float Deg2Rad = 0.017453292f;

    engine::Ref<engine::Camera> camera;
    // The level camera; found at "GameRoot/GameCamera" when not set.
    engine::Ref<engine::Camera> gameMainCamera;
    engine::Ref<engine::RectTransform> rectCanvas;
    engine::Ref<engine::RectTransform> rectMask;
    // The home screen's look around the window: its pictures (raw images below it) leave the mask's
    // rectangle open.
    engine::Ref<engine::RectTransform> rectBg;
    float mask_width_height_radio = 1.f;

    // `rectSize` is the preview frame's size and `screenSize` the screen's, in the same units;
    // `callback` runs 0.9 s after the start. A frame off the screen's centre by `rectCentre` (same
    // units) is met where it is: the camera starts that far off the level's centre and comes back.
    void StartEnterGame(engine::Vec2 rectSize, engine::Vec2 screenSize, std::function<void()> callback,
                        engine::Vec2 rectCentre = {});
    bool IsEntering() const { return _entering; }
    // The zoom's two fields of view (degrees), the window's size and the background's size of the last
    // start.
    float StartFieldOfView() const { return _startFov; }
    float TargetFieldOfView() const { return _targetFov; }

    void Start() override;
    void OnDestroy() override;

private:
    void LayoutBackground(engine::Vec2 maskSize, engine::Vec2 bgSize, engine::Vec2 holeCentre);
    void Finish();

    engine::Vec3 _initPosRectCanvas;
    engine::Tween _canvasZ;
    engine::Tween _fov;
    engine::Tween _cameraZ;
    float _startFov = 0.f;
    float _targetFov = 0.f;
    bool _entering = false;
    bool _started = false;
};
