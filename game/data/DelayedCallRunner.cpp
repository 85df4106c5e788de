#include "game/data/DelayedCallRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

DelayedHandle DelayedCallRunner::AfterSeconds(double seconds, std::function<void()> callback) {
    uint64_t id = _nextId++;
    _calls.push_back({id, false, engine::Time::time + seconds, 0, std::move(callback)});
    return {engine::Ref<DelayedCallRunner>(this), id};
}

DelayedHandle DelayedCallRunner::AfterFrames(int frames, std::function<void()> callback) {
    uint64_t id = _nextId++;
    // Between frames the frame counter already names the coming frame; count from the one that ended.
    const bool betweenFrames = engine::Engine::Instance().CurrentPhase() == engine::FramePhase::Count;
    const int64_t current = betweenFrames ? engine::Time::frameCount - 1 : engine::Time::frameCount;
    _calls.push_back({id, true, 0, current + frames, std::move(callback)});
    return {engine::Ref<DelayedCallRunner>(this), id};
}

bool DelayedCallRunner::Stop(uint64_t id) {
    for (auto it = _calls.begin(); it != _calls.end(); ++it) {
        if (it->id == id) {
            _calls.erase(it);
            return true;
        }
    }
    return false;
}

void DelayedCallRunner::Update() {
    // Due calls are taken out before any runs, so a callback may start or stop others freely.
    std::vector<Call> due;
    for (auto it = _calls.begin(); it != _calls.end();) {
        bool ready =
            it->byFrames ? engine::Time::frameCount >= it->dueFrame : engine::Time::time >= it->dueTime;
        if (ready) {
            due.push_back(std::move(*it));
            it = _calls.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : due) {
        if (c.callback) engine::Engine::Guard("DelayedCallRunner", c.callback);
    }
}
