// Compiled into the test binaries that link the game's services: the fixtures' end of a process also
// puts crash reporting back to its not-ready state with nothing pending.
#include "game/services/FirebaseUtil.h"
#include "support/GameClockFixture.h"

namespace {
const bool registered = (GameClockFixture::forgetServices = &FirebaseUtil::ResetForTests, true);
} // namespace
