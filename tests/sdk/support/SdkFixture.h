// A headless engine over a temporary data folder with the SDK, its cloud services and the remote
// configuration forgotten, a log of every line written, and frame stepping.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/cloud/CloudServices.h"
#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "sdk/Log.h"
#include "sdk/OlvoSDK.h"
#include "sdk/OlvoSettings.h"
#include "support/FreshEngine.h"

namespace vt_test {

class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vt_sdk_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        engine::AppConfig::Clear();
        Forget();
        StartEngineOn(dataDir);
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Main"));
        engine::RemoteConfigService::Instance().SetCacheFile(dataDir + "/RemoteConfig/remote_config.json");
        _sink = engine::Debug::AddSink([this](engine::LogLevel level, const std::string& line) {
            log.push_back(line);
            if (level != engine::LogLevel::Log) problems.push_back(line);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveSink(_sink);
        StopEngine();
        Forget();
        engine::AppConfig::Clear();
        std::filesystem::remove_all(dataDir);
    }
    static void Forget() {
        Olvo::OlvoSDK::ResetForTests();
        engine::RemoteConfigService::Instance().Reset();
        Olvo::OlvoSettings::Reload();
        Olvo::Log::ResetFile();
    }
    // A new run over the same data folder: engine, SDK and services start from nothing.
    void Restart() {
        StopEngine();
        Forget();
        StartEngineOn(dataDir);
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Main"));
        engine::RemoteConfigService::Instance().SetCacheFile(dataDir + "/RemoteConfig/remote_config.json");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Instance().RunFrame();
    }
    // Frames until `done` holds, at most `limit`.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i)
            engine::Engine::Instance().RunFrame();
        return done();
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // The start-up chain's numbered lines ("[Olvo] #..."), first line of each only.
    std::vector<std::string> ChainLines() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.rfind("[Olvo] #", 0) == 0) out.push_back(l.substr(0, l.find('\n')));
        return out;
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        auto p = std::filesystem::path(dataDir) / "in" / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }

    std::string dataDir;
    std::vector<std::string> log;
    std::vector<std::string> problems;

private:
    int _sink = 0;
};

} // namespace vt_test
