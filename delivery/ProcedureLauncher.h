// The first start-up procedure: initialises the default resource package in the play mode the
// settings asset names, makes it the resource kit's default and hands over to ProcedureGame. When the
// start-up cannot go on (no settings, an unsupported play mode, a failed initialisation) it logs why
// and closes the application with a non-zero exit code instead of stalling silently.
#pragma once
#include "engine/async/Task.h"
#include "framework/core/App.h"
#include "framework/core/FsmState.h"

class ProcedureLauncher : public FsmState<App> {
public:
    // The exit code of a start-up that could not go on.
    static constexpr int StartUpFailedExitCode = 3;

    // Makes the launcher the host's start-up procedure.
    static void InstallIntoHost();

    void OnEnter(const FsmArgs& args) override;
    engine::Task<void> InitAsync();

    // The start-up failure path of every start-up procedure: logs "启动失败：" and the reason, and
    // closes the application with StartUpFailedExitCode.
    static void StopStartUp(const std::string& error);
};
