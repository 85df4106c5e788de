/*
 * Forwards each call straight to the engine's debug log; of an exception only the what() text is
 * passed on, not its type.
 */
#include "framework/core/DefaultLogger.h"

#include "engine/core/Debug.h"

void DefaultLogger::Log(const std::string& msg) {
    engine::Debug::Log(msg);
}
void DefaultLogger::Warning(const std::string& msg) {
    engine::Debug::LogWarning(msg);
}
void DefaultLogger::Error(const std::string& msg) {
    engine::Debug::LogError(msg);
}
void DefaultLogger::Exception(const std::exception& exception) {
    engine::Debug::LogException(exception.what());
}
