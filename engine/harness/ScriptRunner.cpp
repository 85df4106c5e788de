/*
 * Plays a queue of script actions from three engine systems, each of which takes out only the
 * kinds its phase can serve: input and crashes before polling, shots between drawing and
 * presenting, dumps at the end of the frame. The queue, the input source and the failure flag live
 * in one shared state. An action leaves the queue before it runs, so what remains has not been
 * played. The first failure empties the queue and asks the engine to quit, and Start goes through
 * Stop so that a new run begins with nothing left over.
 */
#include "engine/harness/ScriptRunner.h"

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

struct State {
    std::vector<ScriptAction> pending; // frame order
    std::shared_ptr<ScriptedInputSource> source;
    bool failed = false;
    std::vector<int> systems;
};

// Created on first use and never deleted, so it stays usable while other statics are destroyed at
// exit.
State& S() {
    static auto* s = new State();
    return *s;
}

std::string Where(const ScriptAction& a) {
    return "Script line " + std::to_string(a.line) + ": ";
}

// Clears the queue, so `a` must not refer to an element of it; RunDue passes a copy for this
// reason.
void Fail(const ScriptAction& a, const std::string& message) {
    State& s = S();
    Debug::LogError(Where(a) + message);
    s.failed = true;
    s.pending.clear();
    Engine::Instance().RequestQuit(ScriptRunner::FailureExitCode);
}

bool IsInput(ScriptAction::Kind k) {
    return k == ScriptAction::Kind::Tap || k == ScriptAction::Kind::Drag || k == ScriptAction::Kind::Pinch ||
           k == ScriptAction::Kind::Key || k == ScriptAction::Kind::Crash;
}

// Runs the due actions that `accept` picks, in file order within a frame.
template <class Accept, class Run> void RunDue(Accept accept, Run run) {
    State& s = S();
    int64_t now = Time::frameCount;
    // The queue is in frame order, so the first future action ends the scan. At frame 10 with
    // Tap@10, Shot@10, Tap@12, the input pass runs the first tap, steps over the shot, which waits
    // for the render pass, and stops at 12.
    for (size_t i = 0; i < s.pending.size();) {
        if (s.failed) return;
        // A copy, because the erase below destroys the element.
        ScriptAction a = s.pending[i];
        if (a.frame > now) break;
        if (!accept(a.kind)) {
            ++i;
            continue;
        }
        // Erased before it runs; `i` stays put, since the next action slides into this slot.
        s.pending.erase(s.pending.begin() + static_cast<std::ptrdiff_t>(i));
        run(a);
    }
}

void RunInput(const ScriptAction& a) {
    State& s = S();
    // The current frame is passed on, not `a.frame`: an action whose frame had already gone by at
    // Start still plays, from now.
    int64_t now = Time::frameCount;
    std::string error;
    Vec2 p, q;
    switch (a.kind) {
    case ScriptAction::Kind::Tap:
        if (!ScriptTargets::Resolve(a.target, p, error)) return Fail(a, error);
        s.source->Tap(now, p);
        break;
    case ScriptAction::Kind::Drag:
        if (!ScriptTargets::Resolve(a.target, p, error) || !ScriptTargets::Resolve(a.to, q, error))
            return Fail(a, error);
        s.source->Drag(now, p, q, a.frames);
        break;
    case ScriptAction::Kind::Pinch:
        if (!ScriptTargets::Resolve(a.target, p, error)) return Fail(a, error);
        s.source->Pinch(now, p, a.scale, a.frames);
        break;
    case ScriptAction::Kind::Key:
        s.source->Key(now, KeyCode::Escape);
        break;
    case ScriptAction::Kind::Crash:
        Debug::LogError(Where(a) + "crash requested at frame " + std::to_string(now));
        std::_Exit(ScriptRunner::CrashExitCode); // no flush, no shutdown: as a crash would
    // Shots and dumps do not get here, because IsInput keeps them out.
    default:
        break;
    }
}

} // namespace

void ScriptRunner::Start(std::vector<ScriptAction> actions) {
    Stop();
    State& s = S();
    s.pending = std::move(actions);
    s.failed = false;
    s.source = std::make_shared<ScriptedInputSource>();
    Input::AddSource(s.source);
    Engine& e = Engine::Instance();
    // Before input is polled, so this frame's fingers are seen this frame.
    s.systems.push_back(e.AddSystem(
        FramePhase::PollEvents, [] { RunDue(IsInput, RunInput); }, -100));
    // The order halfway between drawing and presenting takes the shot from a finished frame that
    // is not yet presented.
    s.systems.push_back(e.AddSystem(
        FramePhase::Render,
        [] {
            RunDue([](ScriptAction::Kind k) { return k == ScriptAction::Kind::Shot; },
                   [](const ScriptAction& a) {
                       if (!Graphics::SaveScreenshot(a.file)) Fail(a, "cannot save the shot " + a.file);
                   });
        },
        (RenderSystem::DrawOrder + RenderSystem::PresentOrder) / 2));
    s.systems.push_back(e.AddSystem(FramePhase::EndOfFrame, [] {
        RunDue([](ScriptAction::Kind k) { return k == ScriptAction::Kind::Dump; },
               [](const ScriptAction& a) {
                   if (!StateDump::Write(a.file)) Fail(a, "cannot write the dump " + a.file);
               });
    }));
}

// Harmless when nothing was started. It also resets the failure flag, so read Failed() before
// calling this or Start.
void ScriptRunner::Stop() {
    State& s = S();
    for (int id : s.systems)
        Engine::Instance().RemoveSystem(id);
    s.systems.clear();
    if (s.source) Input::RemoveSource(s.source);
    s.source.reset();
    s.pending.clear();
    s.failed = false;
}

bool ScriptRunner::Failed() {
    return S().failed;
}
const std::vector<ScriptAction>& ScriptRunner::Pending() {
    return S().pending;
}

} // namespace engine
