// Takes the home screen's picture of the loaded level: a second camera that copies the level
// camera's framing and renders once into a screen-sized texture when asked. It is not a live view:
// it is enabled only for that one render. Each capture is a texture of its own, so a frame that
// still shows an earlier capture keeps it (shared ownership) and never draws a recycled one.
#pragma once
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "framework/core/MonoSingleton.h"

class GamePreviewCamera : public MonoSingleton<GamePreviewCamera> {
    VT_COMPONENT(GamePreviewCamera)
public:
    engine::Ref<engine::Camera> _previewCamera;

    // The level camera was set up: the preview camera takes its position and orthographic size.
    void SetCamera(engine::Camera* levelCamera);
    // Renders the preview camera once; null (logged) without a preview camera.
    std::shared_ptr<engine::Texture> CaptureCamera();
    const std::shared_ptr<engine::Texture>& CurrentCapture() const { return _captureRT; }

private:
    std::shared_ptr<engine::Texture> _captureRT;
};
