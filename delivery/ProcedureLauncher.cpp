/*
 * Drives the first start-up state: it reads the settings, picks the package initialisation that
 * fits the play mode, awaits it and moves on to the game. Every check that fails goes through
 * StopStartUp and ends the coroutine. The kit reports problems in different ways (a null
 * operation, a failed status or an exception), and InitAsync turns each into one logged reason.
 */
#include "delivery/ProcedureLauncher.h"

#include <chrono>
#include <exception>

#include "delivery/ProcedureGame.h"
#include "delivery/ResKit.h"
#include "engine/core/Engine.h"
#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "framework/settings/GameSettingData.h"

namespace {
int64_t NowMilliseconds() {
    using namespace std::chrono;
    // Only the difference of two readings is used, for the duration in the log.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

void ProcedureLauncher::InstallIntoHost() {
    App::SetStartUpProcedure<ProcedureLauncher>();
}

void ProcedureLauncher::OnEnter(const FsmArgs& args) {
    FsmState<App>::OnEnter(args);
    if (EventKit* e = App::Event()) e->DispatchEvent(Define::Event::EnterLauncherProcedure);
    // The coroutine is not awaited, so OnEnter returns without its result; InitAsync has to report
    // its own failures.
    InitAsync().Forget();
}

// Asks the application to quit but does not end the calling coroutine, so each caller follows it
// with co_return.
void ProcedureLauncher::StopStartUp(const std::string& error) {
    LogKit::E("启动失败：" + error);
    engine::Application::Quit(StartUpFailedExitCode);
}

engine::Task<void> ProcedureLauncher::InitAsync() {
    GameSetting* setting = GameSettingData::Setting();
    if (!setting) {
        StopStartUp("no settings asset at " + GameSettingData::AssetPath());
        co_return;
    }
    const std::string packageName = setting->defaultPackageName;
    BuiltinPackageElement* element = setting->GetDefaultPackageElement(packageName);
    if (!element) {
        StopStartUp("the settings asset lists no package named \"" + packageName + "\"");
        co_return;
    }
    // Mode and generation are copied into locals, so nothing after the await reads the settings
    // element again.
    const engine::EPlayMode playMode = element->playMode;
    const std::string generation = element->generation;
    ResKit* res = App::Res();
    if (!res) {
        StopStartUp("no resource kit is installed in the host");
        co_return;
    }
    const int64_t start = NowMilliseconds();
    std::shared_ptr<engine::InitializationOperation> op;
    switch (playMode) {
    case engine::EPlayMode::EditorSimulateMode:
        op = res->InitSimulatePackage(packageName);
        break;
    case engine::EPlayMode::OfflinePlayMode:
        op = res->InitOfflinePackage(packageName);
        break;
    case engine::EPlayMode::HostPlayMode:
        // The launcher initialises a host package itself, with the generation the settings name.
        op = res->InitHostPackage(packageName, generation);
        break;
    default:
        LogKit::E("暂不支持...");
        StopStartUp("play mode " + std::to_string(static_cast<int>(playMode)) + " of package " + packageName +
                    " is not supported");
        co_return;
    }
    // The kit returns null only when a package of this name is already present; a package that
    // could not be created comes back as a failed operation and is handled further down.
    if (!op) {
        StopStartUp("package " + packageName + " exists before the launcher initialised it");
        co_return;
    }
    std::string failure;
    // An await that throws is reduced to its text here, so that it shares the check below with an
    // operation that merely ends in a failed status.
    try {
        co_await engine::AsyncOperationBase::Wait(op, true);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty() || op->Status() != engine::EOperationStatus::Succeed) {
        // The exception text wins when there is one; otherwise the operation's own error is
        // reported.
        StopStartUp("package " + packageName +
                    " did not initialise: " + (failure.empty() ? op->Error() : failure));
        co_return;
    }
    LogKit::I("初始化完成，耗时：" + std::to_string(NowMilliseconds() - start) + "ms");
    // Must come before the change of procedure: ProcedureGame loads its root without naming a
    // package and so depends on this default.
    res->SetDefaultPackage(res->TryGetPackage(packageName));
    if (EventKit* e = App::Event()) e->DispatchEvent(Define::Event::ExitLauncherProcedure);
    App::ChangeProcedure<ProcedureGame>({});
}
