/*
 * During static initialisation this hands the engine a function, not a camera, so the current
 * level camera is looked up again at each call.
 */
#include "game/level/LevelHarness.h"

#include "engine/harness/ScriptTargets.h"
#include "game/level/RadaVevLevelController.h"

namespace {
// The comma expression makes the constant's initialiser run Install, so nothing has to call it.
[[maybe_unused]] const bool gInstalled = (LevelHarness::Install(), true);
}

engine::Camera* LevelHarness::LevelCamera() {
    if (!RadaVevLevelController::HasInstance()) return nullptr;
    auto& c = RadaVevLevelController::Instance();
    return c.LevelId().empty() ? nullptr : c.MainCamera();
}

void LevelHarness::Install() {
    engine::ScriptTargets::SetWorldCameraProvider(&LevelHarness::LevelCamera);
}
