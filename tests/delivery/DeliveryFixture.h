// A fresh engine with its data folder in a temporary directory, a loopback HTTP server over a
// served folder, and frame stepping until a condition holds.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "delivery/DownloadUtil.h"
#include "delivery/XOREncryptionStream.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/web/TestHttpServer.h"
#include "engine/web/WebRequest.h"
#include "support/RealTimeWait.h"

struct DeliveryFixture : ::testing::Test {
    std::filesystem::path root, data, served;
    std::unique_ptr<vt_test::TestHttpServer> server;

    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("vt_delivery_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        data = root / "data";
        served = root / "served";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(served);
        engine::Engine::Instance().Reset();
        engine::EngineOptions o;
        o.dataDir = data.string();
        engine::Engine::Instance().Init(o);
        engine::Platform::ResetCache();
        DownloadUtil::Reset();
    }
    void TearDown() override {
        DownloadUtil::Reset();
        engine::Engine::Instance().Reset();
        engine::AppConfig::Clear();
    }
    void StartServer() {
        server = std::make_unique<vt_test::TestHttpServer>(served.string());
        ASSERT_TRUE(server->ok());
    }
    // Steps until `done` holds, for at most `maxFrames` frames: for work the frame loop does itself.
    template <class F> bool StepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::Engine::Instance().RunFrame();
            usleep(1000);
        }
        return done();
    }
    // Steps until `done` holds, for waits on the loopback server or a worker on the disk: the
    // ceiling is wall time, which a loaded machine does not shorten.
    template <class F> bool StepUntil(F done) {
        return vt_test::StepUntilInTime([] { engine::Engine::Instance().RunFrame(); }, done);
    }
    // How many requests for `path` the loopback server has received (-1 when it cannot tell). The
    // probe leaves no open connection behind, so a forked process never shares one with this one.
    int RequestsFor(const std::string& path) {
        auto probe = engine::WebRequest::Get(server->Url("/__stats"));
        probe->SetRequestHeader("Connection", "close");
        bool done = false;
        probe->Send([&](engine::WebRequest&) { done = true; });
        if (!StepUntil([&] { return done; })) return -1;
        auto stats = nlohmann::json::parse(probe->text(), nullptr, false);
        if (!stats.is_object()) return -1;
        int n = 0;
        for (auto& p : stats["requests"])
            n += p == path ? 1 : 0;
        return n;
    }
    // A level bundle of one scene as the CDN serves it: scrambled with the level key.
    static std::string ScrambledLevelBundle(const std::string& id) {
        engine::BundleWriter w;
        std::string scene = "{\"scene\":\"" + id + "\"}";
        w.Add("Assets/VantorelleGame/Levels/" + id + "/" + id + ".scene", {scene.begin(), scene.end()});
        auto bytes = w.Finish();
        engine::XorCipher::Apply(bytes.data(), bytes.size(), XOREncryptionStream::KEY());
        return {bytes.begin(), bytes.end()};
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Instance().RunFrame();
    }
    static void WriteText(const std::filesystem::path& p, const std::string& s) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << s;
    }
    static std::string ReadText(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // Every entry of a folder (temporary files included).
    static std::vector<std::string> List(const std::filesystem::path& dir) {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(dir, ec))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};
