// Pictures of the drawn screen for the pixel tests of every layer: the frame read back, a PNG read back
// the same way, colour distance and the count of pixels off. MatchesReference compares with a committed
// reference (tests/data/screens/<name>.png, the screen at a quarter of the design resolution); with
// VT_UPDATE_REFERENCE=1 it writes the reference instead, and the same screen at full size to
// docs/screens/<name>.png.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace pictures {

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

inline std::array<int, 3> Hex(unsigned rgb) {
    return {static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff),
            static_cast<int>(rgb & 0xff)};
}

inline int Distance(std::array<int, 3> a, std::array<int, 3> b) {
    int d = 0;
    for (int i = 0; i < 3; ++i)
        d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

// The last drawn frame.
inline Picture ReadScreen() {
    Picture p;
    EXPECT_TRUE(engine::Graphics::ReadPixels(p.rgba, p.width, p.height));
    return p;
}

// A PNG as the device reads it back: drawn unblended over the whole surface (this overwrites the frame).
inline Picture ReadPng(const std::string& path) {
    auto tex = engine::Texture::LoadFromFile(path);
    if (!tex) {
        ADD_FAILURE() << "cannot load " << path;
        return {};
    }
    const float w = static_cast<float>(engine::Graphics::ScreenWidth());
    const float h = static_cast<float>(engine::Graphics::ScreenHeight());
    engine::Graphics::BeginFrame(engine::Color::Black());
    engine::Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    engine::Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, engine::Color::White(),
                               engine::BlendMode::None);
    return ReadScreen();
}

inline std::string ReferencePath(const std::string& name) {
    return std::string(VT_SOURCE_DIR) + "/tests/data/screens/" + name + ".png";
}

// Pixels further than `tolerance` from the reference in any channel.
inline int PixelsOff(const Picture& shot, const Picture& ref, int tolerance = 24) {
    int off = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (Distance(shot.At(x, y), ref.At(x, y)) > tolerance) ++off;
    return off;
}

// Whether the reference pictures are being refreshed rather than compared.
inline bool Updating() {
    return std::getenv("VT_UPDATE_REFERENCE") != nullptr;
}

// Compares `shot` (the frame just read) with the named reference: at most one pixel in 200 may differ.
// Returns false when the reference was rewritten instead (the caller skips the rest).
inline bool MatchesReference(const Picture& shot, const std::string& name) {
    const std::string reference = ReferencePath(name);
    if (Updating()) {
        EXPECT_TRUE(engine::WritePng(reference, shot.width, shot.height, shot.rgba.data()));
        // The same screen at the design resolution for the documents.
        const int w = engine::Graphics::ScreenWidth(), h = engine::Graphics::ScreenHeight();
        engine::Graphics::Resize(1080, 1920);
        engine::Engine::Instance().RunFrame();
        EXPECT_TRUE(
            engine::Graphics::SaveScreenshot(std::string(VT_SOURCE_DIR) + "/docs/screens/" + name + ".png"));
        engine::Graphics::Resize(w, h);
        engine::Engine::Instance().RunFrame();
        return false;
    }
    Picture ref = ReadPng(reference);
    if (ref.width != shot.width || ref.height != shot.height) {
        ADD_FAILURE() << reference << " is " << ref.width << "x" << ref.height << ", the screen "
                      << shot.width << "x" << shot.height;
        return true;
    }
    const int off = PixelsOff(shot, ref);
    if (off > shot.width * shot.height / 200) {
        // Kept for a look: what was drawn instead.
        const std::string actual = std::string(VT_BINARY_DIR) + "/" + name + "-actual.png";
        engine::WritePng(actual, shot.width, shot.height, shot.rgba.data());
        ADD_FAILURE() << off << " pixels differ from " << reference << "; the frame drawn is " << actual;
    }
    return true;
}

} // namespace pictures
