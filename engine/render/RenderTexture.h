// A small pool of temporary render targets, so one-off captures (a level preview) do not allocate a
// screen-sized texture each time. A released target draws nothing, and it is handed out again only once
// nobody else holds it, so a stale holder can never show a newer picture. Not a general texture cache.
#pragma once
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture {
public:
    // A cleared (transparent) render target of exactly this size. `depthBuffer` is accepted for the
    // well-known call shape and ignored: 2D drawing needs none. Null with a logged error on a bad size.
    static std::shared_ptr<Texture> GetTemporary(int width, int height, int depthBuffer = 0);
    // Gives a temporary target back. Releasing anything else, or twice, logs and does nothing.
    static void ReleaseTemporary(const std::shared_ptr<Texture>& texture);
    // Idle targets kept for reuse (at most MaxIdle); drops them all with ClearPool.
    static int IdleCount();
    static void ClearPool();
    static constexpr int MaxIdle = 4;
};

} // namespace engine
