// PNG files written with libpng for the picture tests: any colour type, depth and interlacing.
#pragma once
#include <png.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace vt_test {

// A PNG of `kind` with rows from `row(y, bytes)`, written with libpng.
inline std::vector<uint8_t> WritePng(int w, int h, int colour, int depth, bool interlaced,
                                     const std::function<void(int, std::vector<uint8_t>&)>& row,
                                     const std::vector<png_color>& palette = {},
                                     const std::vector<uint8_t>& trns = {}) {
    std::vector<uint8_t> out;
    // Null error handlers leave libpng's own in place, so the arguments must make a legal PNG:
    // palette colour, for one, needs a non-empty `palette`.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colour,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Both tables must be set before png_write_info, which writes the chunks that come ahead of
    // the pixels. `trns` gives one alpha per palette index from 0; later indices stay opaque.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // Every row is kept until the image is written, because Adam7 goes over the picture in seven
    // passes.
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < h; ++y) {
        // libpng reads as many bytes as width, channels and depth call for, whatever the vector's
        // size, so the callback must fill at least that many.
        row(y, rows[static_cast<size_t>(y)]);
        pointers.push_back(rows[static_cast<size_t>(y)].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace vt_test
