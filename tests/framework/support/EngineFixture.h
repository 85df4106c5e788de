// A fresh headless engine with a temporary data folder and one open scene, for framework tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "framework/core/LogKit.h"
#include "support/FreshEngine.h"

class EngineFixture : public ::testing::Test {
protected:
    // A derived fixture must call this first: dataDir, the engine and the scene do not exist
    // before it.
    void SetUp() override {
        char tmpl[] = "/tmp/vt_fw_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        vt_test::StartEngineOn(dataDir);
        engine::SceneManager::CreateScene("Test");
    }
    void TearDown() override {
        // The engine stops before its configuration, logger and data folder are taken away, so
        // shutting down can still use them. Clearing the global settings keeps one test's values
        // out of the next.
        vt_test::StopEngine();
        engine::AppConfig::Clear();
        engine::AndroidBridge::Reset();
        LogKit::SetLogger(nullptr);
        std::filesystem::remove_all(dataDir);
    }
    std::string dataDir;
};
