// A package-manager operation made outside the engine (the package download manager's step
// machine): PackageManager::StartOperation calls OnStart once, then OnUpdate once per frame until the
// operation is done; then it leaves the loop and its completion handlers run, in the order they were
// added. Abort calls OnAbort and fails the operation unless it finished already. Main thread only.
#pragma once
#include <functional>
#include <vector>

#include "engine/packages/AsyncOperationBase.h"

namespace engine {

class GameAsyncOperation : public AsyncOperationBase {
public:
    using CompletedHandler = std::function<void(GameAsyncOperation&)>;

    // Runs once the operation is done and has left the operation loop.
    void AddCompleted(CompletedHandler handler) { _completed.push_back(std::move(handler)); }
    void Abort() {
        if (IsDone()) return;
        OnAbort();
        if (!IsDone()) Fail("aborted");
    }
    bool Started() const { return _started; }

protected:
    virtual void OnStart() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnAbort() = 0;

private:
    friend class PackageManager;
    bool _started = false;
    std::vector<CompletedHandler> _completed;
};

} // namespace engine
