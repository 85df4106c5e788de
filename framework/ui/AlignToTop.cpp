/*
 * Keeps a sprite's top edge at a set screen distance by going from world to screen and back each
 * frame. Start must find both the renderer and the camera before Update does any work.
 */
#include "framework/ui/AlignToTop.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"

using engine::FieldReader;

VT_REGISTER_COMPONENT(AlignToTop,
                      [](FieldReader& r, AlignToTop& c) { r.Read("distanceFromTop", c.distanceFromTop); })

void AlignToTop::Start() {
    _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    _mainCamera = engine::Camera::main();
    if (!_spriteRenderer || !_mainCamera) {
        engine::Debug::LogError("SpriteRenderer or Camera not found!");
        return;
    }
    _ready = true;
    // Taken once at the start: a 1440-pixel width gives 1.333, turning a distance of 100 into
    // about 133 pixels.
    _ratio = static_cast<float>(engine::Screen::width()) / 1080.f;
    Align();
}

void AlignToTop::Update() {
    if (_ready) Align();
}

void AlignToTop::Align() {
    engine::SpriteRenderer* sr = _spriteRenderer.Get();
    engine::Camera* cam = _mainCamera.Get();
    if (!sr || !cam) return;
    float s = sr->bounds().height;
    engine::Vec3 p = transform()->position();
    // The top edge's screen depth is reused for the way back, so the new height is found at the
    // sprite's own distance.
    engine::Vec3 screenTop = cam->WorldToScreenPoint({p.x, p.y + s / 2, p.z});
    float y = static_cast<float>(engine::Screen::height()) - distanceFromTop * _ratio;
    engine::Vec3 world = cam->ScreenToWorldPoint({screenTop.x, y, screenTop.z});
    transform()->SetPosition({p.x, world.y - s / 2, p.z});
}
