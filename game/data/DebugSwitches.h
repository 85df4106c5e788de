// The debug panel's stored switches: plain integers in the engine's stored settings (1 on, absent 0),
// read and written directly rather than through the player-scoped local storage, so a switch holds
// for every player on the device. The panel lives above the screens; the settings popup and the
// level screen read and write the same switches here.
#pragma once

class DebugSwitches {
public:
    static constexpr const char* IsOpenCheatKey = "IsOpenCheat";
    static constexpr const char* IsShowPassLevelCheatKey = "IsShowPassLevelCheat";
    static constexpr const char* ProfileDayOffsetKey = "PROFILE_DAY_OFFSET";

    // The debug console may start ("IsOpenCheat" is 1). Writing does not flush the store.
    static bool IsOpenCheat();
    static void SetIsOpenCheat(bool on);
    // The level screen shows its pass-level button ("IsShowPassLevelCheat" is 1).
    static bool IsShowPassLevelCheat();
    static void SetIsShowPassLevelCheat(bool on);
};
