/*
 * Turns encoded images, raw pixels or layers of other textures into one picture, and gives that
 * picture to whichever device draws it. An image is held either as an ARGB surface or as spans; a
 * render target starts with neither. Device resources are made late: NativeHandle uploads for an
 * SDL renderer and PixelSurface serves drawing in memory. Both compare `_device` with the current
 * device generation to notice that the device was replaced.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <climits>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngDecode.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/ScaledRows.h"
#include "engine/render/SpanImage.h"

namespace engine {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888; // the format SDL's software blitters are fastest in
constexpr int kMaxSize = 16384;
// Pictures from this many pixels up may be held as spans: below it the saving is small and the span
// tables' blocks would cost more than they save.
constexpr size_t kSpanMinPixels = size_t{1} << 20;

// The limit also keeps later int arithmetic in range: 16384 x 16384 pixels of 4 bytes are 2^30
// bytes.
bool SizeOk(int w, int h, const std::string& name) {
    if (w > 0 && h > 0 && w <= kMaxSize && h <= kMaxSize) return true;
    Debug::LogError("Texture: bad size " + std::to_string(w) + "x" + std::to_string(h) + " for '" + name +
                    "'");
    return false;
}

} // namespace

uint64_t Texture::NewContentId() {
    static std::atomic<uint64_t> next{1}; // pictures load on worker threads too
    // Relaxed order is enough, because only the uniqueness of the number matters and no other data
    // is published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture::~Texture() {
    // A stale handle belonged to a renderer that is gone, and that renderer freed it.
    if (_native && _device == Graphics::DeviceGeneration() && Graphics::NativeRenderer())
        SDL_DestroyTexture(static_cast<SDL_Texture*>(_native));
    // The destructor body runs before the members are destroyed, so the surface goes while
    // `_store`, which may hold its pixels, still exists.
    if (_pixels) SDL_FreeSurface(static_cast<SDL_Surface*>(_pixels));
}

// Owns `surface` from the call on: it is freed on each failure and otherwise becomes the texture's
// pixels, converted if need be. The caller must not free it, and it must not be null.
std::shared_ptr<Texture> Texture::Adopt(void* surface, const std::string& name) {
    auto* loaded = static_cast<SDL_Surface*>(surface);
    if (!SizeOk(loaded->w, loaded->h, name)) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* conv =
        loaded->format->format == kFormat ? loaded : SDL_ConvertSurfaceFormat(loaded, kFormat, 0);
    // Comes before the null check so that the source is freed after a failed conversion as well.
    if (conv != loaded) SDL_FreeSurface(loaded);
    if (!conv) {
        Debug::LogError("Texture: cannot convert '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    auto t = std::shared_ptr<Texture>(new Texture());
    // One pass at load tells whether drawing may skip blending (a level map, a background).
    bool opaque = true;
    if (SDL_LockSurface(conv) == 0) {
        for (int y = 0; y < conv->h && opaque; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(conv->pixels) + y * conv->pitch);
            for (int x = 0; x < conv->w; ++x)
                if ((row[x] >> 24) != 0xff) {
                    opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(conv);
    } else {
        // Pixels that cannot be read count as not opaque: blending an opaque picture still looks
        // right, while skipping the blend for a translucent one would not.
        opaque = false;
    }
    t->_opaque = opaque;
    t->_pixels = conv;
    t->_width = conv->w;
    t->_height = conv->h;
    t->_name = name;
    return t;
}

// Goes through SDL_image and Adopt alone, so a picture loaded by path is held as a whole surface,
// however transparent it is.
std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Debug::LogError("Texture: cannot load " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return Adopt(s, path);
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const void* data, size_t size,
                                                 const std::string& debugName) {
    // SDL_RWFromConstMem takes its size as an int, hence the upper limit.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        Debug::LogError("Texture: no image bytes for '" + debugName + "'");
        return nullptr;
    }
    DecodedPicture png;
    std::string error;
    // Decoded and Failed both end here; only NotHandled goes on to SDL_image, so a picture that
    // DecodePng rejects is not tried a second time.
    switch (DecodePng(data, size, kSpanMinPixels, kMaxSize, png, error)) {
    case PngStatus::Decoded: {
        auto t = std::shared_ptr<Texture>(new Texture());
        t->_pixels = png.surface;
        t->_store = std::move(png.store);
        t->_spans = std::move(png.spans);
        // A sparse picture is not marked opaque whatever the decoder reports, since its clear
        // pixels are simply absent from the spans.
        t->_opaque = png.opaque && !t->_spans;
        t->_width = png.width;
        t->_height = png.height;
        t->_name = debugName;
        return t;
    }
    case PngStatus::Failed:
        Debug::LogError("Texture: cannot decode '" + debugName + "': " + error);
        return nullptr;
    case PngStatus::NotHandled:
        break;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close `rw`, on failure too. The stream reads `data` in place, so the
    // bytes need to live only until this call returns.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Debug::LogError("Texture: cannot decode '" + debugName + "': " + IMG_GetError());
        return nullptr;
    }
    return Adopt(s, debugName);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba,
                                             const std::string& debugName) {
    if (!SizeOk(width, height, debugName)) return nullptr;
    if (!rgba) {
        Debug::LogError("Texture: no pixels for '" + debugName + "'");
        return nullptr;
    }
    // Only a view of the caller's bytes, without a copy; the const_cast is there for SDL's
    // signature and nothing writes through it. RGBA32 names the byte order in memory, so it fits
    // on either endianness.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!view) {
        Debug::LogError(std::string("Texture: ") + SDL_GetError());
        return nullptr;
    }
    // This makes the real copy, after which `rgba` may be freed. It is in the device format
    // already, so Adopt takes it as it is and only scans its alpha.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(view, kFormat, 0);
    SDL_FreeSurface(view);
    if (!copy) {
        Debug::LogError(std::string("Texture: ") + SDL_GetError());
        return nullptr;
    }
    return Adopt(copy, debugName);
}

// Allocates no pixels and needs no device; the first NativeHandle or PixelSurface call that finds
// one makes them.
std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, const std::string& debugName) {
    if (!SizeOk(width, height, debugName)) return nullptr;
    auto t = std::shared_ptr<Texture>(new Texture());
    t->_target = true;
    t->_width = width;
    t->_height = height;
    t->_name = debugName;
    return t;
}

// Checks all layers before touching the base, then takes over or copies the base, blends the
// layers in order and scans the result. `over` holds plain pointers, so the caller keeps those
// textures alive during the call. An empty `over` just yields the base's picture under a new name
// and content id.
std::shared_ptr<Texture> Texture::Flatten(std::shared_ptr<Texture> base,
                                          const std::vector<const Texture*>& over,
                                          const std::string& debugName) {
    if (!base || base->_target || (!base->_pixels && !base->_spans)) {
        Debug::LogError("Texture: nothing to flatten into '" + debugName + "'");
        return nullptr;
    }
    const int w = base->width(), h = base->height();
    for (const Texture* l : over)
        if (!l || l->isRenderTarget() || l->width() != w || l->height() != h || (!l->_pixels && !l->_spans)) {
            Debug::LogError("Texture: the layers flattened into '" + debugName + "' differ in kind or size");
            return nullptr;
        }
    // Describes a texture's pixels to the rasterizer without copying them; the stride is in
    // pixels, so the pitch is divided by 4.
    auto source = [w, h](const Texture& t) {
        Rasterizer::Source src;
        src.width = w;
        src.height = h;
        if (t._spans) {
            src.spans = t._spans.get();
        } else {
            auto* s = static_cast<SDL_Surface*>(t._pixels);
            src.pixels = static_cast<const uint32_t*>(s->pixels);
            src.stride = s->pitch / 4;
        }
        return src;
    };
    const Rasterizer::Box whole{0, 0, w, h};
    SDL_Surface* out = nullptr;
    PixelBlock store;
    // The count is 1 only when the caller moved its pointer in; a caller that keeps its own makes
    // it 2 and gets a copy. A sparse base has no surface to take and is copied too.
    if (base.use_count() == 1 && base->_pixels) {
        // Nobody else can see the base any more: its pixels are taken over.
        out = static_cast<SDL_Surface*>(base->_pixels);
        store = std::move(base->_store);
        // Without this the base's destructor would free the surface that `out` now owns.
        base->_pixels = nullptr;
    } else {
        // The copy writes every pixel (a sparse base's clear ones too).
        out = static_cast<SDL_Surface*>(NewPictureSurface(w, h, store));
        if (!out) {
            Debug::LogError("Texture: cannot make '" + debugName + "': " + SDL_GetError());
            return nullptr;
        }
        const Rasterizer::Target copy{static_cast<uint32_t*>(out->pixels), w, h, out->pitch / 4};
        Rasterizer::Blit(copy, whole, source(*base), whole, whole, {}, BlendMode::None);
    }
    // The base is no longer needed, so if this was its last reference, its memory goes before the
    // blending starts.
    base.reset();
    // The drawing code itself blends, so the picture is what drawing the layers one by one gives.
    const Rasterizer::Target target{static_cast<uint32_t*>(out->pixels), w, h, out->pitch / 4};
    for (const Texture* l : over)
        Rasterizer::Blit(target, whole, source(*l), whole, whole, {}, BlendMode::Alpha);
    auto t = std::shared_ptr<Texture>(new Texture());
    bool opaque = true;
    // Scanned afresh, because an opaque layer can cover the clear parts of a base that was not
    // opaque itself.
    for (int y = 0; y < h && opaque; ++y) {
        const uint32_t* row = target.pixels + static_cast<size_t>(y) * target.stride;
        for (int x = 0; x < w && opaque; ++x)
            opaque = (row[x] >> 24) == 0xff;
    }
    t->_opaque = opaque;
    t->_pixels = out;
    t->_store = std::move(store);
    t->_width = w;
    t->_height = h;
    t->_name = debugName;
    return t;
}

// Counts the pitch, so row padding is included. A render target whose pixels were not made yet
// gives 0, and a copy on the device is not counted.
size_t Texture::PixelBytes() const {
    if (_spans) return _spans->Bytes();
    auto* s = static_cast<SDL_Surface*>(_pixels);
    return s ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : 0;
}

// Switching it on twice keeps the rows already made. A render target ignores it, because its
// pixels change and kept rows would go on showing the old ones.
void Texture::SetKeepScaled(bool keep) {
    if (!keep)
        _scaled.reset();
    else if (!_scaled && !_target)
        _scaled = std::make_unique<ScaledRows>();
}

void* Texture::PixelSurface() const {
    if (!_target) return _pixels;
    uint64_t device = Graphics::DeviceGeneration();
    auto* s = static_cast<SDL_Surface*>(_pixels);
    if (!s) {
        s = static_cast<SDL_Surface*>(NewPictureSurface(_width, _height, _store));
        if (!s) {
            Debug::LogError("Texture: cannot make the pixels of '" + _name + "': " + SDL_GetError());
            return nullptr;
        }
        SDL_FillRect(s, nullptr, 0);
        _pixels = s;
    } else if (_device != device) {
        // A new device: the target starts transparent again, as an uploaded one would.
        SDL_FillRect(s, nullptr, 0);
        // The cleared pixels are no longer what the old id named, so a frame comparing ids must
        // see a change.
        _content = NewContentId();
    }
    // Marks the pixels as belonging to this generation: made under 3 and asked for under 4, they
    // are cleared once, and later calls under 4 leave them alone.
    _device = device;
    return s;
}

void* Texture::NativeHandle() const {
    auto* r = static_cast<SDL_Renderer*>(Graphics::NativeRenderer());
    if (!r) return nullptr;
    uint64_t device = Graphics::DeviceGeneration();
    if (_device == device) return _native; // null here: the upload failed once, do not retry every draw
    // Dropped without destroying it, since SDL destroys a renderer's textures together with the
    // renderer.
    _native = nullptr;
    // Set before the upload is tried, so that a failure is remembered for this generation; the
    // next generation tries again.
    _device = device;
    SDL_Texture* t = nullptr;
    if (_target) {
        t = SDL_CreateTexture(r, kFormat, SDL_TEXTUREACCESS_TARGET, _width, _height);
        if (t) {
            // A new target starts transparent, not with whatever memory it got.
            SDL_SetRenderTarget(r, t);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
            // Clears whatever the renderer's current target is, so it has to stay between the
            // switch to `t` and the restore.
            SDL_RenderClear(r);
            Graphics::RestoreTarget();
        }
    } else if (_pixels) {
        t = SDL_CreateTextureFromSurface(r, static_cast<SDL_Surface*>(_pixels));
    } else if (_spans) {
        // The device takes whole pictures: written out (every row whole) for the upload only.
        PixelBlock store;
        if (auto* whole = static_cast<SDL_Surface*>(NewPictureSurface(_width, _height, store))) {
            for (int y = 0; y < _height; ++y)
                _spans->ExpandRow(y, reinterpret_cast<uint32_t*>(static_cast<Uint8*>(whole->pixels) +
                                                                 static_cast<size_t>(y) * whole->pitch));
            t = SDL_CreateTextureFromSurface(r, whole);
            // The upload has copied the pixels by now. The surface is freed while `store`, which
            // may hold them, is still in scope.
            SDL_FreeSurface(whole);
        }
    }
    if (!t) {
        Debug::LogError("Texture: cannot upload '" + _name + "': " + SDL_GetError());
        return nullptr;
    }
    // SDL starts a plain new texture without blending and gives one made from a surface that
    // surface's mode, so the mode is set here for both kinds.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    _native = t;
    return t;
}

} // namespace engine
