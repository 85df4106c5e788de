// A picture the drawing device can draw: an image loaded from PNG/JPEG bytes or pixels, or a render
// target a camera draws into. Owned through shared_ptr so a sprite or a frame keeps what it draws alive.
// It does not know about sprites, atlases or asset addresses (engine/assets does).
// PNG pictures decode straight into the device's pixels; a big one that is mostly transparent (a map's
// foreground) is held as its covered spans only (SpanImage.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PixelBlock.h"

namespace engine {

class SpanImage;
class ScaledRows;

class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // PNG/JPEG bytes or file (SDL_image). Null with a logged error on failure.
    static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
    static std::shared_ptr<Texture> LoadFromMemory(const void* data, size_t size,
                                                   const std::string& debugName);
    // Straight RGBA8 pixels, row-major, width*height*4 bytes.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba,
                                               const std::string& debugName);
    // A texture that can be drawn into (render-to-texture).
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, const std::string& debugName);
    // One picture of `base` with `over` (images of its size, bottom first) blended onto it as drawing
    // them in that order at the same place would. When `base` is the last reference to its picture its
    // pixels become the new picture's, so no second copy is made. Null with a logged error for no base,
    // a render target or a size that differs.
    static std::shared_ptr<Texture> Flatten(std::shared_ptr<Texture> base,
                                            const std::vector<const Texture*>& over,
                                            const std::string& debugName);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    bool isRenderTarget() const { return _target; }
    // Every texel fully opaque (images only): drawn without blending when the tint is opaque too.
    bool isOpaque() const { return _opaque; }
    // A released temporary render target (RenderTexture::ReleaseTemporary) draws nothing until it is
    // handed out again, so a holder that kept it cannot show another camera's picture.
    bool isReleased() const { return _released; }
    // Held as the runs of its covered pixels (a big, mostly transparent picture).
    bool isSparse() const { return _spans != nullptr; }
    // Bytes of pixels held (the covered runs and their tables for a sparse picture), not counting the
    // rows kept scaled.
    size_t PixelBytes() const;
    // Keeps the rows scaled to the width the picture is drawn at on the headless device (ScaledRows.h),
    // for a big picture drawn at one zoom for many frames, like a map layer: a pan then copies rows
    // instead of gathering texels. Costs up to the picture's height times the drawn width of memory
    // while kept; switching it off frees them.
    void SetKeepScaled(bool keep);
    bool keepsScaled() const { return _scaled != nullptr; }
    // SDL_Texture* on the current device, for engine/render only. Image textures keep their pixels and
    // upload on first use, so they may be loaded before Graphics::Init or on a worker thread. Null on the
    // headless device, which draws straight from the pixels (one copy of them, not two).
    void* NativeHandle() const;
    // The pixels the headless device reads (images) or draws into (render targets, made transparent on
    // first use on a device): an ARGB8888 SDL_Surface*, for engine/render only.
    void* PixelSurface() const;
    // Names what the pixels hold: unique to a loaded picture, and new each time something is drawn into
    // a render target, so a frame can tell that a picture it showed before still looks the same.
    uint64_t contentId() const { return _content; }
    // The covered runs of a sparse picture (null otherwise: PixelSurface holds it), engine/render only.
    const SpanImage* spanImage() const { return _spans.get(); }
    // Where the scaled rows are kept, null unless SetKeepScaled, engine/render only.
    ScaledRows* scaledRows() const { return _scaled.get(); }

private:
    Texture() = default;
    // Takes ownership of a decoded SDL_Surface*, converting it to the device format.
    static std::shared_ptr<Texture> Adopt(void* surface, const std::string& name);
    static uint64_t NewContentId();
    friend class Graphics;
    friend class RenderTexture;
    mutable void* _native = nullptr;
    mutable uint64_t _device = 0; // Graphics device generation _native belongs to
    // SDL_Surface*: an image's pixels, kept for re-upload; a render target's on the headless device.
    mutable void* _pixels = nullptr;
    // A big picture's pixels under _pixels, from the pool (NewPictureSurface), back to it when it goes.
    mutable PixelBlock _store;
    int _width = 0, _height = 0;
    bool _target = false;
    bool _released = false;
    bool _temporary = false; // handed out by RenderTexture::GetTemporary
    bool _opaque = false;
    mutable uint64_t _content = NewContentId();
    std::string _name;
    std::unique_ptr<SpanImage> _spans;
    std::unique_ptr<ScaledRows> _scaled;
};

} // namespace engine
