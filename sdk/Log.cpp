#include "sdk/Log.h"

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"

namespace Olvo {

LogLevel Log::Level() {
    if (_level == LogLevel::None)
        _level = engine::AppConfig::GetBool("sdk.debug", false) ? LogLevel::Max : LogLevel::Error;
    return _level;
}

void Log::I(const std::string& message) {
    if (Level() >= LogLevel::Info) engine::Debug::Log(message);
}

void Log::W(const std::string& message) {
    if (Level() >= LogLevel::Warning) engine::Debug::LogWarning(message);
}

void Log::E(const std::string& tag, const std::string& message) {
    if (Level() >= LogLevel::Error)
        engine::Debug::LogError(tag.empty() ? message : "[" + tag + "]::" + message);
}

void Log::Exception(const std::string& message) {
    if (Level() >= LogLevel::Exception) engine::Debug::LogException(message);
}

} // namespace Olvo
