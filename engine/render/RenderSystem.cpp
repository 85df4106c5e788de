/*
 * Turns the live cameras and renderers into one picture per frame. For each camera a RenderContext
 * is built, its target and clip are pushed, and the renderers that pass the ownership, mask and
 * view tests are sorted and drawn. Culling and drawing read the same context, so they agree on
 * where things land. RenderFrame runs these passes between BeginFrame and EndFrame, with overlays
 * last, and presenting is a separate system later in the same phase.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

namespace engine {

Color RenderSystem::clearColor = Color::Black();

namespace {

EngineHooks& H() {
    static EngineHooks* h = new EngineHooks(); // kept through static destruction, as the engine is
    return *h;
}

// Layer decides before order: layer 0 with order 5 draws before layer 1 with order -3. The sort
// must be stable, since ties keep the order of the incoming list.
void SortForDrawing(std::vector<Renderer*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Renderer* a, const Renderer* b) {
        if (a->sortingLayerID != b->sortingLayerID) return a->sortingLayerID < b->sortingLayerID;
        return a->sortingOrder < b->sortingOrder;
    });
}

// An exception stops here and is logged, so the remaining renderers still draw and the caller
// still reaches its clip and target pops.
void DrawGuarded(Renderer* r, const RenderContext& ctx) {
    try {
        r->Draw(ctx);
    } catch (const std::exception& e) {
        Debug::LogException(std::string(r->TypeName()) + ": " + e.what());
    } catch (...) {
        Debug::LogException(std::string(r->TypeName()) + ": unknown exception");
    }
}

bool InMask(const Camera& cam, const Renderer* r) {
    int layer = r->gameObject() ? r->gameObject()->layer : 0;
    // Keeps the shift below within 0 to 31; shifting a 32-bit value further, or by a negative
    // count, is undefined.
    if (layer < 0 || layer > 31) layer = 0;
    // With mask 5 (binary 101), layer 2 gives 5 >> 2 = 1 and is seen, while layer 1 gives 2, whose
    // low bit is 0, and is not.
    return (static_cast<unsigned>(cam.cullingMask) >> layer) & 1u;
}

// Off-screen renderers are skipped when their whole box projects outside the viewport.
bool OutsideView(const Renderer* r, const RenderContext& ctx) {
    Rect b = r->WorldBounds();
    // A box with no extent either way cannot be judged, so it counts as in view; one that is flat
    // in a single direction is still tested.
    if (b.width <= 0 && b.height <= 0) return false;
    Vec3 corners[4] = {{b.x, b.y}, {b.xMax(), b.y}, {b.xMax(), b.yMax()}, {b.x, b.yMax()}};
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        if (!ctx.InDepthRange(corners[i])) return false; // let the renderer decide
        Vec3 s = ctx.ToScreen(corners[i]);
        if (i == 0) {
            x0 = x1 = s.x;
            y0 = y1 = s.y;
        } else {
            x0 = std::min(x0, s.x);
            x1 = std::max(x1, s.x);
            y0 = std::min(y0, s.y);
            y1 = std::max(y1, s.y);
        }
    }
    const Rect& v = ctx.viewport;
    // Compares the extent of all four corners, so a box larger than the viewport is kept although
    // every corner lies outside. Touching counts as visible: with a right edge at 800, a box
    // starting at 800 is drawn and one starting at 801 is skipped.
    return x1 < v.x || x0 > v.xMax() || y1 < v.y || y0 > v.yMax();
}

RenderContext ContextFor(const Camera& cam) {
    RenderContext ctx;
    ctx.camera = &cam;
    ctx.worldToScreen = cam.WorldToTargetPixels();
    ctx.worldToView = cam.worldToCameraMatrix();
    ctx.nearClip = cam.nearClipPlane;
    ctx.farClip = cam.farClipPlane;
    ctx.targetWidth = cam.TargetWidth();
    ctx.targetHeight = cam.TargetHeight();
    Rect pr = cam.pixelRect();
    // Flips the camera's bottom-up rectangle to top-down: on a target 600 high, y 100 with height
    // 200 becomes 600 - 100 - 200 = 300.
    ctx.viewport = {pr.x, static_cast<float>(ctx.targetHeight) - pr.y - pr.height, pr.width, pr.height};
    return ctx;
}

std::vector<Renderer*> Collect(const Camera& cam, const RenderContext& ctx) {
    std::vector<Renderer*> out;
    for (const Ref<Renderer>& ref : Renderer::All()) {
        Renderer* r = ref.Get();
        // Draws comes first, so bounds are projected only for renderers this camera would draw at
        // all.
        if (!r || !RenderSystem::Draws(cam, *r) || OutsideView(r, ctx)) continue;
        out.push_back(r);
    }
    SortForDrawing(out);
    return out;
}

} // namespace

void RenderSystem::EnsureInstalled() {
    if (!H().BeginInstall()) return;
    Engine& e = Engine::Instance();
    H().Keep(e.AddSystem(
        FramePhase::Render, [] { RenderFrame(); }, DrawOrder));
    H().Keep(e.AddSystem(
        FramePhase::Render, [] { Graphics::Present(); }, PresentOrder));
}

bool RenderSystem::Draws(const Camera& camera, const Renderer& r) {
    if (r.IsDestroyPending() || !r.isActiveAndEnabled() || r.IsScreenOverlay()) return false;
    const Camera* owner = r.OwnerCamera();
    // An owned renderer bypasses the mask: its owner draws it whatever its layer, and other
    // cameras never do.
    return owner ? owner == &camera : InMask(camera, &r);
}

std::vector<Renderer*> RenderSystem::VisibleRenderers(const Camera& camera) {
    return Collect(camera, ContextFor(camera));
}

void RenderSystem::RenderCamera(const Camera& cam) {
    Draw(cam, true);
}

void RenderSystem::Draw(const Camera& cam, bool clear) {
    if (!Graphics::IsReady()) return;
    // Both target checks return before anything is pushed, which keeps the target and clip stacks
    // balanced.
    if (cam.targetTexture && cam.targetTexture->isReleased()) return;
    if (cam.targetTexture && !cam.targetTexture->isRenderTarget()) {
        Debug::LogError("Camera: target texture '" + cam.targetTexture->name() + "' is not a render target");
        return;
    }
    Graphics::PushRenderTarget(cam.targetTexture.get());
    RenderContext ctx = ContextFor(cam);
    Graphics::PushClipRect(ctx.viewport);
    if (clear && cam.clearFlags == CameraClearFlags::SolidColor) Graphics::Clear(cam.backgroundColor);
    for (Renderer* r : Collect(cam, ctx))
        DrawGuarded(r, ctx);
    Graphics::PopClipRect();
    Graphics::PopRenderTarget();
}

void RenderSystem::DrawOverlays() {
    if (!Graphics::IsReady()) return;
    std::vector<Renderer*> list;
    for (const Ref<Renderer>& ref : Renderer::All()) {
        Renderer* r = ref.Get();
        if (r && !r->IsDestroyPending() && r->isActiveAndEnabled() && r->IsScreenOverlay()) list.push_back(r);
    }
    if (list.empty()) return;
    SortForDrawing(list);
    RenderContext ctx;
    ctx.targetWidth = Graphics::ScreenWidth();
    ctx.targetHeight = Graphics::ScreenHeight();
    ctx.viewport = {0, 0, static_cast<float>(ctx.targetWidth), static_cast<float>(ctx.targetHeight)};
    // Overlay world space is screen pixels with y up; the target's y runs down.
    ctx.worldToScreen.At(1, 1) = -1.f;
    // Together the two entries give height - y: on a 600 pixel screen, y 50 lands at 550.
    ctx.worldToScreen.At(1, 3) = static_cast<float>(ctx.targetHeight);
    for (Renderer* r : list)
        DrawGuarded(r, ctx);
}

void RenderSystem::RenderFrame() {
    if (!Graphics::IsReady()) return;
    std::vector<Camera*> cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta; // render-to-texture cameras first, so screen cameras can show their pictures
        return a->depth < b->depth;
    });
    // The first camera on the screen usually clears all of it: then that is the frame's one clear
    // (a full-screen fill costs as much as drawing a map layer).
    const Camera* first = nullptr;
    // The list is already sorted, so this finds the screen camera with the lowest depth.
    for (const Camera* c : cams)
        if (!c->targetTexture) {
            first = c;
            break;
        }
    bool firstClearsAll = false;
    if (first && first->clearFlags == CameraClearFlags::SolidColor) {
        Rect pr = first->pixelRect();
        // On an 800 by 600 screen, a camera 400 wide fails this test; the frame then starts with
        // clearColor and the camera clears its own rectangle.
        firstClearsAll = pr.x <= 0 && pr.y <= 0 && pr.xMax() >= static_cast<float>(Graphics::ScreenWidth()) &&
                         pr.yMax() >= static_cast<float>(Graphics::ScreenHeight());
    }
    Graphics::BeginFrame(firstClearsAll ? first->backgroundColor : clearColor);
    // Only that first camera skips its clear; later ones still apply their own clear flags.
    for (Camera* c : cams)
        Draw(*c, !(firstClearsAll && c == first));
    DrawOverlays();
    Graphics::EndFrame();
}

} // namespace engine
