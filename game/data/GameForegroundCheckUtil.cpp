/*
 * Keeps the latest focus and pause flags and, after each notice, sends the foreground event if the
 * game is focused and not paused. Earlier state is not compared: with focus held, pause off and
 * then focus on send it twice.
 */
#include "game/data/GameForegroundCheckUtil.h"

#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"

void GameForegroundCheckUtil::Start() {
    _hasFocus = true;
    _isPause = false;
}

void GameForegroundCheckUtil::OnApplicationFocus(bool focused) {
    _hasFocus = focused;
    CheckForeground();
}

void GameForegroundCheckUtil::OnApplicationPause(bool paused) {
    _isPause = paused;
    CheckForeground();
}

void GameForegroundCheckUtil::CheckForeground() {
    // Going to the background ends here, so leaving sends nothing.
    if (!IsForeground()) return;
    if (auto* bus = GameStore::Events()) bus->DispatchEvent(GameConst::Event_GameChange2Foreground, false);
}
