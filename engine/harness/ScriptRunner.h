// Plays a parsed script in the engine loop: on each action's frame it resolves the targets and feeds
// taps, drags, pinches and the back key to the input layer (before input is polled), saves shots once
// the frame is drawn, writes dumps at the end of the frame, or ends the process for "crash". The first
// target that does not resolve fails the run: the error names the line and the target, and the engine
// quits with FailureExitCode.
#pragma once
#include <memory>
#include <vector>

#include "engine/harness/Script.h"

namespace engine {

class ScriptedInputSource;

class ScriptRunner {
public:
    static constexpr int FailureExitCode = 3;
    static constexpr int CrashExitCode = 134; // what a shell reports for an aborted process

    static void Start(std::vector<ScriptAction> actions);
    static void Stop();
    static bool Failed();
    // Actions whose frame has not come yet.
    static const std::vector<ScriptAction>& Pending();
};

} // namespace engine
