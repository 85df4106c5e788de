// Vantorelle: builds the start-up scene holding the framework host and runs the main loop.
#include <cstdio>
#include <string>
#include <vector>

#include "delivery/ConfigKit.h"
#include "delivery/ProcedureLauncher.h"
#include "delivery/ResKit.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"
#include "framework/core/App.h"

int main(int argc, char** argv) {
    using namespace engine;
    std::vector<std::string> args(argv + 1, argv + argc);
    LaunchOptions opts;
    std::string error;
    if (!LaunchOptions::Parse(args, opts, error)) {
        std::fprintf(stderr, "vantorelle: %s\n%s", error.c_str(), LaunchOptions::Usage().c_str());
        return 2;
    }
    if (!opts.logFile.empty() && !Debug::SetLogFile(opts.logFile)) {
        std::fprintf(stderr, "vantorelle: cannot write the log file %s\n", opts.logFile.c_str());
        return 2;
    }
    if (!opts.configFile.empty() && !AppConfig::LoadFile(opts.configFile)) return 2;

    EngineOptions eo;
    eo.headless = opts.headless;
    eo.fixedStep = opts.step > 0 ? opts.step : (opts.headless ? 1.0 / 60.0 : 0.0);
    eo.dataDir = opts.dataDir;
    eo.lockStep = opts.LockStepFor();
    if (opts.seed) {
        eo.seed = *opts.seed;
        eo.hasSeed = true;
    }
    Engine& engine = Engine::Instance();
    engine.Init(eo);
    if (!Harness::Start(opts)) return 2;
    // The resource and configuration kits and the start-up procedure come from the delivery layer.
    ResKit::InstallIntoHost();
    ConfigKit::InstallIntoHost();
    ProcedureLauncher::InstallIntoHost();
    SceneManager::CreateScene("Launch");
    // Setting "demo.template" shows that template alone (the engine's media check) instead of the game.
    const std::string demoTemplate = AppConfig::GetString("demo.template", "");
    if (!demoTemplate.empty()) {
        if (!TemplateLoader::Instantiate(demoTemplate)) {
            engine.Shutdown();
            return 2;
        }
    } else {
        // The start-up scene holds the framework host. It wakes once its fields are set, as a scene
        // object would; higher layers have installed their kits into its registry by then.
        GameObject* host = GameObject::Create("App");
        host->SetActive(false);
        host->AddComponent<App>()->startUpAppName = "VantorelleGame";
        host->SetActive(true);
    }
    engine.Run(opts.frames);
    int harnessCode = Harness::Finish();
    engine.Shutdown();
    return harnessCode != 0 ? harnessCode : engine.ExitCode();
}
