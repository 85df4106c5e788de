#include "game/level/LevelMapLayers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/level/InteractionItem.h"

namespace {

// A plain, whole-picture sprite drawn exactly where `base` is drawn, so merging it changes no pixel.
bool DrawsLike(const engine::SpriteRenderer& layer, const engine::SpriteRenderer& base) {
    const auto& s = layer.sprite;
    const auto& b = base.sprite;
    if (!s || !s->texture() || s->texture()->isRenderTarget()) return false;
    if (layer.flipX || layer.flipY || !(layer.color == engine::Color::White())) return false;
    if (layer.gameObject()->layer != base.gameObject()->layer) return false;
    if (s->texture()->width() != b->texture()->width() || s->texture()->height() != b->texture()->height())
        return false;
    const engine::Rect whole{0, 0, static_cast<float>(s->texture()->width()), static_cast<float>(s->texture()->height())};
    if (!(s->rect() == whole) || !(b->rect() == whole)) return false;
    if (!(s->normalizedPivot() == b->normalizedPivot()) || s->pixelsPerUnit() != b->pixelsPerUnit()) return false;
    return std::memcmp(layer.transform()->localToWorldMatrix().m, base.transform()->localToWorldMatrix().m,
                       sizeof(engine::Mat4::m)) == 0;
}

bool Shown(const engine::Renderer& r) {
    return r.enabled() && r.gameObject()->activeInHierarchy();
}

} // namespace

int LevelMapLayers::Prepare(engine::Scene* scene) {
    if (!scene) return 0;
    // Everything drawn on the level's sorting layer, in the order a camera draws it.
    std::vector<engine::Renderer*> drawn;
    for (const auto& ref : engine::Renderer::All())
        if (engine::Renderer* r = ref.Get(); r && !r->IsScreenOverlay()) drawn.push_back(r);
    auto* first = static_cast<engine::SpriteRenderer*>(nullptr);
    for (engine::Renderer* r : drawn)
        if (r->gameObject()->scene() == scene && Shown(*r)) {
            auto* sr = dynamic_cast<engine::SpriteRenderer*>(r);
            if (sr && sr->sprite && !r->gameObject()->GetComponent<Map::InteractionItem>() &&
                (!first || r->sortingOrder < first->sortingOrder))
                first = sr;
        }
    if (!first || !first->sprite || !first->sprite->texture() || !first->sprite->texture()->isOpaque()) return 0;
    const int sortingLayer = first->sortingLayerID;
    // Only what the cameras that draw the background draw can come between its layers: the screen's
    // canvases and what other cameras draw are drawn apart. A camera may still be switched off while
    // the level loads.
    std::vector<const engine::Camera*> cameras;
    for (const auto& ref : engine::Camera::All())
        if (const engine::Camera* c = ref.Get(); c && engine::RenderSystem::Draws(*c, *first)) cameras.push_back(c);
    auto drawnWith = [&](const engine::Renderer* r) {
        return cameras.empty() || std::any_of(cameras.begin(), cameras.end(), [&](const engine::Camera* c) {
                   return engine::RenderSystem::Draws(*c, *r);
               });
    };
    std::erase_if(drawn, [&](engine::Renderer* r) { return r->sortingLayerID != sortingLayer || !drawnWith(r); });
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](engine::Renderer* a, engine::Renderer* b) { return a->sortingOrder < b->sortingOrder; });
    auto at = std::find(drawn.begin(), drawn.end(), first);
    // Nothing of any scene may be drawn before the background, or merging would cover it.
    if (at != drawn.begin()) return 0;
    std::vector<engine::SpriteRenderer*> merged{first};
    for (++at; at != drawn.end(); ++at) {
        auto* sr = dynamic_cast<engine::SpriteRenderer*>(*at);
        if (!sr || sr->gameObject()->scene() != scene || !Shown(*sr) ||
            sr->gameObject()->GetComponent<Map::InteractionItem>() || !DrawsLike(*sr, *first))
            break;
        merged.push_back(sr);
    }
    if (merged.size() == 1) {
        first->sprite->texture()->SetKeepScaled(true);
        return 0;
    }
    std::vector<const engine::Texture*> over;
    for (size_t i = 1; i < merged.size(); ++i)
        over.push_back(merged[i]->sprite->texture().get());
    // The background's sprite is let go first, so that its pixels, when nothing else holds them,
    // become the merged picture's instead of being copied.
    const engine::Sprite& s = *first->sprite;
    const engine::Rect rect = s.rect();
    const engine::Vec2 pivot = s.normalizedPivot();
    const float ppu = s.pixelsPerUnit();
    const engine::Vec4 border = s.border();
    const std::string spriteName = s.name;
    std::shared_ptr<engine::Texture> base = s.texture();
    const std::weak_ptr<engine::Texture> held = base; // alive on failure only if something else holds it
    const std::string name = base->name() + " (merged)";
    first->sprite.reset();
    auto flat = engine::Texture::Flatten(std::move(base), over, name);
    std::shared_ptr<engine::Sprite> sprite =
        flat ? engine::Sprite::Create(flat, rect, pivot, ppu, border, spriteName) : nullptr;
    if (!sprite) {
        engine::Debug::LogError("LevelMapLayers: cannot merge the map layers under " + spriteName);
        if (auto kept = held.lock()) first->sprite = engine::Sprite::Create(kept, rect, pivot, ppu, border, spriteName);
        return 0;
    }
    flat->SetKeepScaled(true);
    first->sprite = sprite;
    for (size_t i = 1; i < merged.size(); ++i) {
        merged[i]->SetEnabled(false);
        merged[i]->sprite.reset(); // its pixels are in the merged picture now
    }
    return static_cast<int>(merged.size()) - 1;
}
