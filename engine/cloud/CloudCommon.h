// Pieces the local cloud services share: their files under the persistent data folder, JSON lines
// appended under one lock, random ids, ids masked for logs, answers on a later frame, and the
// doubling retry delay with its ceilings.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::cloud {

// "<persistent data>/<relative>".
std::string DataFile(const std::string& relative);
// Appends `line` as one compact JSON line, creating the folders. Any thread.
bool AppendJsonLine(const std::string& path, const nlohmann::json& line);
// Every JSON line of a file that parses (tests, the harness); missing file: none.
std::vector<nlohmann::json> ReadJsonLines(const std::string& path);
// `chars` random lower-case hexadecimal digits.
std::string RandomHex(size_t chars);
// An id as logs may show it: its first four characters and its length ("ab12…(32)"); "" stays "".
std::string MaskId(std::string_view id);
// Milliseconds since 1970 (UTC).
long long NowMillis();

// Runs `fn` on the main thread on a later frame: after `seconds` of game time, or the next frame
// when `seconds` is 0 or less. Work the engine reset drops never runs.
void Later(std::function<void()> fn, double seconds = 0);

// Doubling retry delays: base, 2 x base, 4 x base ... never above `maxDelaySeconds`, and no more
// than `maxAttempts` retries.
class Backoff {
public:
    Backoff(double baseSeconds = 1, double maxDelaySeconds = 60, int maxAttempts = 6)
        : _base(baseSeconds), _max(maxDelaySeconds), _maxAttempts(maxAttempts) {}
    // Delay before the next retry, or a negative value once the retries are used up.
    double NextDelay();
    void Reset() { _attempts = 0; }
    int Attempts() const { return _attempts; }

private:
    double _base, _max;
    int _maxAttempts;
    int _attempts = 0;
};

} // namespace engine::cloud
