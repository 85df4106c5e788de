// Load time of the largest shipped level, bundle to playable (unscramble, open the bundle, load the
// scene additively, decode its sprites, frame the camera, gather and thin the treasures, build the
// model), beside reading and decoding the same bundle's images alone on one thread. Goal: at most
// 1.2x the images, and well below. Also, back to back in one run: the first load with the picture pool
// empty (every picture's memory fresh from the system) against a load right after leaving the level,
// when its pictures' memory is taken from the pool, as ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/support/LevelBenchGame.h"
#include "delivery/XOREncryptionStream.h"
#include "engine/bundle/BundleFile.h"
#include "engine/bundle/MemoryByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/Engine.h"
#include "engine/render/PixelBlock.h"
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

void UnloadLevel() {
    auto unload = RadaVevLevelController::Instance().UnloadLevel(true);
    while (!unload.IsCompleted())
        engine::Engine::Instance().RunFrame();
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
        UnloadLevel();
        state.ResumeTiming();
    }
    state.SetLabel(level.id);
}
BENCHMARK(BM_LevelLoadBundleToPlayable)->Unit(benchmark::kMillisecond);

// The bundle read and unscrambled, and every PNG in it decoded one after the other on this thread: the
// floor any load must pay. The number of pixels decoded.
size_t ReadAndDecodeImages(const Largest& level) {
    std::string file = level.packaged ? std::string(VT_BINARY_DIR) + "/data/" + level.path : level.path;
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
    return pixels;
}

void BM_LevelImagesReadAndDecodeOnly(benchmark::State& state) {
    Largest level = FindLargest();
    if (level.id.empty()) return state.SkipWithError("no level bundle built (build vt_content)");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndDecodeImages(level));
    state.SetLabel(level.id);
}
BENCHMARK(BM_LevelImagesReadAndDecodeOnly)->Unit(benchmark::kMillisecond);

// Back to back in each round: the images decoded on one thread, the level loaded with the picture pool
// emptied first, left, and loaded again with what it left in the pool. Times in milliseconds (means over
// the rounds) and their ratios; also the share of picture blocks the second load took from the pool.
void BM_LevelLoadFirstAndAfterLeaving(benchmark::State& state) {
    Largest level = FindLargest();
    if (level.id.empty()) return state.SkipWithError("no level bundle built (build vt_content)");
    LevelBenchGame game(LevelBenchGame::Options{});
    auto record = RecordOf(level.id);
    if (!record) return state.SkipWithError("the largest level is not in the catalogue");
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    auto load = [&] {
        const auto start = Clock::now();
        auto task = RadaVevLevelController::Instance().LoadTinyLevel(record, level.path, level.packaged,
                                                                     false, false);
        const bool ok = LevelBenchGame::Run(task);
        return ok ? ms(Clock::now() - start) : -1.0;
    };
    double decode = 0, first = 0, again = 0, takenShare = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(ReadAndDecodeImages(level));
        decode += ms(Clock::now() - start);
        engine::PixelPool::Clear();
        const double a = load();
        UnloadLevel();
        engine::PixelPool::ResetStats();
        const double b = load();
        const auto counts = engine::PixelPool::Stats();
        UnloadLevel();
        if (a < 0 || b < 0) return state.SkipWithError("the level did not load");
        first += a;
        again += b;
        takenShare += static_cast<double>(counts.taken) /
                      static_cast<double>(std::max<uint64_t>(1, counts.taken + counts.fresh));
        ++rounds;
    }
    state.counters["decode_one_thread_ms"] = decode / rounds;
    state.counters["first_load_ms"] = first / rounds;
    state.counters["load_after_leaving_ms"] = again / rounds;
    state.counters["first_vs_decode"] = first / decode;
    state.counters["after_leaving_vs_decode"] = again / decode;
    state.counters["after_leaving_vs_first"] = again / first;
    state.counters["blocks_from_pool"] = takenShare / rounds;
    state.SetLabel(level.id);
}
BENCHMARK(BM_LevelLoadFirstAndAfterLeaving)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
