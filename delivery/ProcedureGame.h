// The start-up procedure that loads the game root template ("Assets/<start-up application>/Bundles/
// Root/Root.prefab") from the default package, under the tag "ProcedureGame", and instantiates it;
// the game root drives the program from then on and the procedure is never left. A root template
// that cannot be loaded or built ends the start-up through the launcher's failure path (logged by
// name, non-zero exit code); no game root is made.
#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "framework/core/App.h"
#include "framework/core/FsmState.h"

class ProcedureGame : public FsmState<App> {
public:
    static constexpr const char* Tag = "ProcedureGame";
    // The root template address for an application folder name.
    static std::string RootTemplateAddress(const std::string& startUpAppName);

    void OnEnter(const FsmArgs& args) override;
    engine::Task<void> StartUp();

    // The game root built by StartUp; none before, or when it failed or was destroyed.
    engine::GameObject* GameRoot() const { return _root.Get(); }

private:
    engine::Ref<engine::GameObject> _root;
};
