// The drawing device every renderer in the engine goes through: one SDL renderer, either in a
// window or (headless) the software renderer drawing into a surface whose pixels tests can read.
// Everything is drawn as textured, vertex-coloured triangles (SDL_RenderGeometry), so sprites,
// sliced and filled images, text quads and particles share one path.
// Coordinates are screen pixels, origin top-left, y down. Only this folder includes SDL headers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A GPU (or software) texture. Owned through shared_ptr so a sprite or a frame keeps what it draws alive.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // PNG/JPEG bytes or file (SDL_image). Null with a logged error on failure.
    static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
    static std::shared_ptr<Texture> LoadFromMemory(const void* data, size_t size, const std::string& debugName);
    // Straight RGBA8 pixels, row-major, width*height*4 bytes.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba, const std::string& debugName);
    // A texture that can be drawn into (render-to-texture).
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, const std::string& debugName);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    bool isRenderTarget() const { return _target; }
    void* NativeHandle() const { return _native; } // SDL_Texture*, for engine/render only

private:
    Texture() = default;
    friend class Graphics;
    void* _native = nullptr;
    int _width = 0, _height = 0;
    bool _target = false;
    std::string _name;
};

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
        int width = 1080;  // window or surface size in pixels
        int height = 1920;
        std::string title = "Vantorelle";
        bool vsync = true;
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
    static void Present();

    // Draw into a render target (null: back to the screen). Targets nest like a stack.
    static void PushRenderTarget(Texture* target);
    static void PopRenderTarget();
    static int TargetWidth();
    static int TargetHeight();
    static void Clear(Color c);

    // Scissor in the current target's pixels; nested clips intersect.
    static void PushClipRect(const Rect& r);
    static void PopClipRect();

    static void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend = BlendMode::Alpha);
    // A textured quad: four corners clockwise from top-left, uv rect in 0..1 (x, y, w, h).
    static void DrawQuad(const Texture* texture, const Vec2 corners[4], const Rect& uv, Color tint,
                         BlendMode blend = BlendMode::Alpha);
    static void FillRect(const Rect& r, Color c);

    // Reads the current frame (screen or headless surface) as RGBA8.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    static bool SaveScreenshot(const std::string& pngPath);
    // A 1x1 white texture for untextured geometry.
    static const Texture* WhiteTexture();
    static uint64_t DrawCallsThisFrame();
};

// PNG encoding of RGBA8 pixels (zlib), shared by screenshots and tests.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

} // namespace engine
