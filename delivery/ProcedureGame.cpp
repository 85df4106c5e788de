/*
 * Loads the game root template and builds it in a coroutine started on entry; each failure goes to
 * the launcher's StopStartUp and leaves the root unset.
 */
#include "delivery/ProcedureGame.h"

#include "delivery/ProcedureLauncher.h"
#include "delivery/ResKit.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"

// For an application folder "Demo" this gives "Assets/Demo/Bundles/Root/Root.prefab".
std::string ProcedureGame::RootTemplateAddress(const std::string& startUpAppName) {
    return "Assets/" + startUpAppName + "/Bundles/Root/Root.prefab";
}

void ProcedureGame::OnEnter(const FsmArgs& args) {
    FsmState<App>::OnEnter(args);
    // Nobody awaits the task, so StartUp has to report its failures itself.
    StartUp().Forget();
}

engine::Task<void> ProcedureGame::StartUp() {
    App* host = App::Instance();
    ResKit* res = App::Res();
    if (!host || !res) {
        ProcedureLauncher::StopStartUp("ProcedureGame: no host or resource kit to load the game root with");
        co_return;
    }
    const std::string address = RootTemplateAddress(host->startUpAppName);
    auto root = co_await res->LoadAssetAsync<engine::Template>(address, Tag);
    if (!root) {
        ProcedureLauncher::StopStartUp("ProcedureGame: the game root template " + address +
                                       " cannot be loaded; no game root is made");
        co_return;
    }
    engine::GameObject* go = root->Instantiate(nullptr);
    if (!go) {
        ProcedureLauncher::StopStartUp("ProcedureGame: the game root template " + address +
                                       " cannot be built; no game root is made");
        co_return;
    }
    // Reached only once the object is built, so GameRoot never shows a partial result.
    _root = go;
}
