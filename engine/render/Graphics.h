// The drawing device every renderer in the engine goes through: an SDL renderer in a window, or
// headless our own rasteriser (Rasterizer.h) drawing into a screen-sized surface whose pixels tests
// read, straight from the textures' pixels (so a picture is held once, not again as a renderer copy).
// Everything is drawn as textured, vertex-coloured triangles, so sprites, sliced and filled images,
// text quads and particles share one path; without a GPU, axis-aligned quads of it become
// colour-modulated blits (a triangle fill is several times slower).
// Coordinates are screen pixels, origin top-left, y down. SDL headers stay inside engine/.
//
// The window is phone-shaped and portrait: the screen is 1080x1920 design pixels (settings
// "window.width"/"window.height") shown at half size in a 540x960 window, so it fits a laptop display.
// The window is resizable because the layout has to be checked on tablet-like and very tall aspect ratios
// too: a resize changes the screen size (twice the window size) and the canvases refit. The frame is
// drawn into a screen-sized texture and copied to the window on Present, so the last frame can always be
// read back, in a window as headless. It does not sort or cull: cameras and canvases do.
//
// Headless, a frame (BeginFrame to EndFrame) is recorded rather than drawn: each drawing call on the
// screen is kept with the pixels it can touch, the calls are compared with the last frame's, and only
// the rectangles where the two differ are drawn again, clipped to them, over the last frame's pixels.
// Within what is redrawn, a call is drawn only where no later opaque call (a fill of an opaque colour,
// an unturned copy of an opaque picture at full alpha) paints over it, so the clear under a map that
// covers the screen costs nothing. The picture is the same as drawing everything; a frame whose calls
// all moved (a camera pan or zoom) redraws the whole screen. Reading the screen in the middle of a frame
// draws what was recorded so far. Setting "render.fullRedraw" (or the environment variable
// VT_FULL_REDRAW=1) redraws the whole screen every frame and every call in it whole, the reference the
// other two must match.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vertex {
    Vec2 position; // screen pixels
    Color color;   // multiplies the texel
    Vec2 uv;       // 0..1 over the whole texture
};

enum class BlendMode { Alpha, Additive, None };

class Graphics {
public:
    struct Options {
        bool headless = true;
        int width = 1080; // window or surface size in pixels
        int height = 1920;
        std::string title = "Vantorelle";
        bool vsync = true;
        bool fullRedraw = false; // redraw the whole screen every frame, every call whole
    };
    // What the last composed frame drew again.
    struct FrameDamage {
        bool composed = false; // the frame was recorded (false: drawn call by call)
        bool full = false;     // the whole screen was redrawn
        int rects = 0;         // rectangles redrawn
        int64_t pixels = 0;    // their area
        int64_t hidden = 0;    // pixels of calls not drawn because a later opaque call covers them
    };
    // Opens the window (or the headless surface). Safe to call again after Shutdown.
    static bool Init(const Options& options);
    static void Shutdown();
    static bool IsReady();
    static bool IsHeadless();

    static int ScreenWidth();
    static int ScreenHeight();
    // Windowed: follows the window; headless: resizes the surface.
    static void Resize(int width, int height);

    static void BeginFrame(Color clear);
    // Draws the recorded frame onto the screen (what changed since the last one); Present and a read of
    // the screen do it too when it was not called.
    static void EndFrame();
    static void Present();
    static void SetFullRedraw(bool on);
    static bool FullRedraw();
    static FrameDamage LastFrameDamage();

    // Draw into a render target (null: back to the screen). Targets nest like a stack.
    static void PushRenderTarget(Texture* target);
    static void PopRenderTarget();
    static int TargetWidth();
    static int TargetHeight();
    static void Clear(Color c);

    // Scissor in the current target's pixels; nested clips intersect.
    static void PushClipRect(const Rect& r);
    static void PopClipRect();

    static void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount, BlendMode blend = BlendMode::Alpha);
    // A textured quad: four corners clockwise from top-left, uv rect in 0..1 (x, y, w, h).
    static void DrawQuad(const Texture* texture, const Vec2 corners[4], const Rect& uv, Color tint,
                         BlendMode blend = BlendMode::Alpha);
    static void FillRect(const Rect& r, Color c);

    // Reads the current render target (a pushed texture, else the screen) as RGBA8, top row first.
    // Outside a frame the screen still holds the last frame.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    static bool SaveScreenshot(const std::string& pngPath);
    // A 1x1 white texture for untextured geometry.
    static const Texture* WhiteTexture();
    static uint64_t DrawCallsThisFrame();
    // Bumped by every Init; textures made on an older device re-upload or read as empty.
    static uint64_t DeviceGeneration();
    // The SDL_Renderer* of the current device (engine/render only); null before Init.
    static void* NativeRenderer();
    // Re-selects the current target and clip after something switched SDL's target behind our back.
    static void RestoreTarget();
    // Windowed: the window changed size (the input layer forwards SDL's event); the screen follows.
    static void OnWindowResized();
    // Windowed: a window point (mouse, touch) in screen pixels; headless returns it unchanged.
    static Vec2 WindowToScreen(float x, float y);
    // Options from the settings: "window.width", "window.height" (screen pixels), "window.vsync",
    // "render.fullRedraw".
    static Options OptionsFromConfig(bool headless);

private:
    // A render target about to be drawn into holds a new picture (engine/render only).
    static void MarkTargetChanged();
};

// PNG encoding of RGBA8 pixels (SDL_image), shared by screenshots and tests.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

} // namespace engine
