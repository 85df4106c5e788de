// A headless engine with an open drawing device and one scene, for the render and input tests.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace vt_test {

struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};

// Inline because the header can be included by several test sources linked into one program.
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class RenderFixture : public ::testing::Test {
protected:
    // Resets the engine first so that nothing from an earlier test carries over, and makes a scene
    // active before a test creates objects. Fixtures that need another screen size override SetUp
    // and call this with their own.
    void Open(int width, int height) {
        engine::Engine::Instance().Reset();
        engine::EngineOptions o;
        o.headless = true;
        engine::Engine::Instance().Init(o);
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Main"));
        engine::Graphics::Options g;
        g.width = width;
        g.height = height;
        ASSERT_TRUE(engine::Graphics::Init(g));
    }
    void SetUp() override { Open(200, 100); }
    // The engine goes first because its cameras can hold pooled targets, then the pool, and the
    // device last.
    void TearDown() override {
        engine::Engine::Instance().Reset();
        engine::RenderTexture::ClearPool();
        engine::Graphics::Shutdown();
        engine::AppConfig::Clear();
    }

    // A pixel of the current target (x right, y down from the top-left corner).
    Px At(int x, int y) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(engine::Graphics::ReadPixels(px, w, h));
        // No real channel is negative, so a position outside the target fails the comparison
        // instead of reading past the buffer. This also covers a failed read that leaves w and h
        // at zero, since EXPECT_TRUE does not stop the function.
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1, -1};
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }

    static std::shared_ptr<engine::Texture> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b,
                                                  uint8_t a = 255) {
        // Four bytes per pixel: a 10x10 picture takes 400.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = a;
        }
        return engine::Texture::FromPixels(w, h, px.data(), "solid");
    }
};

} // namespace vt_test
