/*
 * Logs the failed condition, message and source position before aborting, since abort ends the
 * process without unwinding or running destructors.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    Debug::LogException(std::string("Assertion failed: ") + condition + ": " + message + " (" + file + ":" +
                        std::to_string(line) + ")");
    std::abort();
}

} // namespace engine
