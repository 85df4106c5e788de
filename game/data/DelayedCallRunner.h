// Runs delayed callbacks for one game object: after a span of game time (scaled) or a number of
// frames. The calls belong to the object: deactivating it drops them, destroying it ends them, so a
// callback never reaches a screen that is gone. Started through ExtensionUtil::StartDelayed.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

struct DelayedHandle {
    engine::Ref<class DelayedCallRunner> runner;
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class DelayedCallRunner : public engine::Behaviour {
    VT_COMPONENT(DelayedCallRunner)
public:
    DelayedHandle AfterSeconds(double seconds, std::function<void()> callback);
    DelayedHandle AfterFrames(int frames, std::function<void()> callback);
    // False when the call already ran or was stopped.
    bool Stop(uint64_t id);
    size_t PendingCount() const { return _calls.size(); }

    void Update() override;
    void OnDisable() override { _calls.clear(); }

private:
    struct Call {
        uint64_t id;
        bool byFrames;
        double dueTime;
        int64_t dueFrame;
        std::function<void()> callback;
    };
    std::vector<Call> _calls;
    static inline uint64_t _nextId = 1;
};
