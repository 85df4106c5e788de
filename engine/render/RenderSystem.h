// Draws the frame in the engine's Render phase: every enabled camera (those with a target texture
// first, then by depth), each drawing the renderers it sees sorted by sorting layer, then order, then
// creation; then the screen overlay renderers (overlay canvases) on top; then presents. It does not
// decide what a renderer looks like, and draws nothing before Graphics::Init.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Renderer;

class RenderSystem {
public:
    // Render-phase orders: the frame is drawn at DrawOrder and presented at PresentOrder, so a system
    // between them (the harness's shots) sees the finished frame.
    static constexpr int DrawOrder = 0;
    static constexpr int PresentOrder = 1000;

    // Hooks the frame into the engine loop (again after an engine reset). Called by every camera and
    // renderer on creation, and by the app at start-up.
    static void EnsureInstalled();

    static void RenderFrame();
    static void RenderCamera(const Camera& camera);
    static void DrawOverlays();
    // The renderers a camera draws this frame, in drawing order (tests and the dump read it).
    static std::vector<Renderer*> VisibleRenderers(const Camera& camera);
    // Whether the camera draws the renderer when it is in view: a live, enabled, non-overlay renderer
    // that the camera owns, or that no camera owns and whose object layer is in the camera's mask.
    static bool Draws(const Camera& camera, const Renderer& renderer);

    // Colour of the screen where no camera draws.
    static Color clearColor;

private:
    // `clear` false: the frame's start already filled the camera's rectangle with its background.
    static void Draw(const Camera& camera, bool clear);
};

} // namespace engine
