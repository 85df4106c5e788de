// PNG bytes decoded straight into the drawing device's 32-bit ARGB pixels, one row at a time, so no
// second full-size copy of a picture is ever made (the general image loader decodes into its own
// layout and a conversion copies it again). A big picture that is mostly transparent comes out as a
// span image (SpanImage.h) and never exists whole. Interlaced files are left to the general loader.
// Safe to call from any thread.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/PixelBlock.h"
#include "engine/render/SpanImage.h"

namespace engine {

struct DecodedPicture {
    void* surface = nullptr; // SDL_Surface* in the device format, owned by the caller, and
    PixelBlock store;        // its pixels when they come from the pool (freed after the surface); or
    std::unique_ptr<SpanImage> spans;
    int width = 0, height = 0;
    bool opaque = false; // every texel's alpha is 255
};

enum class PngStatus { Decoded, NotHandled, Failed };

// Decodes `data` when it is a PNG this reader takes; NotHandled when the bytes are no PNG or an
// interlaced one; Failed with `error` for a damaged file. A picture of at least `spanMinPixels` pixels
// whose covered pixels are at most half of it is kept as spans.
PngStatus DecodePng(const void* data, size_t size, size_t spanMinPixels, int maxSize, DecodedPicture& out,
                    std::string& error);

} // namespace engine
