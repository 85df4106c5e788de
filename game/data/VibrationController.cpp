/*
 * Ties the haptics service to one function-local static, created by the first Instance() call; the
 * setting is read on each Vibration call, so a changed switch applies at once.
 */
#include "game/data/VibrationController.h"

#include "game/data/SettingData.h"

VibrationController& VibrationController::Instance() {
    static VibrationController instance;
    return instance;
}

VibrationController::VibrationController() {
    engine::Haptics::Initialize();
}

VibrationController::~VibrationController() {
    engine::Haptics::Release();
}

void VibrationController::Vibration(engine::HapticType kind) {
    if (!SettingData::Instance().enable_vibration) return;
    engine::Haptics::Play(kind);
}
