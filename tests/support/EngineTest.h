// Fixture for tests that need a running engine: boots it with the fixed 1/60 s step and an active
// "Main" scene, and resets it afterwards so every test starts from a clean engine. It does not
// install any framework kit or open a window.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace vt_test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::EngineOptions o;
        o.fixedStep = 1.0 / 60.0;
        engine::Engine::Instance().Init(o);
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Main"));
    }
    void TearDown() override { engine::Engine::Instance().Reset(); }
};

} // namespace vt_test
