// The executable's command line (README: "Running headless and scripted"). Parsing only; the app
// applies the values. Unknown options and missing values are errors with a message.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    int64_t frames = -1; // negative: run until quit
    double step = -1;    // negative: headless 1/60, windowed real time
    std::string dataDir;
    std::string configFile;
    std::optional<uint64_t> seed;
    std::string logFile;
    std::string screenshot;
    std::string script;
    // --lockstep on|off; unset: on for a headless run with a script (LockStepFor).
    std::optional<bool> lockStep;

    // Whether a run with these options goes in lock-step.
    bool LockStepFor() const { return lockStep.value_or(headless && !script.empty()); }

    // Fills `out`; on failure returns false and sets `error`.
    static bool Parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
    static std::string Usage();
};

} // namespace engine
