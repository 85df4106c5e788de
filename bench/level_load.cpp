// Load time of the largest shipped level, bundle to playable (unscramble, open the bundle, load the
// scene additively, decode its sprites, frame the camera, gather and thin the treasures, build the
// model), beside reading and decoding the same bundle's images alone. Goal: at most 2x the images.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/support/LevelBenchGame.h"
#include "delivery/XOREncryptionStream.h"
#include "engine/bundle/BundleFile.h"
#include "engine/bundle/MemoryByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/level/RadaVevLevelController.h"

namespace fs = std::filesystem;

namespace {

struct Largest {
    std::string id, path;
    bool packaged = false;
};

// The biggest level bundle the build made, packaged or on the CDN tree.
Largest FindLargest() {
    Largest best;
    uintmax_t size = 0;
    const std::string bin = VT_BINARY_DIR;
    for (const auto& [dir, packaged] :
         {std::pair{bin + "/data/Android", true}, std::pair{bin + "/cdn/level-assets/Android", false}}) {
        if (!fs::exists(dir)) continue;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() != ".bundle" || e.file_size() <= size) continue;
            size = e.file_size();
            best.id = e.path().stem().string();
            best.path = packaged ? "Android/" + e.path().filename().string() : e.path().string();
            best.packaged = packaged;
        }
    }
    return best;
}

std::string ReadText(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::shared_ptr<MainDBItemConfig> RecordOf(const std::string& id) {
    auto table = MainLevelDBJsonConfig::ParseTable(
        ReadText(std::string(VT_SOURCE_DIR) + "/content/cdn/level-configs/main_level_db_release.json"));
    for (auto& r : table->datas)
        if (r->id == id) return r;
    return nullptr;
}

void BM_LevelLoadBundleToPlayable(benchmark::State& state) {
    Largest level = FindLargest();
    if (level.id.empty()) return state.SkipWithError("no level bundle built (build vt_content)");
    LevelBenchGame game(LevelBenchGame::Options{});
    auto record = RecordOf(level.id);
    if (!record) return state.SkipWithError("the largest level is not in the catalogue");
    for (auto _ : state) {
        auto load = RadaVevLevelController::Instance().LoadTinyLevel(record, level.path, level.packaged,
                                                                     false, false);
        if (!LevelBenchGame::Run(load)) return state.SkipWithError("the level did not load");
        state.PauseTiming();
        auto unload = RadaVevLevelController::Instance().UnloadLevel(true);
        while (!unload.IsCompleted())
            engine::Engine::Instance().RunFrame();
        state.ResumeTiming();
    }
    state.SetLabel(level.id);
}
BENCHMARK(BM_LevelLoadBundleToPlayable)->Unit(benchmark::kMillisecond);

// The same bundle read and unscrambled, and every PNG in it decoded: the floor any load must pay.
void BM_LevelImagesReadAndDecodeOnly(benchmark::State& state) {
    Largest level = FindLargest();
    if (level.id.empty()) return state.SkipWithError("no level bundle built (build vt_content)");
    std::string file = level.packaged ? std::string(VT_BINARY_DIR) + "/data/" + level.path : level.path;
    for (auto _ : state) {
        std::ifstream f(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
        engine::XorCipher::Apply(bytes.data(), bytes.size(), XOREncryptionStream::KEY());
        auto bundle = engine::BundleFile::Open(std::make_shared<engine::MemoryByteSource>(std::move(bytes)));
        size_t pixels = 0;
        for (const auto& name : bundle->GetAllAssetNames()) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
            std::vector<uint8_t> png;
            bundle->Read(name, png);
            auto tex = engine::Texture::LoadFromMemory(png.data(), png.size(), name);
            pixels += tex ? static_cast<size_t>(tex->width()) * tex->height() : 0;
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.SetLabel(level.id);
}
BENCHMARK(BM_LevelImagesReadAndDecodeOnly)->Unit(benchmark::kMillisecond);

} // namespace
