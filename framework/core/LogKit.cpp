#include "framework/core/LogKit.h"

#include <mutex>

#include "framework/core/DefaultLogger.h"

namespace {
// The logger is set once on the main thread, but socket threads log too; the lock keeps the
// pointer swap and the read apart.
std::mutex& LoggerMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<ILogger>& Slot() {
    static std::shared_ptr<ILogger> logger;
    return logger;
}
} // namespace

std::shared_ptr<ILogger> LogKit::Logger() {
    std::lock_guard lock(LoggerMutex());
    if (!Slot()) Slot() = std::make_shared<DefaultLogger>();
    return Slot();
}

void LogKit::SetLogger(std::shared_ptr<ILogger> loggerIns) {
    std::lock_guard lock(LoggerMutex());
    Slot() = loggerIns ? std::move(loggerIns) : std::make_shared<DefaultLogger>();
}
