// The screens fixture with a small headless drawing surface of the phone's shape (216x384 keeps
// software drawing fast), for tests that draw the game root or its cameras. The surface, the render
// texture pool and the screen-size cache are gone again at the end.
#pragma once
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "game/data/UIUtils.h"
#include "game/screens/support/ScreensFixture.h"

class SmallScreenFixture : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::Graphics::Options g;
        g.width = 216;
        g.height = 384;
        ASSERT_TRUE(engine::Graphics::Init(g));
        UIUtils::ResetCache();
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        engine::RenderTexture::ClearPool();
        engine::Graphics::Shutdown();
        UIUtils::ResetCache();
    }
};
