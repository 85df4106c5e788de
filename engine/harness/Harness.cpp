/*
 * Prepares a run before the main loop and judges it afterwards. Start loads the script, opens
 * graphics, installs rendering and input, and hands the actions to the runner. Finish saves the
 * screenshot and turns script trouble into an exit code. The screenshot path in a function-local
 * static carries over from one to the other.
 */
#include "engine/harness/Harness.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/Script.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
std::string& ScreenshotPath() {
    static std::string path;
    return path;
}
} // namespace

bool Harness::Start(const LaunchOptions& options) {
    // Parsed before graphics opens, so a bad script ends the start with no device to close.
    std::vector<ScriptAction> actions;
    if (!options.script.empty()) {
        std::string error;
        if (!Script::Load(options.script, actions, error)) {
            Debug::LogError("Script: " + error);
            return false;
        }
    }
    if (!Graphics::Init(Graphics::OptionsFromConfig(options.headless))) return false;
    Engine& e = Engine::Instance();
    e.AddShutdownHook([] { Graphics::Shutdown(); }, 1000); // after everything that may still draw or free
    RenderSystem::EnsureInstalled();
    Input::EnsureInstalled();
    if (!options.headless) Input::AddSource(std::make_shared<SdlInputSource>());
    if (!options.script.empty()) ScriptRunner::Start(std::move(actions));
    ScreenshotPath() = options.screenshot;
    return true;
}

int Harness::Finish() {
    int code = 0;
    const std::string& shot = ScreenshotPath();
    if (!shot.empty() && !Graphics::SaveScreenshot(shot)) {
        Debug::LogError("Screenshot: cannot save " + shot);
        // No return here, so script failures are still looked at and their code replaces this 1.
        code = 1;
    }
    if (ScriptRunner::Failed()) return ScriptRunner::FailureExitCode;
    const auto& pending = ScriptRunner::Pending();
    if (!pending.empty()) {
        // Only the earliest pending action is reported. With frameCount at 10, the message names
        // frame 9 as the last one.
        const ScriptAction& a = pending.front();
        Debug::LogError("Script line " + std::to_string(a.line) + ": " + Script::KindName(a.kind) +
                        " at frame " + std::to_string(a.frame) + " never ran; the run ended after frame " +
                        std::to_string(Time::frameCount - 1));
        code = ScriptRunner::FailureExitCode;
    }
    ScriptRunner::Stop();
    return code;
}

} // namespace engine
