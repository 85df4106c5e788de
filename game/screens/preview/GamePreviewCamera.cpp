/*
 * Copies the level camera's framing into a preview camera and renders it to a texture on request.
 * SetCamera must run before CaptureCamera for the picture to match the level, and again after the
 * level camera moves or changes size.
 */
#include "game/screens/preview/GamePreviewCamera.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/UIUtils.h"

using namespace engine;

VT_REGISTER_COMPONENT(GamePreviewCamera, [](FieldReader& r, GamePreviewCamera& c) {
    r.ReadRef("previewCamera", c._previewCamera);
})

void GamePreviewCamera::SetCamera(Camera* levelCamera) {
    Camera* preview = _previewCamera.Get();
    if (!preview || !levelCamera) return;
    preview->transform()->SetPosition(levelCamera->transform()->position());
    preview->orthographic = true;
    preview->orthographicSize = levelCamera->orthographicSize;
    preview->SetEnabled(false);
}

std::shared_ptr<Texture> GamePreviewCamera::CaptureCamera() {
    Camera* preview = _previewCamera.Get();
    // This exit leaves the earlier capture in place.
    if (!preview) {
        Debug::LogError("GamePreviewCamera: no preview camera in the game root");
        return nullptr;
    }
    // The previous picture is dropped here; whoever still shows it keeps it until it takes another.
    _captureRT.reset();
    int width = UIUtils::GetScreenWidth(), height = UIUtils::GetScreenHeight();
    auto target = Texture::CreateRenderTarget(width, height, "GamePreviewCapture");
    // The old capture is already dropped, so after a failed creation CurrentCapture is null too.
    if (!target) return nullptr;
    preview->SetEnabled(true);
    preview->targetTexture = target;
    preview->Render();
    // Releases the camera's share of the texture, leaving it to _captureRT and the callers.
    preview->targetTexture.reset();
    preview->SetEnabled(false);
    _captureRT = target;
    return _captureRT;
}
