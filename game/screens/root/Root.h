// The game root: once the framework host and the start-up procedures have run, it prepares the
// process-wide settings, starts the game's modules in a fixed order, fills the splash and then opens
// the home screen for a returning player (with the current level preview-loaded where it can) or
// drops a new player straight into the first level. It lives for the whole run.
//
// Each module step is guarded on its own: a failing service step never keeps the player's records or
// the catalogue from loading. A failure of the entering task is reported and still ends on the home
// screen, never on an empty screen.
#pragma once
#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"

class Root : public engine::Behaviour {
    VT_COMPONENT(Root)
public:
    // The debug panel's set-up (it lives in a layer above this one and installs itself here).
    static inline std::function<void()> SROptionsCheatInit;
    // How long the splash shows before the game goes on.
    static constexpr float SplashSeconds = 2.f;

    void Awake() override;
    void Start() override;

    void Initialize();
    void InitializeGameModule();
    void InitGameData();
    void InitGameConfig();
    // Never throws to its caller.
    engine::Task<void> EnterGame();

    // True once EnterGame has ended (the splash is gone).
    bool IsEntered() const { return _entered; }

private:
    // Runs one start-up step; an exception is logged and the next step still runs.
    static void Step(const char* name, const std::function<void()>& step);
    // Moves the children that other parts find by path from the scene root ("UIRoot/Root",
    // "GameRoot/GameCamera") to the top of the scene.
    void LiftPathRoots();
    static engine::Task<void> EnterGameBody();
    static engine::Task<void> OpenHomeAfterFailure();

    bool _entered = false;
};
