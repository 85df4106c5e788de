// The zoom from the home screen into a level: a perspective camera in front of a world-space
// canvas that shows the level's preview picture in a window (the mask) over the home background.
// At the start the window sits where the home screen's preview frame is, at its size; the camera
// then flies into the window until the picture fills the screen, which is what the level camera
// shows once the level is up. It draws above the interface while it runs and is hidden otherwise.
// It loads nothing: Play's callback, 0.9 s in, closes the home screen and starts the level.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/MonoSingleton.h"

class MainEnterCamera : public MonoSingleton<MainEnterCamera> {
    VT_COMPONENT(MainEnterCamera)
public:
    static constexpr float ZoomSeconds = 1.f;
    static constexpr float CallbackSeconds = 0.9f;

    engine::Ref<engine::Camera> camera;
    // The level camera; found at "GameRoot/GameCamera" when not set.
    engine::Ref<engine::Camera> gameMainCamera;
    engine::Ref<engine::RectTransform> rectCanvas;
    engine::Ref<engine::RectTransform> rectMask;
    engine::Ref<engine::RectTransform> rectBg;
    // The picture shown in the window (a raw image on the mask or below it).
    engine::Ref<engine::RawImage> rawImagePreview;
    float mask_width_height_radio = 1.f;

    // `rectSize` is the preview frame's size and `screenSize` the screen's, in the same units (the
    // interface's); `rectCentre` is the frame's centre relative to the screen's centre. `picture` is
    // what the frame shows. `callback` runs 0.9 s after the start.
    void StartEnterGame(engine::Vec2 rectSize, engine::Vec2 screenSize, std::function<void()> callback,
                        engine::Vec2 rectCentre = {}, std::shared_ptr<engine::Texture> picture = nullptr);
    bool IsEntering() const { return _entering; }

    void Start() override;
    void OnDestroy() override;

private:
    void Finish();

    engine::Vec3 _initPosRectCanvas;
    engine::Tween _zoom;
    bool _entering = false;
    bool _started = false;
};
