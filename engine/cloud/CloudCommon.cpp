#include "engine/cloud/CloudCommon.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

namespace engine::cloud {

namespace {
std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}

Task<void> RunLater(std::function<void()> fn, double seconds) {
    if (seconds > 0)
        co_await Delay(seconds);
    else
        co_await NextFrame();
    fn();
}
} // namespace

std::string DataFile(const std::string& relative) {
    return (std::filesystem::path(Platform::PersistentDataPath()) / relative).string();
}

bool AppendJsonLine(const std::string& path, const nlohmann::json& line) {
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(FileMutex());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        Debug::LogError("Cloud: cannot append to " + path);
        return false;
    }
    out << text;
    return out.good();
}

std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::lock_guard lock(FileMutex());
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) lines.push_back(std::move(j));
    }
    return lines;
}

std::string RandomHex(size_t chars) {
    static const char* hex = "0123456789abcdef";
    std::random_device rd;
    std::string s;
    s.reserve(chars);
    while (s.size() < chars) {
        uint32_t v = rd();
        for (int b = 0; b < 8 && s.size() < chars; ++b)
            s.push_back(hex[(v >> (b * 4)) & 0xf]);
    }
    return s;
}

std::string MaskId(std::string_view id) {
    if (id.empty()) return "";
    return std::string(id.substr(0, 4)) + "\xE2\x80\xA6(" + std::to_string(id.size()) + ")";
}

long long NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Later(std::function<void()> fn, double seconds) {
    RunLater(std::move(fn), seconds).Forget();
}

double Backoff::NextDelay() {
    if (_attempts >= _maxAttempts) return -1;
    double d = _base;
    for (int i = 0; i < _attempts && d < _max; ++i)
        d *= 2;
    ++_attempts;
    return d < _max ? d : _max;
}

} // namespace engine::cloud
