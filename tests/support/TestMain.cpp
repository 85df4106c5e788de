// Shared test entry: quiet console (lines still reach LogCapture), SDL's dummy drivers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Debug.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("VT_TEST_VERBOSE")) engine::Debug::SetConsoleEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
