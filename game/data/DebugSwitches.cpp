/*
 * Reads and writes the switches straight through PrefsStore, with no cached copy here.
 */
#include "game/data/DebugSwitches.h"

#include "engine/platform/PrefsStore.h"

bool DebugSwitches::IsOpenCheat() {
    // Only 1 counts as on; a stored 2 reads as off.
    return engine::PrefsStore::GetInt(IsOpenCheatKey, 0) == 1;
}

void DebugSwitches::SetIsOpenCheat(bool on) {
    engine::PrefsStore::SetInt(IsOpenCheatKey, on ? 1 : 0);
}

bool DebugSwitches::IsShowPassLevelCheat() {
    return engine::PrefsStore::GetInt(IsShowPassLevelCheatKey, 0) == 1;
}

void DebugSwitches::SetIsShowPassLevelCheat(bool on) {
    engine::PrefsStore::SetInt(IsShowPassLevelCheatKey, on ? 1 : 0);
}
