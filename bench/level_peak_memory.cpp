// Peak memory of a level, bundle to playable and 60 frames of a pan: the largest shipped level as it
// is, and the same level with its map (every picture of it) at twice the resolution, built here in a
// temporary folder the way the content pipeline builds levels (rsvg-convert, the level builder, the
// packer). The peak is the process's resident high-water mark, reset just before the load, so the game
// set-up before it counts and nothing earlier does. Goal: the double-resolution level under 200 MB.
// The level is then left and loaded again in the same run, its pictures' memory now taken from the
// picture pool, which keeps what the level let go: the second peak beside the first shows what the
// pool adds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/LevelBenchGame.h"
#include "engine/core/Engine.h"
#include "engine/render/PixelBlock.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/level/RadaVevLevelController.h"

namespace fs = std::filesystem;

namespace {

const char* kLevel = "l02_garden_normal"; // the largest shipped map

std::string ReadText(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool Run(const std::string& command) {
    return std::system((command + " > /dev/null").c_str()) == 0;
}

// The level's source rasterised at `scale` times its size into `dir`, built, checked and packed;
// the bundle's path, empty on failure.
std::string BuildLevel(const std::string& dir, int scale) {
    const std::string source = std::string(VT_SOURCE_DIR) + "/content/VantorelleGame/LevelSources/" + kLevel;
    const std::string src = dir + "/src/" + kLevel, gen = dir + "/gen";
    fs::create_directories(dir + "/src");
    fs::copy(source, src, fs::copy_options::recursive);
    nlohmann::json manifest = nlohmann::json::parse(ReadText(src + "/level.json"));
    manifest["pixelsPerUnit"] = manifest.value("pixelsPerUnit", 100) * scale;
    std::ofstream(src + "/level.json") << manifest.dump();
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (e.path().extension() != ".svg") continue;
        fs::path png = fs::path(gen) / fs::relative(e.path(), src);
        png.replace_extension(".png");
        fs::create_directories(png.parent_path());
        if (!Run("rsvg-convert -z " + std::to_string(scale) + " -o " + Quote(png.string()) + " " +
                 Quote(e.path().string())))
            return {};
    }
    const std::string catalogue =
        std::string(VT_SOURCE_DIR) + "/content/cdn/level-configs/main_level_db_release.json";
    if (!Run("python3 " + Quote(std::string(VT_SOURCE_DIR) + "/tools/levelbuilder/build_level.py") + " " +
             Quote(src) + " --out " + Quote(gen) + " --catalogue " + Quote(catalogue)))
        return {};
    const std::string bundle = dir + "/" + kLevel + ".bundle";
    if (!Run(Quote(std::string(VT_BINARY_DIR) + "/tools/vt_packer") + " pack --out " + Quote(bundle) +
             " --tree " + Quote(gen) + " Assets/VantorelleGame/LevelSources/" + kLevel +
             " --exclude-ext .svg --exclude-ext .meta --exclude-ext .tmp --scramble level"))
        return {};
    return bundle;
}

// kB of a line of /proc/self/status ("VmHWM", "VmRSS").
double StatusMB(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key) + 1) / 1024.0;
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_LevelPeakMemory(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    char tmpl[] = "/tmp/vt_bench_peak_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string bundle = BuildLevel(dir, scale);
    if (bundle.empty()) {
        fs::remove_all(dir);
        return state.SkipWithError("the level could not be built (rsvg-convert, python3, vt_packer)");
    }
    auto table = MainLevelDBJsonConfig::ParseTable(
        ReadText(std::string(VT_SOURCE_DIR) + "/content/cdn/level-configs/main_level_db_release.json"));
    std::shared_ptr<MainDBItemConfig> record;
    for (auto& r : table->datas)
        if (r->id == kLevel) record = r;
    double before = 0, peak = 0, after = 0, kept = 0, left = 0, peakAgain = 0;
    // Bundle to playable and a pan of 60 frames; the peak over it.
    auto play = [&](engine::Camera* camera) {
        ResetPeak();
        auto load = RadaVevLevelController::Instance().LoadTinyLevel(record, bundle, false, false, false);
        if (!LevelBenchGame::Run(load)) return false;
        for (int i = 0; i < 60; ++i) {
            engine::Vec3 p = camera->transform()->position();
            camera->transform()->SetPosition({p.x + 0.02f, p.y + 0.01f, p.z});
            engine::Engine::Instance().RunFrame();
        }
        return true;
    };
    auto unload = [] {
        auto task = RadaVevLevelController::Instance().UnloadLevel(true);
        while (!task.IsCompleted())
            engine::Engine::Instance().RunFrame();
    };
    for (auto _ : state) {
        LevelBenchGame game({.dirTemplate = "/tmp/vt_bench_peak_game_XXXXXX", .graphics = true});
        before = StatusMB("VmRSS:");
        if (!play(game.camera)) {
            state.SkipWithError("the level did not load");
            break;
        }
        peak = StatusMB("VmHWM:");
        after = StatusMB("VmRSS:");
        unload();
        kept = static_cast<double>(engine::PixelPool::Stats().keptBytes) / (1024.0 * 1024.0);
        left = StatusMB("VmRSS:");
        if (!play(game.camera)) {
            state.SkipWithError("the level did not load again");
            break;
        }
        peakAgain = StatusMB("VmHWM:");
        unload();
    }
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["rss_playing_MB"] = after;
    state.counters["pool_kept_MB"] = kept;
    state.counters["rss_left_MB"] = left;
    state.counters["peak_again_MB"] = peakAgain;
    state.counters["pool_adds_MB"] = peakAgain - peak;
    state.counters["peak_again_vs_first"] = peak > 0 ? peakAgain / peak : 0;
    state.SetLabel(std::string(kLevel) + " at " + std::to_string(scale) + "x");
    fs::remove_all(dir);
}
BENCHMARK(BM_LevelPeakMemory)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
