/*
 * Lends out render targets and takes them back through one shared idle list. GetTemporary prefers
 * an idle texture of the exact size that nobody else holds and otherwise creates one.
 * ReleaseTemporary flags the texture as released, which makes cameras skip it, before queueing it
 * for reuse.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<Texture>>& Idle() {
    static auto* idle = new std::vector<std::shared_ptr<Texture>>();
    return *idle;
}
} // namespace

std::shared_ptr<Texture> RenderTexture::GetTemporary(int width, int height, int depthBuffer) {
    auto& idle = Idle();
    for (auto it = idle.begin(); it != idle.end(); ++it) {
        const auto& t = *it;
        // use_count 1: only the pool holds it, no caller can still be showing it.
        if (t->width() == width && t->height() == height && t.use_count() == 1) {
            // `t` refers into the list, so the copy must be taken before the erase destroys that
            // element.
            auto out = t;
            idle.erase(it);
            // Without this reset, cameras would go on skipping the target and its next release
            // would be refused as a double one.
            out->_released = false;
            if (Graphics::IsReady()) {
                Graphics::PushRenderTarget(out.get());
                Graphics::Clear(Color::Clear());
                Graphics::PopRenderTarget();
            }
            return out;
        }
    }
    auto t = Texture::CreateRenderTarget(width, height,
                                         "TempRT " + std::to_string(width) + "x" + std::to_string(height));
    if (t) t->_temporary = true;
    return t;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    if (!texture->_temporary) {
        Debug::LogError("RenderTexture: '" + texture->name() + "' is not a temporary render target");
        return;
    }
    if (texture->_released) {
        Debug::LogWarning("RenderTexture: '" + texture->name() + "' was released twice");
        return;
    }
    texture->_released = true;
    auto& idle = Idle();
    idle.push_back(texture);
    // The oldest entry goes first: with MaxIdle 4, a fifth idle target pushes out the front one.
    if (static_cast<int>(idle.size()) > MaxIdle) idle.erase(idle.begin());
}

int RenderTexture::IdleCount() {
    return static_cast<int>(Idle().size());
}

void RenderTexture::ClearPool() {
    Idle().clear();
}

} // namespace engine
